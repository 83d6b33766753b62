/*
 * Runs the certification window: the cover's fields, and a list of payee rows edited through one
 * set of fields. The rows live in the list itself, so saving and the telematic file read them back
 * from its cells. A row command checks the fields, changes the list and ends in finishRowCommand,
 * which prepares the fields for the next row. The edition supplies columns, list entries and
 * folders, so the code has few cases of its own. Label999 carries the telematic file's path from
 * the command that writes or chooses it to the print.
 */
#include "cu/ui/cu_window.h"

#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/fiscal_checks.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/report/report_settings.h"
#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/ansi_input.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/ui/forms/theme.h"
#include "common/ui/forms/windows.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/open_file_dialog.h"
#include "cu/cu_code_tables.h"
#include "cu/cu_collect_run.h"
#include "cu/cu_file_writer.h"
#include "cu/cu_work_files.h"
#include "cu/ui/ELAPRIK.h"
#include "cu/ui/cu_print_run.h"
#include "cu/ui/cu_window_controls.h"
#include "withholding/withholding_summary.h"
#include "common/working_context.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QTabWidget>
#include <QTreeWidget>

#include <utility>

namespace zenfo {

namespace {

// The certification's own grounds for the tab strip: style 2 is bluer than the program's.
const TabStripPalette& certificationPalette() {
  static const TabStripPalette palette{QColor(215, 240, 247), QColor(189, 211, 255), QColor(224, 224, 224)};
  return palette;
}

const QString kBlankDate = QStringLiteral("__/__/____");
const QStringList kKindOptions = {QStringLiteral("Option10"), QStringLiteral("Option11"), QStringLiteral("Option12")};
const QStringList kProtocolFields = {QStringLiteral("Text650"), QStringLiteral("Text651")};
const QStringList kFiscalCodeFields = {QStringLiteral("text1"), QStringLiteral("Text601"), QStringLiteral("Text602"),
                                       QStringLiteral("text7"), QStringLiteral("Text701")};
const QStringList kDateFields = {QStringLiteral("text9"), QStringLiteral("Text9x"), QStringLiteral("Text704")};
const QColor kGreyField(224, 224, 224);

// A fiscal code is checked as a VAT number when it has eleven characters; both only warn.
void checkFiscalCodeField(const QString& text) {
  if (text.size() == 11) {
    CheckVatNumber(text);
  } else {
    // The check gets a copy, so whatever it does to the text stays out of the field.
    QString copy = text;
    CheckFiscalCode(copy);
  }
}

// `chosen` counts from 0; -1 leaves the list with nothing chosen.
void setCombo(QComboBox* combo, const QStringList& items, int chosen) {
  combo->clear();
  combo->addItems(items);
  combo->setCurrentIndex(chosen);
}

} // namespace

CuWindow::CuWindow(const CuEdition& edition)
    : Form(cuWindowSpec(edition), cuWindowControls(edition)),
      edition_(edition),
      lists_(cuPayeeLists(edition)),
      payee_(*this),
      cover_(*this) {
  bindFields();
  useFieldRules();

  QTreeWidget* list = payeeList();
  // Rows keep the order in which they were added, which is also the order they are saved and
  // written in.
  list->setSortingEnabled(false);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setUniformRowHeights(true);
  list->header()->setSectionsMovable(false);
  QPalette palette = list->palette();
  palette.setColor(QPalette::Highlight, QColor(192, 192, 192));
  palette.setColor(QPalette::HighlightedText, Qt::black);
  list->setPalette(palette);
  // A row is chosen by a click or the keyboard: it fills the fields once per choice, and a click
  // on the row already chosen fills them again.
  connect(list, &QTreeWidget::itemSelectionChanged, this, [this] {
    // Clearing the selection arrives here too; with no row selected the fields stay as they are.
    QTreeWidgetItem* row = firstSelectedRow();
    if (!row) return;
    // A click on another row changes the selection first and is reported as a click afterwards.
    // The flag makes that second signal do nothing, and exchange lowers it again, so the next
    // click on the same row fills the fields once more.
    shownBySelection_ = true;
    ShowPayeeRow(payeeList()->indexOfTopLevelItem(row) + 1);
  });
  connect(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    if (std::exchange(shownBySelection_, false)) return;
    ShowPayeeRow(payeeList()->indexOfTopLevelItem(item) + 1);
  });

