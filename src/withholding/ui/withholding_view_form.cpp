/*
 * Shows withholdings between two dates, with their total, in one of two windows that differ by
 * their ViewWindowKind. The dates become keys, the kind's fill function returns rows and total
 * together, and showRows puts the rows into the grid or the list view. With loadButton set, a fill
 * starts from the button and the end date is checked first; without it, leaving the end date
 * starts the fill. The same flag tells which controls exist, so it must agree with the kind's
 * control table.
 */
#include "withholding/ui/withholding_view_form.h"

#include "common/dates.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/numbers.h"
#include "withholding/cu_causale.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

namespace zenfo {

namespace {

const QString Caption = QStringLiteral("Visualizzazione registrazioni ritenute d'acconto");

struct Column {
  const char* heading;
  int width;  // twips in the grid, the list view's own units in the list view
};

// Cells are placed by position, so the order here has to match the order of the cells in the rows
// that the fill function returns. The same holds for ListColumns.
constexpr Column GridColumns[] = {{"Data", 1350},           {"Fornitore", 3750},    {"Causale", 1000},
                                  {"Lordo corrisp.", 2000}, {"Non soggette", 2000}, {"Altre non sogg.", 2000},
                                  {"Codice", 850},          {"Imponibile", 2000},   {"Ritenuta acconto", 2000}};
constexpr Column ListColumns[] = {{"Data", 85},          {"Fornitore", 230},   {"Imp. soggetto", 100},
                                  {"%", 50},             {"Rit. acconto", 100}, {"Non soggetto", 100},
                                  {"Corrisposto", 100},  {"Causale", 230}};

// The array is taken by reference so that its length is deduced, and a column added to a table
// gets its heading without a count to update.
template <std::size_t N>
QStringList headings(const Column (&columns)[N]) {
  QStringList out;
  for (const Column& c : columns) out << QString::fromUtf8(c.heading);
  return out;
}

ControlTable dateControls() {
  return {
      ctl::label("Label1", "Dalla data:", 240, 270, 1095, 255),
      ctl::date("text1", 1440, 240, 1335, 285).font(FixedFontFamily, 9).tabIndex(0),
      ctl::label("Label2", "Alla data:", 3000, 270, 975, 255),
      ctl::date("Text2", 4080, 240, 1335, 285).font(FixedFontFamily, 9).tabIndex(1),
  };
}

ControlTable visrakControls() {
  ControlTable table = dateControls();
  table.push_back(ctl::label("Label5", "Causale", 5640, 270, 735, 255));
  // The blank entry stands first because load() selects index 0, so the window opens with no
  // causale chosen.
  table.push_back(ctl::combo("Combo801", 6480, 240, 6615, 315)
                      .items(QStringList{QStringLiteral(" ")} + cuCausaleEntries())
                      .tabIndex(2));
  table.push_back(ctl::button("Command2", "Carica dati", 13320, 180, 1575, 375).tabIndex(3));
  table.push_back(ctl::grid("Grid1", headings(GridColumns), 240, 720, 17460, 6015).font(FixedFontFamily, 9).tabIndex(4)
                      .spokenName(QStringLiteral("Registrazioni")));
  table.push_back(ctl::label("Label4", "Totale rit.acconto:", 12360, 6960, 2055, 255));
  table.push_back(ctl::label("Label3", "", 14520, 6960, 2055, 255).font(FixedFontFamily, 9).alignment(TextAlignment::Right));
  return table;
}

ControlTable visraControls() {
  ControlTable table = dateControls();
  table.push_back(ctl::listView("XPLV1", headings(ListColumns), 240, 720, 15360, 6015).font(FixedFontFamily, 9).tabIndex(2)
                      .spokenName(QStringLiteral("Registrazioni")));
  table.push_back(ctl::label("Label4", "Totale rit.acconto:", 10920, 6960, 2055, 255));
  table.push_back(ctl::label("Label3", "", 13080, 6960, 2055, 255).font(FixedFontFamily, 9).alignment(TextAlignment::Right));
  return table;
}

// Gives ListWithholdings the plain function signature that ViewWindowKind stores. fillOld does the
// same for ListOldWithholdings and ignores the causale, which its window has no field for.
ViewFill fillCu(const QString& startKey, const QString& endKey, const QString& causaleEntry) {
  return ListWithholdings(startKey, endKey, causaleEntry);
}
ViewFill fillOld(const QString& startKey, const QString& endKey, const QString&) {
  return ListOldWithholdings(startKey, endKey);
}

// The flag `true` goes with visrakControls, which creates Grid1, Combo801 and Command2. Setting it
// for a table without them would make the form look up controls that were never made.
const ViewWindowKind WithholdingViewFormCuKind{VISRAK::WindowName, CheckDateInRange, true, QStringLiteral("###,##0.00"), fillCu,
                            visrakControls};
const ViewWindowKind WithholdingViewFormOldKind{VISRA::WindowName, CheckDateInWorkYear, false, QStringLiteral("###,###,##0.00"), fillOld,
                             visraControls};

FormSpec viewSpec(const ViewWindowKind& kind) {
  FormSpec spec;
  spec.name = QString::fromLatin1(kind.name);
  spec.caption = Caption;
  spec.width = kind.loadButton ? 17940 : 15840;
  spec.height = 7500;
  return spec;
}

// A date field counts as empty both with no text at all and with an untouched mask.
bool isEmptyDate(const QString& shown) { return shown.isEmpty() || isBlankDateMask(shown); }

} // namespace

// The base class is built before kind_ is set, so its arguments must come from the parameter
// `kind`.
WithholdingViewForm::WithholdingViewForm(const ViewWindowKind& kind)
    : Form(viewSpec(kind), kind.controls()), kind_(kind) {
  onLeave("text1", [this] { return leaveStart(); });
  onLeave("Text2", [this] { leaveEnd(); });
  if (kind_.loadButton) {
    onClick("Command2", [this] { loadData(); });
    onRightClick("Text2", [] {});  // only the start date has the edit pop-up here
  }
  // Escape closes the window from whichever control has the focus, so the handler is attached to
  // each control by name. The key is marked as consumed before unload().
  for (const QString& name : controlNames()) {
    onKeyDown(name, [this](KeyEvent& key) {
      if (key.key != Qt::Key_Escape) return;
      key.consumed = true;
      unload();
    });
  }
}

VISRAK::VISRAK() : WithholdingViewForm(WithholdingViewFormCuKind) {}
VISRA::VISRA() : WithholdingViewForm(WithholdingViewFormOldKind) {}

void WithholdingViewForm::load() {
  if (kind_.loadButton) {
    auto* grid = control<QTableWidget>("Grid1");
    // The grid's widths are converted at 15 twips to the pixel, so 1350 becomes 90. The list
    // view's widths below are used as they stand.
    for (int i = 0; i < int(std::size(GridColumns)); ++i) grid->setColumnWidth(i, GridColumns[i].width / 15);
    // The window only displays registrations, so typing in a cell must not open an editor.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    control<QComboBox>("Combo801")->setCurrentIndex(0);
  } else {
    auto* list = control<QTreeWidget>("XPLV1");
    for (int i = 0; i < int(std::size(ListColumns)); ++i) list->setColumnWidth(i, ListColumns[i].width);
    // Columns 2 to 6, from "Imp. soggetto" to "Corrisposto", hold figures, and their headings are
    // aligned right. Moving a column in ListColumns means changing these indexes too.
    for (int i : {2, 3, 4, 5, 6}) list->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
  }
  setText("text1", YearStartText);
}

LeaveResult WithholdingViewForm::leaveStart() {
  return ValidateDateField(lineEdit("text1"), TodayText, kind_.checkStart);
}

// The empty date is replaced before the fill, because fill() reads the date back from the field.
// This handler returns no result, so unlike leaveStart() it does not refuse a date.
void WithholdingViewForm::leaveEnd() {
  if (isEmptyDate(lineEdit("Text2")->displayText())) setText("Text2", TodayText);
  if (!kind_.loadButton) fill();
}

void WithholdingViewForm::loadData() {
  QString end = lineEdit("Text2")->displayText();
  // The check works on a local copy, and fill() reads the field again. A refused date returns the
  // focus to the field and leaves the rows and the total of the previous fill on show.
  if (!CheckDateInRange(end)) {
    setFocusTo("Text2");
    return;
  }
  fill();
  auto* grid = control<QTableWidget>("Grid1");
  // An empty result has no cell 0,0 to make current.
  if (grid->rowCount() > 0) grid->setCurrentCell(0, 0);
  setFocusTo("Grid1");
}

// Rows and total come from one call and are shown together, so Label3 always belongs to the rows
// on screen. The causale is read only where Combo801 exists.
void WithholdingViewForm::fill() {
  Hourglass busy;
  const QString causale = kind_.loadButton ? text("Combo801") : QString();
  const ViewFill filled = kind_.fill(DateToKey(lineEdit("text1")->displayText()),
                                     DateToKey(lineEdit("Text2")->displayText()), causale);
  showRows(filled.rows);
  setText("Label3", formatNumber(filled.total, kind_.totalPattern));
}

void WithholdingViewForm::showRows(const std::vector<ViewRow>& rows) {
  auto alignment = [](const ViewCell& cell) {
    return Qt::AlignVCenter | (cell.right ? Qt::AlignRight : Qt::AlignLeft);
  };
  if (kind_.loadButton) {
    auto* grid = control<QTableWidget>("Grid1");
    // Dropping to zero rows first deletes the old items, so no cell of an earlier fill survives
    // where a new row has fewer cells.
    grid->setRowCount(0);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
      for (int c = 0; c < int(rows[r].size()); ++c) {
        auto* item = new QTableWidgetItem(rows[r][c].text);
        item->setTextAlignment(alignment(rows[r][c]));
        // The grid takes ownership of the item, which is why nothing deletes it here.
        grid->setItem(r, c, item);
      }
    return;
  }
  auto* list = control<QTreeWidget>("XPLV1");
  // Repainting is held back while the rows are added and must be switched on again at the end, or
  // the list would stay frozen.
  list->setUpdatesEnabled(false);
  list->clear();
  for (const ViewRow& row : rows) {
    // Building the item with the list as parent both appends it and hands over its ownership; the
    // next clear() deletes it.
    auto* item = new QTreeWidgetItem(list);
    for (int c = 0; c < int(row.size()); ++c) {
      item->setText(c, row[c].text);
      item->setTextAlignment(c, alignment(row[c]));
    }
  }
  list->setUpdatesEnabled(true);
}

} // namespace zenfo
