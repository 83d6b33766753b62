/*
 * Lays out and prints sheets of labels, filled either with five typed lines or with names picked
 * from a customer or supplier list. The fields on screen are the working copy of the layout:
 * layout() gathers them with font_ and the Combo1 entry into one value, which printing, preview
 * and saving ask for afresh, and showLayout() puts a loaded one back. Option1, Option2 and
 * Option12 choose the source, and print() looks at Option1 to take the typed lines or the list.
 * Printing checks the numbers, then asks for the printer, and only then builds the texts and the
 * document.
 */
#include "reports/ui/ETIC.h"

#include <QDir>
#include <QFontInfo>
#include <QListWidget>
#include <QPalette>
#include <QPrinter>
#include <QTabWidget>

#include "common/ansi_text.h"
#include "common/fixed_font.h"
#include "common/ui/forms/ansi_input.h"
#include "common/ui/forms/forms.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "common/ui/report/preview_page_view.h"
#include "common/ui/report/print_dialogs.h"
#include "common/ui/report/report_document.h"
#include "common/ui/report/report_output.h"
#include "common/report/report_settings.h"
#include "common/typed_path.h"
#include "masterdata/accounts_file.h"
#include "reports/label_texts.h"
#include "reports/ui/label_document.h"

namespace zenfo {

namespace {

// Option11, the custom height, has to stay last: the click handlers tell it from the fixed papers
// by PaperOptions.last().
const QStringList PaperOptions = {"Option8", "Option9", "Option10", "Option11"};
const QStringList LineFields = {"testo1", "testo2", "testo3", "testo4", "testo5"};
// The layout holds the alignment as an index into this list, so moving an entry changes what an
// existing index stands for.
const QStringList AlignmentEntries = {"in alto a sinistra",  "in alto e centrato",  "in alto a destra",
                                      "in basso a sinistra", "in basso e centrato", "in basso a destra",
                                      "centrato a sinistra", "centrato",            "centrato a destra"};
const QString SelectAllCaption = QStringLiteral("Seleziona tutto");
const QString DeselectAllCaption = QStringLiteral("Deseleziona tutto");
const QColor kGreyedLines(224, 224, 224);
constexpr int NamesTab = 1;
constexpr int PreviewTab = 2;

FormSpec eticSpec() {
  FormSpec spec;
  spec.name = ETIC::WindowName;
  spec.caption = QStringLiteral("Etichette");
  spec.width = 9135;
  spec.height = 6255;
  spec.keypadDecimalAsComma = true;
  spec.themed = ThemeIndex > 0;
  return spec;
}

ControlSpec onSheet(ControlSpec spec) { return spec.onTab("TabPro1", 0); }

// A control inside a picture is placed from that picture's corner, so the options need no
// onSheet() of their own. The maximum lengths agree with refuseNonLength(): five characters hold
// "999,9" in text3 and text4, four hold "99,9" in text5 and text6.
ControlTable eticControls() {
  return {
      ctl::tabs("TabPro1", {"Etichette", "Nominativi", "Anteprima"}, 120, 120, 8895, 5415).spokenName(QStringLiteral("Schede")),

      onSheet(ctl::picture("Picture1", 120, 60, 5415, 375)),
      ctl::option("Option8", "A4", 0, 60, 735, 255).in("Picture1").tabIndex(0),
      ctl::option("Option9", "11 pollici", 780, 60, 1155, 255).in("Picture1").tabIndex(1),
      ctl::option("Option10", "12 pollici", 1980, 60, 1155, 255).in("Picture1").tabIndex(2),
      ctl::option("Option11", "Altezza mm:", 3180, 60, 1395, 255).in("Picture1").tabIndex(3),
      ctl::text("text25", 4620, 30, 615, 285).in("Picture1").maxLength(3).digitsOnly().disabled().tabIndex(4),
      onSheet(ctl::button("command1", "Font", 5640, 60, 975, 375)).tabIndex(5),
      onSheet(ctl::label("Label2", QString(), 6720, 120, 2055, 255)),

      onSheet(ctl::label("Label3", "Colonne:", 120, 630, 855, 255)),
      onSheet(ctl::text("text1", 1020, 600, 495, 285)).maxLength(2).digitsOnly().tabIndex(6),
      onSheet(ctl::label("Label4", "Larghezza mm:", 1620, 630, 1455, 255)),
      onSheet(ctl::text("text3", 3120, 600, 735, 285)).maxLength(5).tabIndex(7),
      onSheet(ctl::label("Label5", "Margine sn. mm:", 3960, 630, 1575, 255)),
      onSheet(ctl::text("text5", 5580, 600, 615, 285)).maxLength(4).tabIndex(8),
      onSheet(ctl::label("Label6", "Righe:", 120, 1050, 855, 255)),
      onSheet(ctl::text("text2", 1020, 1020, 495, 285)).maxLength(2).digitsOnly().tabIndex(9),
      onSheet(ctl::label("Label7", "Altezza mm:", 1620, 1050, 1455, 255)),
      onSheet(ctl::text("text4", 3120, 1020, 735, 285)).maxLength(5).tabIndex(10),
      onSheet(ctl::label("Label8", "Margine alto mm:", 3960, 1050, 1575, 255)),
      onSheet(ctl::text("text6", 5580, 1020, 615, 285)).maxLength(4).tabIndex(11),
      onSheet(ctl::label("Label9", "Allineamento testo", 6360, 630, 2415, 255)),
      onSheet(ctl::combo("Combo1", 6360, 900, 2415, 315)).items(AlignmentEntries).tabIndex(12),

      onSheet(ctl::picture("Picture2", 120, 1620, 1335, 975)),
      ctl::option("Option1", "Manuale", 0, 0, 1215, 255).in("Picture2").tabIndex(13),
      ctl::option("Option2", "Clienti", 0, 330, 1215, 255).in("Picture2").tabIndex(14),
      ctl::option("Option12", "Fornitori", 0, 660, 1215, 255).in("Picture2").tabIndex(15),
      onSheet(ctl::text("testo1", 1560, 1620, 3255, 285)).maxLength(30).spokenName(QStringLiteral("Testo dell'etichetta, riga 1")).tabIndex(16),
      onSheet(ctl::text("testo2", 1560, 1950, 3255, 285)).maxLength(30).spokenName(QStringLiteral("Testo dell'etichetta, riga 2")).tabIndex(17),
      onSheet(ctl::text("testo3", 1560, 2280, 3255, 285)).maxLength(30).spokenName(QStringLiteral("Testo dell'etichetta, riga 3")).tabIndex(18),
      onSheet(ctl::text("testo4", 1560, 2610, 3255, 285)).maxLength(30).spokenName(QStringLiteral("Testo dell'etichetta, riga 4")).tabIndex(19),
      onSheet(ctl::text("testo5", 1560, 2940, 3255, 285)).maxLength(30).spokenName(QStringLiteral("Testo dell'etichetta, riga 5")).tabIndex(20),
      onSheet(ctl::picture("Picture3", 5040, 1620, 1815, 615)),
      ctl::option("Option6", "Singola", 0, 0, 1455, 255).in("Picture3").tabIndex(21),
      ctl::option("Option7", "Circolare", 0, 330, 1455, 255).in("Picture3").tabIndex(22),
      onSheet(ctl::label("Label13", "Numero totale:", 5040, 2310, 1815, 255)),
      onSheet(ctl::text("text7", 5040, 2580, 615, 285)).maxLength(3).digitsOnly().tabIndex(23),
      onSheet(ctl::button("Command3", "Apri", 7200, 1620, 1215, 375)).tabIndex(24),
      onSheet(ctl::button("Command2", "Salva", 7200, 2100, 1215, 375)).tabIndex(25),

      ctl::list("List1", 120, 120, 8535, 4335).onTab("TabPro1", NamesTab).font(FixedFontFamily, 9).tabIndex(26),
      ctl::button("Command6", DeselectAllCaption, 120, 4560, 1935, 375).onTab("TabPro1", NamesTab).tabIndex(27),

      ctl::custom<PreviewPageView>("VSPrinter1", 0, 0, 8835, 4995).onTab("TabPro1", PreviewTab),

      ctl::button("Command4", "&Stampa", 120, 5700, 1215, 375).tabIndex(28),
      ctl::button("Command5", "&Annulla", 1440, 5700, 1215, 375).tabIndex(29),
      ctl::label("Label39", "ATTENZIONE: DEVE ESSERE IN PRIMO PIANO LA SCHEDA ANTEPRIMA", 2760, 5760, 6255, 255),
  };
}

// A length in millimetres as typed: digits and one decimal comma (the keypad's decimal key
// arrives as a comma), at most `wholeDigits` before it and one after.
void refuseNonLength(Form& form, KeyEvent& key, int wholeDigits) {
  // The key is judged by the text it would leave behind: on a copy, the character replaces the
  // selection or goes in at the cursor, and the result must still be a length. With two whole
  // digits, "12" takes a comma and becomes "12,", but a 3 would make "123" and is refused; "12,5"
  // takes no second decimal at its end. Keys that carry no text pass.
  if (key.text.isEmpty()) return;
  const QChar c = key.text.at(0);
  if (c == u'\b') return;
  auto* field = form.lineEdit(key.name);
  QString after = field->text();
  const int at = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
  after.remove(at, field->selectedText().size());
  after.insert(at, c);
  const QStringList parts = after.split(u',');
  const bool fits = (c.isDigit() || c == u',') && parts.size() <= 2 && parts[0].size() <= wholeDigits &&
                    (parts.size() == 1 || parts[1].size() <= 1);
  if (fits) return;
  key.consumed = true;
  beep();
}

} // namespace

ETIC::ETIC() : Form(eticSpec(), eticControls()), fields_(*this) {
  // The font and the alignment are not bound here; layout() adds them. The source options and
  // text7 are not bound either, so they are no part of a saved layout.
  fields_.options({"Option8", "Option9", "Option10", "Option11"}, &LabelSheetEntry::paper,
                  {LabelPaper::A4, LabelPaper::Inches11, LabelPaper::Inches12, LabelPaper::Custom}, LabelPaper::A4)
      .text("text25", &LabelSheetEntry::customHeight)
      .text("text1", &LabelSheetEntry::columns)
      .text("text2", &LabelSheetEntry::rows)
      .text("text3", &LabelSheetEntry::width)
      .text("text4", &LabelSheetEntry::height)
      .text("text5", &LabelSheetEntry::leftMargin)
      .text("text6", &LabelSheetEntry::topMargin);
  fields_.rows(&LabelSheetEntry::lines, LabelLineCount, [](FieldBindings<QString>& line, int i) {
    line.text(LineFields[i], [](QString& text) -> QString& { return text; });
  });
  // The label lines go to files in the Windows ANSI code page: what it cannot hold is neither typed nor pasted.
  for (const QString& line : LineFields) useAnsiOnlyInput(*this, line);
  for (const char* field : {"text3", "text4"})
    onKeyPress(field, [this](KeyEvent& key) { refuseNonLength(*this, key, 3); });
  for (const char* field : {"text5", "text6"})
    onKeyPress(field, [this](KeyEvent& key) { refuseNonLength(*this, key, 2); });
  // These two have never offered the edit pop-up.
  onRightClick("text6", [] {});
  onRightClick("text25", [] {});

  control<QListWidget>("List1")->setSelectionMode(QAbstractItemView::MultiSelection);

  onClick("Option1", [this] { if (isChecked("Option1")) manualSource(); });
  onClick("Option2", [this] { if (isChecked("Option2")) nameSource(1, QStringLiteral("Clienti")); });
  onClick("Option12", [this] { if (isChecked("Option12")) nameSource(2, QStringLiteral("Fornitori")); });
  onClick("Option7", [this] { if (isChecked("Option7")) setText("text7", QStringLiteral("1")); });
  for (const QString& option : PaperOptions)
    onClick(option, [this, option] {
      if (isChecked(option)) paperChosen(option == PaperOptions.last());
    });
  onClick("command1", [this] { chooseFont(); });
  onClick("Command6", [this] { toggleSelection(); });
  onClick("Command4", [this] { print(); });
  onClick("Command5", [this] { unload(); });
  onClick("Command2", [this] { SaveLabelLayout(); });
  onClick("Command3", [this] { LoadLabelLayout(); });
  // The preview is composed anew when its tab is clicked; edits on the first tab do not reach it
  // before that.
  onClick("TabPro1", [this] {
    if (control<QTabWidget>("TabPro1")->currentIndex() == PreviewTab) ShowLabelPreview();
  });
}

// The numbers start at 0, and with text7 at 0 print() does nothing until the sheet is filled in.
// manualSource() is called outright, so the opening state does not depend on a click handler
// running when Option1 is set by code.
void ETIC::load() {
  applyTabStripColour(control<QTabWidget>("TabPro1"), ThemeIndex);
  control<QComboBox>("Combo1")->setCurrentIndex(DefaultLabelAlignment);
  setChecked("Option8", true);
  setText("text25", QStringLiteral("0"));
  for (const char* field : {"text1", "text2", "text3", "text4", "text5", "text6", "text7"})
    setText(field, QStringLiteral("0"));
  showFont();
  setChecked("Option1", true);
  manualSource();
}

// Takes back the locking and greying done by nameSource(). List1 keeps its names, but its tab is
// disabled and print() passes it by while Option1 is checked.
void ETIC::manualSource() {
  for (const QString& field : LineFields) {
    QLineEdit* line = lineEdit(field);
    line->setReadOnly(false);
    line->setPalette(QPalette());
  }
  control("Option6")->setEnabled(true);
  setChecked("Option6", true);
  control("Option7")->setEnabled(false);
  setText("Label13", QStringLiteral("Numero totale:"));
  control<QTabWidget>("TabPro1")->setTabEnabled(NamesTab, false);
}

// A source other than 1 fills the supplier list. The typed lines are locked and greyed, not
// emptied, so they are there again when Option1 is chosen.
void ETIC::nameSource(int source, const QString& caption) {
  for (const QString& field : LineFields) {
    QLineEdit* line = lineEdit(field);
    line->setReadOnly(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Base, kGreyedLines);
    line->setPalette(palette);
  }
  control("Option7")->setEnabled(true);
  setChecked("Option7", true);
  control("Option6")->setEnabled(false);
  setText("Label13", QStringLiteral("Numero per nominativo:"));
  auto* tabs = control<QTabWidget>("TabPro1");
  tabs->setTabEnabled(NamesTab, true);
  tabs->setTabText(NamesTab, caption);
  if (source == 1)
    FillCustomerList();
  else
    FillSupplierList();
}

// Going back to a fixed paper clears the custom height: 200 typed under Option11 becomes 0 on a
// change to A4, and has to be typed again before print() accepts Option11.
void ETIC::paperChosen(bool custom) {
  if (!custom) setText("text25", QStringLiteral("0"));
  control("text25")->setEnabled(custom);
}

void ETIC::FillCustomerList() { fillNameList(CustomerKind); }
void ETIC::FillSupplierList() { fillNameList(SupplierKind); }

// The list is rebuilt with all its names selected, so a selection made earlier is lost when a
// source is chosen again.
void ETIC::fillNameList(const QString& accountType) {
  auto* list = control<QListWidget>("List1");
  list->clear();
  list->addItems(nameListEntries(accountType));
  list->selectAll();
  // NoUpdate moves the current row to the top without touching the selection just made; an empty
  // list has no row to go to.
  if (list->count() > 0) list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

// The caption decides, not the list: names picked by hand do not change it, so while "Deseleziona
// tutto" shows, a click clears whatever is selected and the button then offers the opposite.
void ETIC::toggleSelection() {
  auto* list = control<QListWidget>("List1");
  const bool select = text("Command6") == SelectAllCaption;
  if (select)
    list->selectAll();
  else
    list->clearSelection();
  if (list->count() > 0) list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  setText("Command6", select ? DeselectAllCaption : SelectAllCaption);
}

void ETIC::chooseFont() {
  QFont current(font_.name);
  current.setPointSizeF(font_.size);
  current.setBold(font_.bold);
  current.setItalic(font_.italic);
  current.setStrikeOut(font_.strikethrough);
  current.setUnderline(font_.underline);
  if (const auto chosen = askFont(current, this)) {
    font_.name = chosen->family();
    // pointSizeF() is -1 for a font sized in pixels; the size in use is kept then.
    font_.size = chosen->pointSizeF() > 0 ? chosen->pointSizeF() : font_.size;
    font_.bold = chosen->bold();
    font_.italic = chosen->italic();
    font_.strikethrough = chosen->strikeOut();
    font_.underline = chosen->underline();
  }
  showFont();
}

void ETIC::showFont() {
  auto* label = control<QLabel>("Label2");
  label->setText(font_.name + QStringLiteral("  ") + labelNumberText(font_.size));
  // Only the family is applied, at the label's own size: a choice of 40 points is told in the text
  // and does not outgrow the space.
  QFont shown = label->font();
  shown.setFamily(font_.name);
  label->setFont(shown);
}

// Text that gives no number counts as 0, which print() takes as not filled in; the cast drops any
// fraction.
int ETIC::number(const QString& field) const { return int(parseLabelNumber(text(field)).value_or(0)); }

// A text7 of 0 ends quietly, as there is nothing to print. The other missing numbers are refused
// with a message, one at a time: height, columns, rows. The height is asked for only with
// Option11, since the fixed papers leave it at 0.
void ETIC::print() {
  if (number("text7") == 0) return;
  const auto refuse = [](const QString& prompt) {
    beep();
    ShowMessage(prompt, 48, QString());
  };
  if (isChecked("Option11") && number("text25") == 0)
    return refuse(QStringLiteral("Non è stato inserita l'altezza del foglio personalizzato"));
  if (number("text1") == 0) return refuse(QStringLiteral("Non è stato inserito il numero di colonne"));
  if (number("text2") == 0) return refuse(QStringLiteral("Non è stato inserito il numero di righe"));
  if (isChecked("Option1"))
    PrintTypedLabels();
  else
    PrintNameLabels();
}

void ETIC::PrintTypedLabels() {
  // The same text, text7 times over: 12 gives twelve equal labels. It is wrapped in a lambda so
  // that printLabels() can run it after the printer dialog.
  printLabels([this] { return QStringList(number("text7"), typedLabelText(layout().lines)); });
}

void ETIC::PrintNameLabels() {
  printLabels([this] { return BuildNameLabels(); });
}

// Names come in list order, not in the order they were clicked. Two selected names with text7 at 3
// make six labels, three of the first and then three of the second.
QStringList ETIC::BuildNameLabels() const {
  QStringList entries;
  const auto* list = control<QListWidget>("List1");
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) entries << list->item(i)->text();
  return nameLabelTexts(entries, number("text7"));
}

// The printer comes first; the labels are made only once it is chosen.
void ETIC::printLabels(const std::function<QStringList()>& labelTexts) {
  QPrinter printer(QPrinter::HighResolution);
  prepareCurrentPrinter(printer);
  if (!showPrinterDialog(printer, this)) return;
  Hourglass busy;
  const QStringList texts = labelTexts();
  // No label, no sheet: an empty page is not sent to the printer.
  if (texts.isEmpty()) return;
  printReportOnChosenPrinter(*composeLabelDocument(layout(), texts, false), printer);
}

void ETIC::ShowLabelPreview() {
  const LabelLayout sheet = layout();
  // The preview asks for one sheet of labels: 3 columns by 8 rows give 24, each with the typed
  // lines; List1 and text7 play no part. Negative numbers are taken as 0, since a list cannot have
  // a negative length.
  const int cells = std::max(0, sheet.rows) * std::max(0, sheet.columns);
  auto* view = control<PreviewPageView>("VSPrinter1");
  view->setDocument(composeLabelDocument(sheet, QStringList(cells, typedLabelText(sheet.lines)), true));
  view->showPage(1);
}

void ETIC::SaveLabelLayout() {
  const QString typed = askFileName(
      {FileDialogRequest::Save, QStringLiteral("Salva"), QStringLiteral("*.eti"), QStringLiteral("eti")}, this);
  if (typed.isEmpty()) return;
  const TypedSave words{.saved = QStringLiteral("Il formato delle etichette è stato salvato nel file"),
                        .refused = QStringLiteral("Il file non è stato salvato."),
                        .failed = QStringLiteral("Il file non è stato salvato:"),
                        .title = QStringLiteral("Salva"),
                        .failedTitle = QStringLiteral("Errore")};
  saveAtTypedPath(typed, words,
                  [this](const QString& path, QString& error) { return writeLabelLayoutFile(path, layout(), error); });
}

void ETIC::LoadLabelLayout() {
  const QString path =
      askFileName({FileDialogRequest::Open, QStringLiteral("Apri"), QStringLiteral("*.eti"), QString()}, this);
  if (path.isEmpty()) return;
  // Reading starts from the layout on screen, so what the reader does not set keeps its present
  // value. The window changes only after a successful read; a failed one leaves it as it was, even
  // if the local copy was partly filled.
  LabelLayout sheet = layout();
  if (readLabelLayoutFile(path, sheet)) showLayout(sheet);
}

LabelLayout ETIC::layout() const {
  return labelLayoutOf(fields_.read(), font_, control<QComboBox>("Combo1")->currentIndex());
}

// The counterpart of layout(). font_ has to be set before showFont(), which draws from it. The
// label source, the list and text7 are not part of the layout and are not set here.
void ETIC::showLayout(const LabelLayout& sheet) {
  fields_.show(labelSheetEntryOf(sheet));
  font_ = sheet.font;
  showFont();
  control<QComboBox>("Combo1")->setCurrentIndex(sheet.alignment);
}

} // namespace zenfo