  onClick("command3", [this] { AddPayeeRow(); });
  onClick("Command4", [this] { ChangePayeeRow(); });
  onClick("Command5", [this] { DeletePayeeRow(); });
  onClick("XPButton202", [this] { SaveCuWork(); });
  onClick("XPButton201", [this] { LoadCuWork(); });
  onClick("XPButton2028", [this] { ChooseCuPrintFile(); });
  onClick("Command50", [this] { WriteCuFile(); });
  onClick("XXButton", [this] { PrintCuFromFile(); });
  onClick("command6", [this] { ImportWithholdingData(); });
  for (const char* combo : {"Combo601", "Combo801"})
    onClick(combo, [this, name = QString::fromLatin1(combo)] { control(name)->setToolTip(text(name)); });
  for (const QString& option : kKindOptions)
    onClick(option, [this] { communicationKindChosen(); });
}

// Ties the controls to the values behind them. A payee column finds its text or its amount under
// its own index, so column c of the edition's table, cell c of a row and slot c of PayeeFields
// must stay the same thing.
void CuWindow::bindFields() {
  for (const CuCoverText& field : cuCoverTexts()) cover_.text(QString::fromLatin1(field.control), field.member);

  const CuPayeeColumns& columns = cuPayeeColumns(edition_);
  for (int c = 0; c < CuPayeeRow::kColumns; ++c) {
    const CuPayeeColumn& column = columns[size_t(c)];
    // `c` is captured by value because the accessor is used long after the loop has ended.
    auto text = [c](PayeeFields& f) -> QString& { return f.text[size_t(c)]; };
    switch (column.source) {
      case CuColumnSource::TrimmedText:
      case CuColumnSource::Text:
      case CuColumnSource::Date: payee_.text(column.control, text); break;
      case CuColumnSource::List:
      case CuColumnSource::TrimmedList:
      case CuColumnSource::Causale: payee_.comboItem(column.control, text); break;
      case CuColumnSource::Mark: payee_.check(column.control, &PayeeFields::advance); break;
      case CuColumnSource::Amount:
        payee_.amount(column.control, [c](PayeeFields& f) -> Currency& { return f.amount[size_t(c)]; });
        break;
      case CuColumnSource::Spacer: break;
    }
  }
}

void CuWindow::useFieldRules() {
  // Every text that reaches the telematic file is kept to what its code page holds.
  for (const CuCoverText& field : cuCoverTexts())
    if (controlSpec(QString::fromLatin1(field.control))->kind == ControlKind::Text)
      useAnsiOnlyInput(*this, QString::fromLatin1(field.control));
  for (const CuPayeeColumn& column : cuPayeeColumns(edition_))
    if (column.source == CuColumnSource::TrimmedText || column.source == CuColumnSource::Text)
      useAnsiOnlyInput(*this, column.control);

  // The protocol fields have no edit pop-up.
  for (const QString& field : kProtocolFields) onRightClick(field, [] {});

  for (const QString& field : kFiscalCodeFields) {
    // text1 has a handler of its own, which also refreshes the destination shown.
    if (field == u"text1") continue;
    onLeave(field, [this, field] { checkFiscalCodeField(text(field)); });
  }
  onLeave("text1", [this] { return leaveAgentFiscalCode(); });

  onGotFocus("text9", [this] {
    QLineEdit* field = lineEdit(QStringLiteral("text9"));
    // The mask goes on at the first focus; later ones find it in place and leave it alone.
    if (field->inputMask().isEmpty()) field->setInputMask(DateFieldMask);
  });
  for (const QString& field : kDateFields)
    onLeave(field, [this, field] {
      QString typed = text(field);
      // A date may be left out, whether the field reads as nothing or as the mask with its blanks.
      // Only a typed date that CheckDateInRange refuses holds the focus.
      if (typed.isEmpty() || typed == kBlankDate) return LeaveResult::Accept;
      return CheckDateInRange(typed) ? LeaveResult::Accept : LeaveResult::KeepFocus;
    });

  // The framework reads an amount again as it is left; the caret then goes back to the start.
  for (const CuPayeeColumn& column : cuPayeeColumns(edition_))
    if (column.source == CuColumnSource::Amount)
      onLeave(column.control, [this, name = column.control] {
        QLineEdit* field = lineEdit(name);
        field->deselect();
        field->setCursorPosition(0);
      });
}

