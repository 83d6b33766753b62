// The labels window ETIC driven as the operator does: the source and paper rules, the checks of
// "&Stampa", prints of typed labels and of names through the printer seam (the composed cells
// read from the page model and the PDF), the preview tab, and layouts saved and opened through
// the file dialogs.
#include "reports/ui/ETIC.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QTabWidget>

#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/ui/forms/windows.h"
#include "common/ui/report/print_dialogs.h"
#include "common/ui/report/report_document.h"
#include "common/ui/report/report_printer.h"
#include "masterdata/accounts_file.h"
#include "reports/label_texts.h"
#include "reports/ui/report_windows.h"
#include "expected_files.h"
#include "masterdata/masterdata_fixture.h"
#include "support/report_test.h"
#include "support/data_seeding.h"

namespace zenfo::test {
namespace {

// Every cell of a document as "page row column text", the text's lines joined by " | ".
QString cellsText(const ReportDocument& document) {
  // Pages and cells are taken in the document's own order, so comparing this text checks the order
  // too. The cell's text is filled in last, so a percent sign followed by a digit in it is not
  // taken for a place marker.
  QString out;
  for (int p = 0; p < document.pageCount(); ++p)
    for (const ReportCell& cell : document.pages[p].cells)
      out += QStringLiteral("%1 %2 %3 %4\n")
                 .arg(p + 1)
                 .arg(cell.row)
                 .arg(cell.column)
                 .arg(QString(cell.text).replace(u'\r', QStringLiteral(" | ")));
  return out;
}

// One account to seed. The key stands apart because it is handed to the table beside the record;
// the type is "c" for a customer, "f" for a supplier and "ag" for an agent.
struct Party {
  const char* key;
  const char* name;
  const char* line2;
  const char* address;
  const char* postCode;
  const char* city;
  const char* province;
  const char* type;
};

// Seeds five accounts, opens ETIC by its menu command and leaves it in `w` for the test to
// operate. The printer dialog is answered by a handler that counts its calls, so a test can tell a
// print that was never started from one the operator cancelled.
class LabelsTest : public MasterdataTest {
 protected:
  void SetUp() override {
    MasterdataTest::SetUp();
    // Key order differs from name order among the customers (Bianchi, Albertini, Zeta by key), so
    // a list left unsorted would be noticed.
    const Party parties[] = {
        {"00060", "Bianchi Srl", "", "Via Po 1", "20100", "Milano", "MI", "c"},
        {"00061", "Verdi Spa", "", "Corso Italia 4", "10121", "Torino", "TO", "f"},
        {"00062", "Albertini & C.", "c/o Studio Neri", "Piazza Duomo 2", "", "Roma", "RM", "c"},
        {"00063", "Agente Gialli", "", "Via Mare 9", "16100", "Genova", "GE", "ag"},
        {"00064", "Zeta Snc", "", "Via Monte 3", "50100", "Firenze", "FI", "c"},
    };
    for (const Party& p : parties) {
      AccountRecord r;
      r.AccountName = p.name;
      r.NameLine2 = p.line2;
      r.Address = p.address;
      r.PostCode = p.postCode;
      r.City = p.city;
      r.Province = p.province;
      r.AccountType = p.type;
      ASSERT_EQ(chartTable().put(p.key, r, isam::InsertOnly), 0) << p.key;
    }
    // The command can open the window only once the report windows are registered, and the
    // accounts are already in the chart by then.
    registerReportWindows();
    ASSERT_TRUE(runWindowCommand("v3a"));
    processEvents();
    w = findWindow("ETIC");
    ASSERT_TRUE(w);
  }
  // The body of a destructor runs before the members are destroyed, so the windows close while the
  // printer dialog handler is still in place.
  ~LabelsTest() override { closeWindows(); }

  // Columns, rows and number are up to the test; the label itself is fixed at 70 by 36.
  void setUpSheet(const QString& columns, const QString& rows, const QString& number) {
    for (const auto& [field, value] : {std::pair{"text1", columns}, {"text2", rows}, {"text7", number},
                                        {"text3", QStringLiteral("70")}, {"text4", QStringLiteral("36")}})
      w->setText(field, value);
  }
  // The first text goes to testo1 and so on; fields beyond the list keep what they had.
  void typeLines(const QStringList& lines) {
    for (int i = 0; i < lines.size(); ++i) w->setText(QStringLiteral("testo%1").arg(i + 1), lines[i]);
  }
  QListWidget* names() const { return w->control<QListWidget>("List1"); }
  QTabWidget* tabs() const { return w->control<QTabWidget>("TabPro1"); }

