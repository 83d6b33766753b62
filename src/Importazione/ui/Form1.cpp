/*
 * Runs the import from one window: the user connects to a source file, picks a table, a company
 * and a year, types which column feeds which field, and starts the run. ConnectSource() fills the
 * table list, LoadSourceTable() fills the grid's model and ListArchiveYears() fills the years,
 * each from the choice before it. importRows() then takes its rows from that same model, so what
 * is imported is what the grid shows. It makes its checks before the first row, then hands the
 * rows over one at a time to a modal registration window.
 */
#include "Importazione/ui/Form1.h"

#include "Importazione/import_data_access.h"
#include "Importazione/import_run.h"
#include "Importazione/ui/import_registration_window.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/forms/twips.h"
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/progress.h"
#include "common/records/data_files.h"
#include "common/ui/open_file_dialog.h"
#include "startup/company_choice.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>

namespace zenfo::importazione {

namespace {

constexpr double ListSize = 9.75;
constexpr int ColumnWidth = 2500;

// Entry i - 1 is the caption of field i, whose column number is typed in "FF(i)" and kept in
// map[i]. The three must stay in step: moving a caption alone would make the user fill in the
// wrong field.
const std::array<QString, ImportedFieldCount> FieldLabels = {
    QStringLiteral("Ragione sociale"), QStringLiteral("2° riga ragione soc. "), QStringLiteral("Indirizzo"),
    QStringLiteral("Città"),           QStringLiteral("Provincia"),             QStringLiteral("CAP"),
    QStringLiteral("Partita iva"),     QStringLiteral("Codice fiscale"),        QStringLiteral("Telefono"),
    QStringLiteral("Fax"),             QStringLiteral("Cellulare"),             QStringLiteral("Note")};

FormSpec form1Spec() {
  FormSpec spec;
  spec.name = Form1::WindowName;
  spec.caption = ImportTitle;
  spec.width = 11400;
  spec.height = 9840;
  spec.placement = Placement::Centred;
  spec.fontSize = 9.75;
  spec.themed = false;
  return spec;
}

ControlTable form1Controls() {
  ControlTable t = {
      ctl::option("Option10", "mdb", 240, 120, 1200, 300).tabIndex(0),
      ctl::option("option11", "Excel", 1560, 120, 1200, 300).tabIndex(1),
      ctl::label("Label1000", "Connessione al Database dal quale importare i dati", 240, 480, 6000, 255),
      ctl::text("text99", 240, 780, 7800, 315).tabIndex(2),
      ctl::button("command3", "Sfoglia", 8160, 750, 1300, 375).tabIndex(3),
      ctl::button("command4", "Connetti", 9600, 750, 1300, 375).tabIndex(4),
      ctl::label(ctl::arrayName("Label1", 0), "Tabella dati da importare", 240, 1200, 3600, 255),
      ctl::combo("combo1", 240, 1500, 3600, 360).font(FixedFontFamily, ListSize).tabIndex(5),
      ctl::label(ctl::arrayName("Label1", 2), "Azienda di Zenfo  Contabilità Redidaduzodi", 4080, 1200, 4200, 255),
      ctl::combo("combo5", 4080, 1500, 4200, 360).font(FixedFontFamily, ListSize).tabIndex(6),
      ctl::label(ctl::arrayName("Label2", 3), "Anno lavoro", 8520, 1200, 1200, 255),
      ctl::combo("combo4", 8520, 1500, 1200, 360).font(FixedFontFamily, ListSize).tabIndex(7),
      ctl::frame("Frame2", "", 9840, 1080, 1440, 840),
      ctl::option("Option1", "Clienti", 120, 180, 1200, 280).in("Frame2").tabIndex(8),
      ctl::option("Option2", "Fornitori", 120, 480, 1200, 280).in("Frame2").tabIndex(9),
      // A view over the rows read: a sheet of many cells costs no widget item for each.
      ctl::custom("Grid1",
                  [](QWidget* parent) -> QWidget* {
                    auto* view = new QTableView(parent);
                    view->setTabKeyNavigation(false);  // Tab goes on to the next control, as in every grid
                    return view;
                  },
                  240, 2040, 10920, 4200)
          .tabIndex(10),
      ctl::label(ctl::arrayName("Label2", 1), "Inserire il numero di colonna corrispondente al dato da importare",
                 240, 6360, 8000, 255),
      ctl::frame("Frame1", "", 240, 6660, 10920, 2220),
  };
  // Three columns of fields: 1 to 5, 6 to 10, 11 and 12.
  for (int i = 1; i <= ImportedFieldCount; ++i) {
    const int column = (i - 1) / 5;
    const int line = (i - 1) % 5;
    const int left = 120 + column * 3600;
    const int top = 180 + line * 400;
    t.push_back(ctl::label(ctl::arrayName("Label3", i), FieldLabels[std::size_t(i - 1)], left, top + 30, 2300, 255)
                    .in("Frame1"));
    // Two digits at most, so 99 is the highest column that can be typed. The tab positions run
    // from 11 for field 1 to 22 for field 12, between the grid at 10 and the OK button at 30.
    t.push_back(ctl::text(ctl::arrayName("FF", i), left + 2400, top, 600, 315)
                    .in("Frame1")
                    .digitsOnly()
                    .maxLength(2)
                    .tabIndex(10 + i));
  }
  t.push_back(ctl::button("command1", "OK", 6960, 9060, 1900, 495).tabIndex(30));
  t.push_back(ctl::button("command2", "Termina", 9120, 9060, 1900, 495).tabIndex(31));
  return t;
}

void warn(const QString& text) {
  beep();
  ShowMessage(text, 48, QString());
}

// A wait for the reader that lasts past the progress delay brings up the progress window: from
// then on the screen repaints, and "&Annulla" gives the wait up.
ReaderPatience showingProgress(Progress& progress) {
  // The function returned holds a reference to the progress, so it must not be used after the
  // caller's Progress is gone. Callers here declare the Progress as a local before the wait and
  // pass the function straight to the reader.
  return [&progress] { return progress.step(); };
}

} // namespace

// The model is made before the grid is given it, and as a child of the form it is deleted with it.
Form1::Form1() : Form(form1Spec(), form1Controls()), table_(new SourceTableModel(this)) {
  auto* grid = control<QTableView>("Grid1");
  grid->setModel(table_);
  grid->verticalHeader()->setVisible(false);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->horizontalHeader()->setDefaultSectionSize(twipsToPixels(ColumnWidth));
  // Map entries are used from 1, like the control names; entry 0 is bound to no box. The lambda
  // takes i by value because it is called long after the loop has ended.
  for (int i = 1; i <= ImportedFieldCount; ++i)
    columns_.wholeNumber(ctl::arrayName("FF", i), [i](ColumnMap& map) -> int& { return map[std::size_t(i)]; });
  // The starting choices agree with the captions in the control table, where the list label
  // already speaks of a table and not of an Excel sheet.
  setChecked("Option10", true);
  setChecked("Option1", true);
  onClick("Option10", [this] { chooseSourceKind(); });
  onClick("option11", [this] { chooseSourceKind(); });
  onClick("command3", [this] { browse(); });
  onClick("command4", [this] { ConnectSource(); });
  onClick("combo1", [this] { LoadSourceTable(); });
  onClick("combo5", [this] { ListArchiveYears(); });
  onClick("command1", [this] { importRows(); });
  // The result is not needed here: on a Yes, queryClose() has itself called endImportRun().
  onClick("command2", [this] { queryClose(); });
}

void Form1::load() {
  // Reported as the shared procedures report, so that the list's read of the file that did not
  // open is known for the same failure and shows no box of its own.
  if (!workingContext().isOpen<CompanyRecord>()) ReportArchiveError(workingContext().openQuietly<CompanyRecord>(), OpOpen, 3, 113);
  auto* companies = control<QComboBox>("combo5");
  // Filling the list must not pass for the user's choice of a company, which would run
  // ListArchiveYears().
  const QSignalBlocker quiet(companies);
  companies->addItems(companyNamesInOrder());
  // No company is preselected, and importRows() refuses to start until one is chosen.
  companies->setCurrentIndex(-1);
  clearGrid();
  // Readies a reader ahead of need; ConnectSource() takes it when the user connects.
  standby_.start();
}

bool Form1::excelChosen() const { return isChecked("option11"); }

void Form1::chooseSourceKind() {
  setText(ctl::arrayName("Label1", 0),
          excelChosen() ? QStringLiteral("Foglio Excel da importare") : QStringLiteral("Tabella dati da importare"));
  auto* tables = control<QComboBox>("combo1");
  const QSignalBlocker quiet(tables);
  // The names belonged to the other kind of source. With the list empty nothing is selected, so
  // importRows() stops at its first check even though the grid still shows the rows last read.
  tables->clear();
}

void Form1::browse() {
  const QString filter = excelChosen() ? QStringLiteral("Excel(*.xls)") : QStringLiteral("Access(*.mdb)");
  // Only the path box changes here; the file is opened by "Connetti".
  setText("text99", askOpenFile(QString(), filter, this));
}

void Form1::clearGrid() { table_->show({}); }

void Form1::ConnectSource() {
  auto* tables = control<QComboBox>("combo1");
  {
    // Emptying the list must not start a table read through LoadSourceTable(). The inner block
    // ends the silence as soon as the list is clear.
    const QSignalBlocker quiet(tables);
    tables->clear();
  }
  clearGrid();
  const QString path = text("text99");
  // By now the list and the grid are empty, but reader_ and sourcePath_ are untouched, as they are
  // after a cancelled or failed opening.
  if (path.isEmpty()) return;
  // The source in use stays until another one opens.
  SourceReader picked = standby_.take();
  Progress progress(QStringLiteral("Apertura del file in corso..."));
  // The new file is opened with a reader of its own, held in a local until success is known. On a
  // cancel or a failure the function returns and that local goes, with reader_ still on the
  // earlier file.
  const SourceListing listing = picked.open(path, showingProgress(progress));
  if (listing.cancelled) return;
  if (!listing.failure.isEmpty()) {
    beep();
    ShowMessage(listing.failure, 48, QStringLiteral("Errore"));
    return;
  }
  ShowMessage(QStringLiteral("Connessione effettuata"), 64, QString());
  // The path and its reader change together, and only here, so SourcePath() names the file that
  // LoadSourceTable() reads.
  sourcePath_ = path;
  reader_ = std::move(picked);
  const QSignalBlocker quiet(tables);
  tables->addItems(listing.tables);
  // A combo box selects its first entry when an empty list is filled. Taking that away leaves the
  // choice of table to the user, and choosing the first entry is then a real change.
  tables->setCurrentIndex(-1);
}

void Form1::LoadSourceTable() {
  const QString name = text("combo1");
  if (name.trimmed().isEmpty()) return;
  // Cleared before the read, so a cancelled or failed read leaves no rows of the previous table
  // under the new name, and importRows() finds nothing to import.
  clearGrid();
  Progress progress(QStringLiteral("Lettura di %1 in corso...").arg(name));
  SourceTableRead read = reader_.readTable(name, showingProgress(progress));
  if (read.cancelled) return;
  if (!read.ok()) {
    beep();
    ShowMessage(read.failure, 48, QStringLiteral("Errore"));
    return;
  }
  // The rows are moved into the model, not copied; read.table is not to be used after this.
  table_->show(std::move(read.table));
}

void Form1::ListArchiveYears() {
  const QString company = text("combo5");
  if (company.isEmpty()) return;
  auto* years = control<QComboBox>("combo4");
  // Emptied before the company is looked up: if that read fails, no year of the company chosen
  // earlier stays selectable, and importRows() asks for a year.
  years->clear();
  const Read<CompanyRecord> named = readCompanyByName(company);
  if (!named) {
    ReportArchiveError(named.status(), OpRead, 3, 1294);
    return;
  }
  const QStringList found = yearsWithYearFile(named.key);
  years->addItems(found);
  years->setCurrentIndex(preselectedYear(found, currentDate().year()));
}

ColumnMap Form1::columnMap() const { return columns_.read(); }

void Form1::importRows() {
  // The checks run from the cheapest to those that open archives, and each one returns before any
  // row has been handed over. A refusal therefore leaves nothing registered.
  if (control<QComboBox>("combo1")->currentIndex() < 0) return warn(QStringLiteral("Non è stata selezionata la tabella"));
  if (text("combo5").isEmpty()) return warn(QStringLiteral("Non è stata selezionata l'azienda"));
  if (text("combo4").isEmpty()) return warn(QStringLiteral("Non è stato selezionato l'anno"));
  // A reference into the model, not a copy: nothing may call show() or clearGrid() while the run
  // goes on, or the loop below would walk rows that have been replaced.
  const SourceTable& table = table_->table();
  if (table.rows.empty()) return;
  const Read<CompanyRecord> company = readCompanyByName(text("combo5"));
  if (!company) {
    ReportArchiveError(company.status(), OpRead, 3, 1294);
    return;
  }
  // Marked open, as the main program marks it: no other workstation restores or rebuilds it
  // under the import, nor does the import start while one does.
  if (const std::optional<QString> refused = workingContext().switchTo(company.key, text("combo4"), company.record()))
    return warn(*refused);
  if (openImportYearFiles() != isam::Ok) return; // the failed open was reported
  // The registration writes the chart's current layout; an older year must be converted by the
  // main program first, or its accounts would be written in a layout the year does not read.
  const std::optional<QString> version = readDataVersion();
  if (!version) return; // the failed read was reported
  if (!isCurrentDataVersion(*version)) {
    return warn(QStringLiteral(
        "Il piano dei conti di quest'anno è nel formato precedente: aprire l'anno con Zenfo prima di importare"));
  }
  const ColumnMap map = columnMap();
  // The refusal is sought with the number of fields in this table, since the same column numbers
  // may fit one table and not another.
  if (const QString refusal = columnMapRefusal(map, int(table.fields.size())); !refusal.isEmpty())
    return warn(refusal);
  // Read once, so the whole run registers either customers or suppliers.
  const bool suppliers = isChecked("Option2");
  clearImportValues();
  // The row's values are shared with the registration window, which collects them in its load().
  // Each row must be handed over before its window is made, and the next one only after that
  // window has closed.
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    handOverRow(table.rows[r], map, table.numberColumns(int(r)));
    if (suppliers) {
      showModal(new regforn);
    } else {
      showModal(new RCLIENTE);
    }
  }
  ShowMessage(QStringLiteral("Importazione terminata"), 64, QString());
}

bool Form1::queryClose() {
  // Any answer but Yes keeps the window and the run as they are; endImportRun() is called only
  // once the user has agreed.
  if (ShowMessage(QStringLiteral("Uscire dal programma?"), 292, QString()) != AnswerYes) return false;
  endImportRun();
  return true;
}

} // namespace zenfo::importazione