void CuWindow::load() {
  // Another working year is only a warning: the window opens and works all the same.
  if (WorkYear != edition_.workYear) ShowMessage(edition_.yearWarning, 48, QStringLiteral("Attenzione"));

  auto* tabs = control<QTabWidget>("TabPro1");
  if (ThemeIndex > 0) {
    ApplyWindowTheme(control("Picture1"));
    ApplyWindowTheme(control("Picture2"));
    applyTabStripColour(tabs, ThemeIndex, certificationPalette());
  }
  tabs->setCurrentIndex(CuCoverTab);
  // Columns and lists are set up before anything is chosen or shown in them.
  SetUpPayeeColumns();
  fillLists();
  setText("Text1ww", cuGuideText(edition_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  setChecked("Option10", true);
  setChecked("Check999", true);
  // The control may be absent from an edition's window, so it is asked for first; PrintCuFromFile
  // does the same with Option4.
  if (has("Option3")) setChecked("Option3", true);

  setText("text1", CompanyReadRecord.CompanyVatNumber);
  setText("text3", CompanyReadRecord.CompanyName);
  setText("Text4", CompanyReadRecord.CompanyCity);
  // Needs text1 filled, because the path shown is made from that code.
  showDestination();
  fillPayeeList();
  if (edition_.id == CuEditionId::Cu2016) MakeCu2016Folders();
}

void CuWindow::fillLists() {
  setCombo(control<QComboBox>("Combo601"), cuOfficeCodeEntries(), 1);
  // Starts with nothing chosen. coverValues then reads -1, which the work file keeps and
  // showCoverValues accepts back.
  setCombo(control<QComboBox>("combo2"), cuCommitmentEntries(), -1);
  setCombo(control<QComboBox>("Combo700"), cuSexEntries(), 0);
  setCombo(control<QComboBox>("Combo707"), cuCategoryEntries(), 0);
  setCombo(control<QComboBox>("Combo708"), cuEventEntries(), 0);
  setCombo(control<QComboBox>("Combo802"), edition_.yearItems, -1);
  setCombo(control<QComboBox>("Combo801"), lists_.entries[20], 1);
  setCombo(control<QComboBox>("Combo806"), cuOtherCodeEntries(), 0);
}

void CuWindow::fillPayeeList() {
  auto* combo = control<QComboBox>("Combo1");
  combo->clear();
  // The key travels in the entry's own text, thirty blanks after the name.
  const QString gap(30, u' ');
  QStringList items;
  // A list that could not be read whole (reported) lists nobody.
  for (const SummaryPayee& payee : withholdingPayees().value_or(std::vector<SummaryPayee>{}))
    items << payee.name + gap + payee.key;
  combo->addItems(items);
}

// mkdir makes a single level and fails where the parent is absent, so the edition's folder is
// tried first. Saving does not depend on this step: writeCuWork makes its path by itself.
void CuWindow::MakeCu2016Folders() {
  // Each is tried whatever became of the other; a folder that exists, or a data directory that
  // cannot be written, is no news to the operator.
  QDir().mkdir(cuFolder(edition_, DataPath));
  QDir().mkdir(cuWorkFolder(edition_, DataPath));
}

// Accepts in every case, since a wrong code only warns. LoadCuWork calls it as well, so that a
// loaded code is treated like one typed and left.
LeaveResult CuWindow::leaveAgentFiscalCode() {
  const QString code = text("text1");
  if (!code.isEmpty()) checkFiscalCodeField(code);
  showDestination();
  return LeaveResult::Accept;
}

// Shows where the telematic file of the code now in text1 belongs; a blank code has no such path
// and hides the label. Setting text1 from code must be followed by this call, or the label keeps
// the path of the former code.
void CuWindow::showDestination() {
  const QString code = text("text1");
  QWidget* label = control("Label555");
  if (code.trimmed().isEmpty()) {
    label->hide();
    return;
  }
  setText("Label555", cuTelematicFilePath(edition_, DataPath, code));
  label->show();
}

// Looks at Option10 alone. The ordinary kind empties, disables and greys the protocol fields; the
// other two open them and leave their text as it is.
void CuWindow::communicationKindChosen() {
  const bool ordinary = isChecked("Option10");
  for (const QString& name : kProtocolFields) {
    QLineEdit* field = lineEdit(name);
    if (ordinary) field->clear();
    field->setEnabled(!ordinary);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, ordinary ? kGreyField : QColor(Qt::white));
    field->setPalette(palette);
  }
}

CuCoverValues CuWindow::coverValues() const {
  // The bound texts come from cover_; the options and list positions are not bound and are added
  // by hand, as showCoverValues puts them back by hand.
  CuCoverValues values = cover_.read();
  values.ordinary = isChecked("Option10");
  values.substitute = isChecked("Option11");
  values.cancelling = isChecked("Option12");
  values.representativeRole = control<QComboBox>("Combo601")->currentIndex();
  values.commitment = control<QComboBox>("combo2")->currentIndex();
  return values;
}

void CuWindow::showCoverValues(const CuCoverValues& values) {
  setChecked("Option10", values.ordinary);
  setChecked("Option11", values.substitute);
  setChecked("Option12", values.cancelling);
  cover_.show(values);
  // A position the list does not have leaves the list as it is.
  const std::pair<const char*, int> positions[] = {{"Combo601", values.representativeRole},
                                                   {"combo2", values.commitment}};
  for (const auto& [name, position] : positions) {
    auto* combo = control<QComboBox>(name);
    // -1 passes and clears the choice: a list of five entries takes -1 to 4.
    if (position >= -1 && position < combo->count()) combo->setCurrentIndex(position);
  }
  // Comes last, so that an ordinary cover ends with its protocol fields empty whatever the loaded
  // values held.
  communicationKindChosen();
}

// ---- The payee list ----------------------------------------------------------------------

QTreeWidget* CuWindow::payeeList() const { return control<QTreeWidget>("XPLV1"); }

void CuWindow::SetUpPayeeColumns() {
  QTreeWidget* list = payeeList();
  list->setUpdatesEnabled(false);
  const CuPayeeColumns& columns = cuPayeeColumns(edition_);
  list->setColumnCount(CuPayeeRow::kColumns);
  QStringList titles;
  for (const CuPayeeColumn& column : columns) titles << column.title;
  list->setHeaderLabels(titles);
  for (int c = 0; c < CuPayeeRow::kColumns; ++c) {
    list->headerItem()->setTextAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    list->setColumnWidth(c, columns[size_t(c)].width);
    // Width 0 in the table marks a hidden column. Its cells are still written and read, so they
    // reach the work file with the others.
    list->setColumnHidden(c, columns[size_t(c)].width == 0);
  }
  list->setUpdatesEnabled(true);
}

// Takes the alignment as the row holds it. Rows read from a file carry none, which is why
// appendPayeeRows runs alignPayeeRow before coming here.
void CuWindow::writeRow(QTreeWidgetItem* item, const CuPayeeRow& row) const {
  for (int c = 0; c < CuPayeeRow::kColumns; ++c) {
    item->setText(c, row.cell(c));
    const CuCellAlignment a = row.alignment[size_t(c)];
    item->setTextAlignment(c, (a == CuCellAlignment::Centre  ? Qt::AlignHCenter
                               : a == CuCellAlignment::Right ? Qt::AlignRight
                                                             : Qt::AlignLeft) |
                                  Qt::AlignVCenter);
  }
}

// Only the texts are taken from the item; the alignment is worked out again from them.
CuPayeeRow CuWindow::rowOf(const QTreeWidgetItem* item) const {
  CuPayeeRow row;
  for (int c = 0; c < CuPayeeRow::kColumns; ++c) row.cell(c) = item->text(c);
  alignPayeeRow(row);
  return row;
}

std::vector<CuPayeeRow> CuWindow::payeeRows() const {
  QTreeWidget* list = payeeList();
  std::vector<CuPayeeRow> rows;
  rows.reserve(size_t(list->topLevelItemCount()));
  for (int i = 0; i < list->topLevelItemCount(); ++i) rows.push_back(rowOf(list->topLevelItem(i)));
  return rows;
}

int CuWindow::payeeRowCount() const { return payeeList()->topLevelItemCount(); }

// The items are built first and added in one go with repainting off, which keeps a long list
// quick. From then on the list owns them.
void CuWindow::appendPayeeRows(const std::vector<CuPayeeRow>& rows) {
  QTreeWidget* list = payeeList();
  list->setUpdatesEnabled(false);
  QList<QTreeWidgetItem*> items;
  items.reserve(qsizetype(rows.size()));
  for (const CuPayeeRow& row : rows) {
    CuPayeeRow aligned = row;
    alignPayeeRow(aligned);
    auto* item = new QTreeWidgetItem;
    writeRow(item, aligned);
    items << item;
  }
  list->addTopLevelItems(items);
  list->setUpdatesEnabled(true);
}

void CuWindow::replacePayeeRows(const std::vector<CuPayeeRow>& rows) {
  QTreeWidget* list = payeeList();
  list->setUpdatesEnabled(false);
  // Deletes the items, so no pointer to a row may be kept across this call.
  list->clear();
  list->setUpdatesEnabled(true);
  appendPayeeRows(rows);
}

// Asks the rows themselves and not for the current item, because Qt can keep an item current after
// clearSelection. A command run then must find no row.
QTreeWidgetItem* CuWindow::firstSelectedRow() const {
  QTreeWidget* list = payeeList();
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->isSelected()) return list->topLevelItem(i);
  return nullptr;
}