  Form* w = nullptr;
  int printerDialogs = 0;
  // Read when the dialog is asked for, so a test may change the answer between two prints.
  bool confirmPrinter = true;
  // It uses the two members above through `this`; declared after them, it is also destroyed before
  // them.
  ScopedHandler<PrinterDialogHandler> printerDialog{setPrinterDialogHandler, [this](QPrinter&) {
                                                      ++printerDialogs;
                                                      return confirmPrinter;
                                                    }};
};

TEST_F(LabelsTest, OpensOnTypedLabelsInAFreshState) {
  EXPECT_EQ(w->windowTitle(), "Etichette");
  EXPECT_EQ(tabs()->tabText(0), "Etichette");
  EXPECT_EQ(tabs()->tabText(1), "Nominativi");
  EXPECT_EQ(tabs()->tabText(2), "Anteprima");
  // The tab of names is of use only with a source of names, and the window opens on typed labels.
  EXPECT_FALSE(tabs()->isTabEnabled(1));
  EXPECT_TRUE(w->isChecked("Option8"));
  EXPECT_FALSE(w->control("text25")->isEnabled());
  EXPECT_TRUE(w->isChecked("Option1"));
  EXPECT_TRUE(w->isChecked("Option6"));
  EXPECT_FALSE(w->control("Option7")->isEnabled());
  EXPECT_EQ(w->text("Label13"), "Numero totale:");
  EXPECT_EQ(w->text("Combo1"), "centrato a sinistra");
  EXPECT_EQ(w->control<QComboBox>("Combo1")->count(), 9);
  EXPECT_EQ(w->text("Label2"), "Courier New  10");
  EXPECT_EQ(w->text("Label39"), "ATTENZIONE: DEVE ESSERE IN PRIMO PIANO LA SCHEDA ANTEPRIMA");
}

TEST_F(LabelsTest, ANameSourceGreysTheLinesKeepsThemAndListsOnlyItsKind) {
  typeLines({"Riga uno", "Riga due"});
  // A number other than 1, so that the reset made by choosing a source of names can be seen.
  w->setText("text7", "5");
  click(*w, "Option2");
  EXPECT_EQ(w->text("text7"), "1");
  EXPECT_TRUE(w->isChecked("Option7"));
  EXPECT_FALSE(w->control("Option6")->isEnabled());
  EXPECT_EQ(w->text("Label13"), "Numero per nominativo:");
  // The lines are locked but not cleared, so going back to typed labels finds them as they were.
  EXPECT_TRUE(w->lineEdit("testo1")->isReadOnly());
  EXPECT_EQ(w->text("testo1"), "Riga uno");
  EXPECT_TRUE(tabs()->isTabEnabled(1));
  EXPECT_EQ(tabs()->tabText(1), "Clienti");

  // Name order, customers only (the agent never), every entry selected, the key last.
  ASSERT_EQ(names()->count(), 3);
  // Name and address are padded to 31 characters each, and 50 blanks part the city from the key at
  // the end.
  EXPECT_EQ(names()->item(0)->text(),
            QStringLiteral("Albertini & C.").leftJustified(31) + QStringLiteral("Piazza Duomo 2").leftJustified(31) +
                "Roma" + QString(50, u' ') + "00062");
  EXPECT_TRUE(names()->item(1)->text().startsWith("Bianchi Srl"));
  EXPECT_TRUE(names()->item(2)->text().startsWith("Zeta Snc"));
  EXPECT_EQ(names()->selectedItems().size(), 3);

  click(*w, "Option12");
  EXPECT_EQ(tabs()->tabText(1), "Fornitori");
  ASSERT_EQ(names()->count(), 1);
  EXPECT_TRUE(names()->item(0)->text().startsWith("Verdi Spa"));

  click(*w, "Option1");
  EXPECT_FALSE(w->lineEdit("testo1")->isReadOnly());
  EXPECT_FALSE(tabs()->isTabEnabled(1));
  // Going back to typed labels disables the tab but leaves its caption and list as the last source
  // made them.
  EXPECT_EQ(tabs()->tabText(1), "Fornitori");
  EXPECT_EQ(names()->count(), 1);
  EXPECT_TRUE(w->isChecked("Option6"));
}

TEST_F(LabelsTest, SelectionButtonWorksByItsCaption) {
  click(*w, "Option2");
  tabs()->setCurrentIndex(1);
  // Choosing the source selected every name, so the button starts out as the one that deselects;
  // each click does what the caption says and then turns it round.
  click(*w, "Command6");
  EXPECT_TRUE(names()->selectedItems().isEmpty());
  EXPECT_EQ(w->text("Command6"), "Seleziona tutto");
  click(*w, "Command6");
  EXPECT_EQ(names()->selectedItems().size(), 3);
  EXPECT_EQ(w->text("Command6"), "Deseleziona tutto");
}

TEST_F(LabelsTest, PaperOptionsAndTheCustomHeight) {
  click(*w, "Option11");
  EXPECT_TRUE(w->control("text25")->isEnabled());
  w->setText("text25", "150");
  // Leaving the custom paper sets its height back to 0, so the 150 does not linger behind a
  // disabled field.
  click(*w, "Option8");
  EXPECT_EQ(w->text("text25"), "0");
  EXPECT_FALSE(w->control("text25")->isEnabled());
}

TEST_F(LabelsTest, PrintChecksInOrderShowingOnlyTheFirstFailing) {
  struct Case {
    bool custom;
    const char* columns;
    const char* rows;
    const char* number;
    QStringList prompts;
  };
  // The cases follow the order of the checks: number of labels, custom height, columns, rows. A
  // number of 0 ends the print without a word even though everything else is wrong too, and the
  // second case names only the height although columns and rows are 0 as well. An empty field
  // counts like a 0.
  const Case cases[] = {
      {true, "0", "0", "0", {}},
      {true, "0", "0", "3", {"Non è stato inserita l'altezza del foglio personalizzato"}},
      {false, "0", "0", "3", {"Non è stato inserito il numero di colonne"}},
      {false, "2", "", "3", {"Non è stato inserito il numero di righe"}},
  };
  for (const Case& c : cases) {
    messages.clear();
    // Choosing Option11 opens the height at 0, which is what the second case needs.
    click(*w, c.custom ? "Option11" : "Option8");
    setUpSheet(c.columns, c.rows, c.number);
    click(*w, "Command4");
    EXPECT_EQ(messages.prompts(), c.prompts);
    EXPECT_EQ(messages.beeps(), int(c.prompts.size()));
    for (const ShownMessage& m : messages.shown()) EXPECT_EQ(m.style, 48);
  }
  // The checks come before the printer dialog, so none of these cases reaches it.
  EXPECT_EQ(printerDialogs, 0);
  EXPECT_FALSE(QFileInfo::exists(printerFile));
}

TEST_F(LabelsTest, TypedLabelsPrintOnTheChosenPrinter) {
  // Seven labels on a page of 3 x 2: six fill the first page and one goes on to a second.
  setUpSheet("3", "2", "7");
  typeLines({"Ditta Rossi", "Via Roma, 12", "", "20100 Milano"});
  // Cancelling the dialog must leave no file; the same click is then repeated with the dialog
  // confirmed.
  confirmPrinter = false;
  click(*w, "Command4");
  EXPECT_EQ(printerDialogs, 1);
  EXPECT_FALSE(QFileInfo::exists(printerFile));

  confirmPrinter = true;
  click(*w, "Command4");
  ASSERT_TRUE(lastReportDocument());
  const ReportDocument& document = *lastReportDocument();
  EXPECT_EQ(cellsText(document), expectedReport("typed_labels.txt"));
  for (const ReportCell& cell : document.pages[0].cells) {
    // Outlines belong to the preview; on paper they must not appear.
    EXPECT_FALSE(cell.framed);
    EXPECT_EQ(cell.alignment, Qt::AlignVCenter | Qt::AlignLeft);
  }
  // The page model shows what was composed; the text found in the PDF shows that it was drawn as
  // well.
  EXPECT_TRUE(pdfText(printerFile).contains("Via Roma, 12"));
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(LabelsTest, NameLabelsFollowTheSelectionAndPassOverAccountsGone) {
  click(*w, "Option2");
  // With a source of names the 2 is the number of labels for each name, not for the whole print.
  setUpSheet("3", "2", "2");
  ASSERT_EQ(chartTable().remove("00060"), 0);  // Bianchi Srl left the chart after the list was filled
  click(*w, "Command4");
  ASSERT_TRUE(lastReportDocument());
  EXPECT_EQ(cellsText(*lastReportDocument()), expectedReport("name_labels.txt"));
  EXPECT_TRUE(pdfText(printerFile).contains("Albertini & C."));
  // The ampersand of "Albertini & C." must reach the paper single, not doubled as in captions
  // where a lone one marks a shortcut.
  EXPECT_FALSE(pdfText(printerFile).contains("&&"));
}

TEST_F(LabelsTest, NoNameSelectedPrintsNothing) {
  click(*w, "Option2");
  setUpSheet("3", "2", "2");
  tabs()->setCurrentIndex(1);
  click(*w, "Command6");
  click(*w, "Command4");
  // The printer is asked for even so; it is only afterwards that there turns out to be nothing to
  // print.
  EXPECT_EQ(printerDialogs, 1);
  EXPECT_FALSE(QFileInfo::exists(printerFile));
  // The builder is also called directly, to show that the empty selection is what leaves the print
  // without labels.
  EXPECT_TRUE(static_cast<ETIC*>(w)->BuildNameLabels().isEmpty());
}

TEST_F(LabelsTest, PreviewShowsTheTypedTextInEveryOutlinedCellWhateverTheSource) {
  setUpSheet("2", "3", "1");
  typeLines({"Riga uno"});
  // A source of names is chosen after typing, yet the preview goes on showing the typed text.
  click(*w, "Option2");
  tabs()->setCurrentIndex(2);
  processEvents();
  EXPECT_EQ(printerDialogs, 0);
  ASSERT_TRUE(lastReportDocument());
  const ReportDocument& preview = *lastReportDocument();
  ASSERT_EQ(preview.pageCount(), 1);
  // All 2 x 3 cells are filled although the number of labels is 1: the preview shows the sheet,
  // not the print run.
  ASSERT_EQ(preview.pages[0].cells.size(), 6);
  for (const ReportCell& cell : preview.pages[0].cells) {
    // Five lines are joined by four separators, and the four empty ones are kept so that the text
    // stays at its height in the cell.
    EXPECT_EQ(cell.text, "Riga uno\r\r\r\r");
    EXPECT_TRUE(cell.framed);
  }
  EXPECT_FALSE(QFileInfo::exists(printerFile));
}

TEST_F(LabelsTest, SavingAndOpeningKeepTheLayoutButNotTheSourceNumberOrSelection) {
  const QString path = folders.dataFile("fogli.eti");
  // Saving and opening both pass through this handler and get the same path, so the file read is
  // the one just written.
  ScopedHandler<FileDialogHandler> dialogs{setFileDialogHandler, [&](const FileDialogRequest& request) {
                                             EXPECT_EQ(request.pattern, "*.eti");
                                             return path;
                                           }};
  ScopedHandler<FontDialogHandler> fonts{setFontDialogHandler, [](const QFont&) {
                                           QFont font(QStringLiteral("Arial"));
                                           font.setPointSizeF(12);
                                           font.setItalic(true);
                                           return std::optional<QFont>(font);
                                         }};
  // The custom paper comes first, since the height field is enabled only with it.
  click(*w, "Option11");
  w->setText("text25", "150");
  setUpSheet("3", "8", "4");
  w->setText("text3", "63,5");
  w->setText("text5", "7,5");
  w->setText("text6", "12");
  w->control<QComboBox>("Combo1")->setCurrentIndex(4);
  typeLines({"Via Roma, 12", "", "Ultima"});
  click(*w, "command1");
  EXPECT_EQ(w->text("Label2"), "Arial  12");
  click(*w, "Command2");
  ASSERT_TRUE(QFileInfo::exists(path));
  EXPECT_EQ(messages.shown(),
            (std::vector<ShownMessage>{{"Il formato delle etichette è stato salvato nel file " + path, 64, "Salva"}}));

  // The second line was saved empty and is left out; the rest are compared before and after.
  const QString saved[] = {"text25", "text1", "text2", "text3", "text4", "text5", "text6", "testo1", "testo3"};
  QStringList before;
  for (const QString& field : saved) before << w->text(field);
  // Paper, fields and alignment are all changed, so whatever comes back below can only have come
  // from the file.
  click(*w, "Option8");
  for (const QString& field : saved) w->setText(field, QString());
  w->control<QComboBox>("Combo1")->setCurrentIndex(0);
  click(*w, "Option2");  // source and number are the window's, not the file's
  w->setText("text7", "9");

  click(*w, "Command3");
  QStringList after;
  for (const QString& field : saved) after << w->text(field);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(w->isChecked("Option11"));
  EXPECT_EQ(w->text("Combo1"), "in basso e centrato");
  EXPECT_EQ(w->text("Label2"), "Arial  12");
  EXPECT_EQ(w->text("text7"), "9");
  EXPECT_TRUE(w->isChecked("Option2"));
  // Opening a layout must not refill or deselect the list: the three customers chosen above stay
  // selected.
  EXPECT_EQ(names()->selectedItems().size(), 3);
}

TEST_F(LabelsTest, CancelledDialogsDoNothingAndAFailedSaveIsSaid) {
  // Held by reference in the handler: while it is empty the file dialog counts as cancelled, and
  // setting a path later makes the same handler confirm it.
  QString answer;
  ScopedHandler<FileDialogHandler> dialogs{setFileDialogHandler, [&](const FileDialogRequest&) { return answer; }};
  ScopedHandler<FontDialogHandler> fonts{setFontDialogHandler, [](const QFont&) { return std::nullopt; }};
  w->setText("text1", "4");
  click(*w, "Command3");
  click(*w, "Command2");
  click(*w, "command1");
  EXPECT_EQ(w->text("text1"), "4");
  EXPECT_EQ(w->text("Label2"), "Courier New  10");
  EXPECT_TRUE(messages.shown().empty());

  // New files cannot be made under /proc, so the save fails whatever rights the test runs with.
  answer = QStringLiteral("/proc/fogli.eti");
  click(*w, "Command2");
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].style, 48);
  EXPECT_EQ(messages.shown()[0].title, "Errore");
  // The failure, then why and what to do.
  EXPECT_TRUE(messages.shown()[0].prompt.startsWith(
      "Il file non è stato salvato: /proc/fogli.eti\nImpossibile scrivere il file /proc/fogli.eti: "))
      << messages.shown()[0].prompt.toStdString();
  EXPECT_FALSE(QFileInfo::exists(answer));
}

TEST_F(LabelsTest, FieldsRefuseWhatTheyCannotHold) {
  struct Case {
    const char* field;
    QString typed;
    const char* kept;
  };
  // Characters a field cannot hold are dropped one by one and the typing goes on: "1a2" leaves 12,
  // and a whole-number field turns "1,5" into 15. Sizes take three digits before the comma and one
  // after it, and a second comma is ignored. A label's line stops at its greatest length, and
  // keeps the euro sign but not the smiling face.
  const Case cases[] = {
      {"text1", "1a2", "12"},       {"text7", "x7", "7"},          {"text25", "1,5", "15"},
      {"text3", "63,55", "63,5"},   {"text3", "1234", "123"},      {"text5", "7,5,", "7,5"},
      {"text6", "a1b", "1"},        {"testo1", QString(35, u'x'), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
      {"testo2", "Prezzo € ☺", "Prezzo € "},
  };
  // Without the custom paper text25 is disabled and could not be typed into.
  click(*w, "Option11");
  for (const Case& c : cases) {
    w->setText(c.field, QString());
    typeText(*w, c.field, c.typed);
    EXPECT_EQ(w->text(c.field), c.kept) << c.field;
  }
  w->setText("text3", "63");
  // The decimal key of the keypad must enter a comma, whatever character the key itself sends.
  pressKeypadDecimal(*w, "text3");
  typeText(*w, "text3", "5");
  EXPECT_EQ(w->text("text3"), "63,5");
}

TEST_F(LabelsTest, EditPopUpOnTheFieldsThatHaveAlwaysHadIt) {
  // This enables text25, so the missing menu checked below is not just the effect of a disabled
  // field.
  click(*w, "Option11");
  for (const char* field : {"testo1", "testo5", "text1", "text2", "text3", "text4", "text5", "text7"}) {
    rightClick(*w, field);
    EXPECT_TRUE(openPopup()) << field;
    // Closed before the next field, or a menu left open would make that check pass on its own.
    if (openPopup()) openPopup()->close();
  }
  for (const char* field : {"text6", "text25"}) {
    rightClick(*w, field);
    EXPECT_FALSE(openPopup()) << field;
  }
}

TEST(LabelTexts, AnAddressLabelKeepsEmptyFieldsAsTheyAre) {
  struct Case {
    const char* line2;
    const char* postCode;
    QString label;
  };
  // An empty second line disappears together with its separator, while an empty post code leaves
  // its blank in front of the city.
  const Case cases[] = {
      {"", "20100", "Bianchi Srl\rVia Po 1\r20100 Milano MI"},
      {"c/o Neri", "20100", "Bianchi Srl\rc/o Neri\rVia Po 1\r20100 Milano MI"},
      {"", "", "Bianchi Srl\rVia Po 1\r Milano MI"},
  };
  for (const Case& c : cases) {
    AccountRecord r;
    r.AccountName = "Bianchi Srl";
    r.NameLine2 = c.line2;
    r.Address = "Via Po 1";
    r.PostCode = c.postCode;
    r.City = "Milano";
    r.Province = "MI";
    EXPECT_EQ(nameLabelText(r), c.label);
  }
  // Typed labels, unlike addresses, keep every empty line: five lines always give four separators.
  EXPECT_EQ(typedLabelText({"a", "", "c", "", ""}), "a\r\rc\r\r");
}

} // namespace
} // namespace zenfo::test