void CuWindow::showPayeeFields(const PayeeFields& fields) {
  // Fills all the bound fields first; the two loops below correct what this leaves in lists and
  // amounts.
  payee_.show(fields);
  // A list's empty first entry is an entry like the others: shown, not "no choice".
  for (int c = 0; c < CuPayeeRow::kColumns; ++c) {
    const CuPayeeColumn& column = cuPayeeColumns(edition_)[size_t(c)];
    if (column.source != CuColumnSource::List && column.source != CuColumnSource::TrimmedList &&
        column.source != CuColumnSource::Causale)
      continue;
    auto* combo = control<QComboBox>(column.control);
    // The match is exact, case included, and of equal entries the first is taken. A text that is
    // no entry leaves the list as payee_.show left it.
    const int at = combo->findText(fields.text[size_t(c)], Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0) combo->setCurrentIndex(at);
  }
  // An amount the row does not hold stays blank, as a field nobody typed in.
  for (const CuPayeeColumn& column : cuPayeeColumns(edition_))
    if (column.source == CuColumnSource::Amount) {
      auto* field = control<AmountField>(column.control);
      // The test sees only the value, so a row that does hold zero shows a blank field too.
      if (field->value().isZero()) field->clear();
    }
}

// Positions count from 1. An item not in the list has index -1, which callers turn into 0, and
// that is refused here with anything past the last row.
void CuWindow::ShowPayeeRow(int position) {
  QTreeWidget* list = payeeList();
  if (position < 1 || position > list->topLevelItemCount()) return;
  showPayeeFields(payeeFieldsFromRow(rowOf(list->topLevelItem(position - 1)), lists_, payeeFields()));
}

// `fields` is the copy read before the list was changed, and clearedPayeeFields derives from it
// what stays for the next row. The focus moves last, and an empty name leaves it where it is.
void CuWindow::finishRowCommand(CuRowCommand command, const PayeeFields& fields) {
  const bool keepIdentity = isChecked("Check1xx");
  showPayeeFields(clearedPayeeFields(fields, lists_, command, keepIdentity));
  const QString focus = payeeFocusAfter(command, keepIdentity);
  if (!focus.isEmpty()) setFocusTo(focus);
}

void CuWindow::AddPayeeRow() {
  const PayeeFields fields = payeeFields();
  // A refusal leaves both the list and the fields alone, so the operator can correct what was
  // typed and try again.
  const Outcome check = checkPayeeFields(fields);
  if (!check.done()) {
    presentOutcome(*this, check);
    return;
  }
  appendPayeeRows({buildPayeeRow(fields)});
  finishRowCommand(CuRowCommand::Add, fields);
}

// The question comes before the search for the row: with none selected, a confirmed change ends
// without doing anything.
void CuWindow::ChangePayeeRow() {
  if (ShowMessage(QStringLiteral("Variare i dati della riga selezionata? "), 292, QStringLiteral("Attenzione")) != 6)
    return;
  QTreeWidgetItem* item = firstSelectedRow();
  if (!item) return;
  const PayeeFields fields = payeeFields();
  const Outcome check = checkPayeeFields(fields);
  if (!check.done()) {
    presentOutcome(*this, check);
    return;
  }
  CuPayeeRow row = buildPayeeRow(fields);
  // The last cell is carried over from the row being changed; otherwise it would become whatever
  // buildPayeeRow puts there.
  row.cell(CuPayeeRow::kColumns - 1) = item->text(CuPayeeRow::kColumns - 1);
  writeRow(item, row);
  // The fields are emptied next: a second press must not rewrite the row with them.
  payeeList()->clearSelection();
  finishRowCommand(CuRowCommand::Change, fields);
}

void CuWindow::DeletePayeeRow() {
  if (ShowMessage(QStringLiteral("Eliminare dall'elenco la riga selezionata? "), 292, QStringLiteral("Attenzione")) != 6)
    return;
  // Read before the row goes. Deleting the current item can make Qt select a neighbour, and the
  // selection handler would then fill the fields with that row. For the same reason the selection
  // is cleared before the fields are shown again.
  const PayeeFields fields = payeeFields();
  if (QTreeWidgetItem* item = firstSelectedRow()) delete item;
  payeeList()->clearSelection();
  finishRowCommand(CuRowCommand::Delete, fields);
}

// ---- Work files, the file to print, the collection ---------------------------------------

void CuWindow::SaveCuWork() { presentOutcome(*this, writeCuWork(edition_, DataPath, coverValues(), payeeRows())); }

void CuWindow::LoadCuWork() {
  const std::optional<QString> chosen = ELAPRIK::pick(cuWorkFolder(edition_, DataPath));
  if (!chosen) return;
  if (ShowMessage(QStringLiteral("I dati salvati saranno caricati al posto di quelli già inseriti. Confermare "
                                 "l'operazione ?"),
                  292, QString()) != 6)
    return;
  Outcome failure;
  // The present cover goes in as the fallback for option and position lines that cannot be
  // understood. Window and list are touched only after both files have been read.
  const std::optional<CuWork> work = readCuWork(edition_, DataPath, *chosen, coverValues(), &failure);
  if (!work) {
    presentOutcome(*this, failure);
    return;
  }
  showCoverValues(work->cover);
  replacePayeeRows(work->rows);
  // Text set from code is not a field being left, so the check of the code and the new destination
  // are asked for here.
  leaveAgentFiscalCode();
}

void CuWindow::ChooseCuPrintFile() {
  QString folder = cuFolder(edition_, DataPath);
  // Drops the separator that closes the folder's path before the dialog gets it.
  folder.chop(1);
  const QString chosen = askOpenFile(QString(), QString(), this, {folder, true});
  // An empty answer keeps the path already shown.
  if (!chosen.isEmpty()) setText("Label999", chosen);
}

// ---- The telematic file and its print ----------------------------------------------------

CuFileInput CuWindow::fileInput() const {
  CuFileInput input;
  input.cover = coverValues();
  // The role goes along twice: as a position inside the cover and here as the text of the chosen
  // entry.
  input.representativeRole = text("Combo601");
  for (const CuPayeeRow& row : payeeRows()) input.rows.append(row);
  return input;
}

void CuWindow::WriteCuFile() {
  // The qualifier is needed: inside the class the bare name finds this member and not the function
  // of the namespace.
  const Outcome outcome = zenfo::WriteCuFile(edition_.id, fileInput());
  presentOutcome(*this, outcome);
  // On success the outcome's key becomes the path that PrintCuFromFile reads next.
  if (outcome.done()) setText("Label999", outcome.key);
}

void CuWindow::PrintCuFromFile() {
  // A window without Option4 prints the ordinary model.
  const bool synthetic = has("Option4") && isChecked("Option4");
  zenfo::PrintCuFromFile(edition_.id, synthetic ? CuModel::Synthetic : CuModel::Ordinary, text("Label999"),
                         isChecked("Check999"));
}

void CuWindow::ImportWithholdingData() {
  if (edition_.source == CuWithholdingSource::Ra &&
      ShowMessage(QStringLiteral("Leggere le istruzioni della guida prima di proseguire. Confermare l'operazione ?"),
                  292, QString()) != 6)
    return;
  const std::optional<CuCollection> collected = collectYearPayees(edition_, text("Combo801"));
  if (!collected) return;
  // One invalid record stops the import before the list is touched, so the rows collected go in
  // all together or not at all.
  if (collected->invalidRecord) {
    ShowMessage(QStringLiteral("La registrazione n. %1 contiene un importo non valido").arg(*collected->invalidRecord), 48,
                QString());
    return;
  }
  // Added after the rows already present, where loading a work file replaces them.
  appendPayeeRows(collected->rows);
}

} // namespace zenfo
