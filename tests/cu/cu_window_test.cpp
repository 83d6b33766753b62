// Both certification windows, one parameterised suite: what the window opens with, the entry
// rules of its fields, the payee list and its row commands.
#include "cu/cu_code_tables.h"
#include "cu_fixture.h"

#include "common/data_file_images.h"
#include "common/ui/forms/amount_field.h"
#include "isam/isam.h"
#include "common/ui/forms/windows.h"
#include "support/data_seeding.h"
#include "support/working_context.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace zenfo::test {
namespace {

// The suite opens a window with open(), drives it by focus, keys, clicks and direct setting of
// values, and reads back its controls, the payee rows and the recorded messages and beeps.
// Whatever differs between the editions comes from edition(), so one body serves both. Messages
// pile up until cleared, and the answer to a question is queued before the click that asks it.
// Payee fields are also cells of the list's rows: inserting or changing writes them there,
// choosing a row reads them back. This list omits Text704, whose empty state is its mask and not
// an empty string.
const QStringList kPayeeTexts = {"Text701", "Text702", "Text703", "Text705", "Text706", "Text709", "Text710",
                                 "Text711", "Text712", "Text713", "Text714", "Text715", "Text716", "Text717",
                                 "Text718", "Text719"};
// The gap at 806 is deliberate: that place is the list Combo806. Field 804 goes to column 23 of a
// payee row and 823 to column 42, so the column is the field's number less 781.
const QStringList kAmounts = {"Text804", "Text805", "Text807", "Text808", "Text809", "Text810", "Text811",
                              "Text812", "Text813", "Text814", "Text815", "Text816", "Text817", "Text818",
                              "Text819", "Text820", "Text821", "Text822", "Text823"};

QStringList itemsOf(CuWindow& w, const char* name) {
  QStringList items;
  auto* combo = w.control<QComboBox>(name);
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}
// Gives -1 when the list has entries but none is chosen, which differs from 0, the blank first
// entry.
int chosen(CuWindow& w, const char* name) { return w.control<QComboBox>(name)->currentIndex(); }

TEST_P(CuWindowTest, OpensOnTheEditionsTablesAndTheCompanysData) {
  CuWindow& w = open();
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(w.windowTitle(), edition().caption);
  auto* tabs = w.control<QTabWidget>("TabPro1");
  ASSERT_EQ(tabs->count(), 5);
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(tabs->tabText(4), "Guida");

  // The counts include the blank first entry, which is a single space in Combo700 and an empty
  // string elsewhere. Two lists open with nothing chosen, -1, rather than on that entry.
  const struct {
    const char* list;
    qsizetype count;
    QString first;
    QString last;
    int chosen;
  } lists[] = {
      {"Combo601", 16, "", "15 Commissario liquidatore di una pubblica amministrazione", 1},
      {"combo2", 3, "", "Comunicazione predisposta da chi effettua l'invio", -1},
      {"Combo700", 3, " ", "F", 0},
      {"Combo707", 28, "", "Z2", 0},
      {"Combo708", 4, "", "8", 0},
      {"Combo802", 4, "", edition().yearItems.last(), -1},
      {"Combo801", 28, "", "Z  titolo diverso dai precedenti", 1},
      {"Combo806", 4, "", "3", 0},
  };
  for (const auto& l : lists) {
    const QStringList items = itemsOf(w, l.list);
    EXPECT_EQ(items.size(), l.count) << l.list;
    EXPECT_EQ(items.value(0), l.first) << l.list;
    EXPECT_EQ(items.value(items.size() - 1), l.last) << l.list;
    EXPECT_EQ(chosen(w, l.list), l.chosen) << l.list;
    EXPECT_FALSE(w.control<QComboBox>(l.list)->isEditable()) << l.list;
  }
  EXPECT_EQ(itemsOf(w, "Combo802"), edition().yearItems);
  // One entry of the causale list is worded by edition, so it is compared apart from the shared
  // first and last entries.
  EXPECT_EQ(itemsOf(w, "Combo801")[24], edition().wCausaleEntry);
  EXPECT_EQ(w.has("Option3"), edition().hasModelChoice);
  EXPECT_EQ(w.has("Option4"), edition().hasModelChoice);
  if (edition().hasModelChoice) {
    EXPECT_TRUE(w.isChecked("Option3"));
    EXPECT_FALSE(w.isChecked("Option4"));
    EXPECT_TRUE(QDir(DataPath + "CU2016/Dati").exists());
  }
  // Only the first lines are compared, each cut at its own line end: the text control gives back
  // LF where the guide's text has CR LF.
  EXPECT_EQ(w.text("Text1ww").section(u'\n', 0, 0), cuGuideText(edition()).section(QStringLiteral("\r\n"), 0, 0));

  EXPECT_EQ(w.text("text1"), "01234567897");
  EXPECT_EQ(w.text("text3"), "ROSSI SRL");
  EXPECT_EQ(w.text("Text4"), QStringLiteral("Forlì"));
  EXPECT_FALSE(w.control("Label555")->isHidden());
  EXPECT_EQ(w.text("Label555"), DataPath + edition().folder + "/01234567897.cur");
  EXPECT_TRUE(w.isChecked("Option10"));
  EXPECT_FALSE(w.control("Text650")->isEnabled());
  EXPECT_TRUE(w.isChecked("Check999"));
  EXPECT_FALSE(w.isChecked("Check1xx"));
  // The payee's date has its mask from the start and so shows its blanks, while text9 is still
  // truly empty because it has not been entered yet.
  EXPECT_EQ(w.text("Text704"), "__/__/____");
  EXPECT_EQ(w.text("text9"), "");
  EXPECT_EQ(w.text("Text804"), "");  // amounts stay empty until typed
  EXPECT_TRUE(w.control("Command50")->isEnabled());
  EXPECT_TRUE(w.control("XXButton")->isEnabled());

  // Suppliers and agents in name order, each ending in its key.
  const QString gap(30, u' ');
  // The keys come out as 00063, 00061, 00062, which shows that the order is by name and not by
  // key.
  EXPECT_EQ(itemsOf(w, "Combo1"), (QStringList{"Agenzia Rossi" + gap + "00063", "Verdi Spa" + gap + "00061",
                                               "Viola Snc" + gap + "00062"}));
  auto* list = w.control<QTreeWidget>("XPLV1");
  EXPECT_EQ(list->columnCount(), 44);
  EXPECT_EQ(list->headerItem()->text(9), edition().domicileTitle1);
  EXPECT_EQ(list->headerItem()->text(12), edition().domicileTitle2);
  EXPECT_TRUE(list->isColumnHidden(7));
  EXPECT_FALSE(list->isColumnHidden(23));
  // With sorting off, a row's index stays the order of insertion, which the tests that choose a
  // row by number count on.
  EXPECT_FALSE(list->isSortingEnabled());
}

TEST_P(CuWindowTest, AnotherYearIsWarnedOnceAndTheWindowWorksAllTheSame) {
  // The program working in 2016, whose chart and counters hold what the fixture's year holds.
  for (const std::string_view prefix : {"pc", "pr"})
    createFileWithRecords(yearFile("2016", "AB", prefix), readValueRows(dataFileName(prefix)));
  // The year changes only after the records have been copied into the 2016 files; the two tables
  // are then opened again and must answer 0 before the window reads its suppliers from them.
  useYear(QStringLiteral("2016"));
  ASSERT_EQ(workingContext().open<AccountRecord>(), 0);
  ASSERT_EQ(workingContext().open<CounterRecord>(), 0);
  CuWindow& w = open();
  // The whole list of messages is compared, so a second warning would fail as surely as a missing
  // one.
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{edition().yearWarning, 48, "Attenzione"}}));
  EXPECT_EQ(itemsOf(w, "Combo802"), edition().yearItems);
  EXPECT_EQ(itemsOf(w, "Combo1").size(), 3);
}

TEST_P(CuWindowTest, AnEmptyChartGivesAnEmptySupplierListAndFoldersThatExistChangeNothing) {
  // These are the three accounts the supplier list is made of, so removing them leaves it with
  // nothing to show.
  for (const char* key : {"00061", "00062", "00063"}) {
    ASSERT_EQ(chartTable().remove(key), 0);
  }
  // Made before the window opens, so that opening meets a folder already there; the empty message
  // list below shows that this is no error.
  QDir().mkpath(DataPath + "CU2016/Dati");
  CuWindow& w = open();
  EXPECT_TRUE(itemsOf(w, "Combo1").isEmpty());
  EXPECT_TRUE(messages.shown().empty());
}

TEST_P(CuWindowTest, TheHiddenPanelsControlsCannotBeReachedYetHoldTheirValues) {
  CuWindow& w = open();
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(2);
  processEvents();
  EXPECT_FALSE(w.control("Picture3")->isVisibleTo(&w));
  for (const char* name : {"Combo707", "Text709", "Text715", "Check803", "Text810", "Text823"}) {
    EXPECT_FALSE(w.control(name)->isVisibleTo(&w)) << name;
    // A hidden control still has a position, so the click goes to the exact spot where it would
    // stand and must land on something else.
    const QPoint at = w.control(name)->mapTo(&w, w.control(name)->rect().center());
    EXPECT_NE(clickAt(w, at), QString::fromLatin1(name));
  }
  // Tab through every field of the window: never into the panel.
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  focusControl(w, "Text701");
  // Leaving a field moves the focus on to the next one. The limit of 60 ends the walk even when
  // the focus goes round in a circle, and an empty name ends it early.
  for (int i = 0; i < 60 && !focusedControl(w).isEmpty(); ++i) {
    leaveField(w, focusedControl(w));
    EXPECT_FALSE(w.control("Picture3")->isAncestorOf(QApplication::focusWidget()));
  }
  // Hidden does not mean inert: values set by code must stay, since choosing a row and inserting
  // one both go through these fields.
  w.setText("Text709", "CESENA");
  EXPECT_EQ(w.text("Text709"), "CESENA");
}

TEST_P(CuWindowTest, FiscalCodesOnlyWarnWhenLeft) {
  CuWindow& w = open();
  // A valid code, so that leaving this field adds no warning to those expected from the field
  // under test.
  w.setText("text1", "01234567897");  // the focus passes through it between the tabs
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  // The length is judged before the check character: 15 characters or 10 digits are "errato", a
  // full-length code with a wrong end is "non è corretto". For 0123456789 the check digit is 7
  // (sum 43, and 50 - 43 = 7), so an ending of 1 is refused. Eleven zeros satisfy that sum and are
  // still refused, while blanks and lower case pass.
  const struct {
    const char* field;
    const char* typed;
    std::vector<ShownMessage> shown;
    int beeps;
  } cases[] = {
      {"Text701", "RSSMRA80A01H501X", {{"Il codice fiscale non è corretto", 48, ""}}, 0},
      {"Text701", "RSSMRA80A01H501", {{"Il codice fiscale è errato", 48, ""}}, 0},
      {"Text701", "01234567891", {{"Il codice fiscale non è corretto", 64, ""}}, 1},
      {"Text602", "0123456789", {{"Il codice fiscale è errato", 48, ""}}, 0},
      {"Text602", "01234567897", {}, 0},
      {"Text701", "00000000000", {{"Il codice fiscale non è corretto", 64, ""}}, 1},
      {"Text701", "   ", {}, 0},
      {"Text701", "rssmra80a01h501u", {}, 0},
      {"Text701", "01234567897", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A field takes the focus only on the tab being shown, and Text602 is on the first tab while
    // Text701 is on the second.
    w.control<QTabWidget>("TabPro1")->setCurrentIndex(QString::fromLatin1(c.field) == u"Text701" ? 1 : 0);
    processEvents();
    // Cleared after the change of tab, because moving the focus may itself run another field's
    // check and leave a message.
    messages.clear();
    w.setText(c.field, QString::fromUtf8(c.typed));
    focusControl(w, c.field);
    leaveField(w, c.field);
    EXPECT_EQ(messages.shown(), c.shown);
    EXPECT_EQ(messages.beeps(), c.beeps);
    EXPECT_EQ(w.text(c.field), QString::fromUtf8(c.typed));  // kept as typed
    // The warning does not hold the user back: the focus moves on even from a refused code.
    EXPECT_NE(focusedControl(w), QString::fromLatin1(c.field));
  }
}

TEST_P(CuWindowTest, TheDestinationLabelFollowsTheAgentsCode) {
  CuWindow& w = open();
  const QString folder = DataPath + edition().folder + "/";
  // The file name is the code trimmed and in capitals, and a blank code hides the label. The label
  // does not depend on the code being valid: 01234567890 ends in the wrong check digit, which
  // should be 7, and still gets its path.
  const struct {
    const char* code;
    bool shown;
    QString path;
  } cases[] = {{"rssmra80a01h501u", true, folder + "RSSMRA80A01H501U.cur"},
               {"", false, {}},
               {"   ", false, {}},
               {" 01234567890 ", true, folder + "01234567890.cur"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    w.setText("text1", QString::fromLatin1(c.code));
    // The label is brought up to date when the field is left, so setting the text alone would not
    // be enough.
    focusControl(w, "text1");
    leaveField(w, "text1");
    EXPECT_EQ(!w.control("Label555")->isHidden(), c.shown);
    if (c.shown) {
      EXPECT_EQ(w.text("Label555"), c.path);
    }
  }
}

TEST_P(CuWindowTest, DatesAreCheckedWhenLeftAndKeepTheFocusWhenRefused) {
  CuWindow& w = open();
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  // Each refusal has its own cause: April has 30 days, February 2016 has 29, 2015 is no leap year,
  // 1899 is too early, and 1203 leaves the year unfilled. An empty date is accepted because the
  // field is optional.
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"31042014", false}, {"30022016", false}, {"29022015", false}, {"01011899", false},
               {"1203", false},     {"29022016", true},  {"31122099", true},  {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    messages.clear();
    w.setText("Text704", QString());
    focusControl(w, "Text704");
    // In a masked field typing starts at the cursor, so it has to stand on the first blank or the
    // digits would land in the wrong places.
    w.lineEdit("Text704")->setCursorPosition(0);
    typeText(w, "Text704", QString::fromLatin1(c.typed));
    // Taken before the field is left, to show that the check neither completes nor clears what was
    // typed, whether it accepts or refuses.
    const QString shown = w.text("Text704");
    leaveField(w, "Text704");
    if (c.accepted) {
      EXPECT_TRUE(messages.shown().empty());
      EXPECT_NE(focusedControl(w), "Text704");
    } else {
      EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"La data inserita non è valida", 48, "Errore"}}));
      EXPECT_EQ(focusedControl(w), "Text704");
    }
    EXPECT_EQ(w.text("Text704"), shown);
  }

  // "Data impegno" takes its mask as it is first entered.
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(0);
  // No mask until the first focus; once entered, the empty field reads as blanks and can still be
  // left freely.
  EXPECT_TRUE(w.lineEdit("text9")->inputMask().isEmpty());
  focusControl(w, "text9");
  EXPECT_EQ(w.text("text9"), "__/__/____");
  leaveField(w, "text9");
  EXPECT_NE(focusedControl(w), "text9");
}

TEST_P(CuWindowTest, DigitsOnlyFieldsAndTheKeypadComma) {
  CuWindow& w = open();
  for (const char* field : {"Text6", "Text9a", "Text8b", "Text602"}) {
    SCOPED_TRACE(field);
    messages.clear();
    w.setText(field, QString());
    // Of the six characters only 1 and 2 are kept. The letter, the space, the plus and the minus
    // each beep, and the keypad's decimal key makes the fifth beep. Backspace must still get
    // through the filter.
    typeText(w, field, "1a +-2");
    pressKeypadDecimal(w, field);
    EXPECT_EQ(w.text(field), "12");
    EXPECT_EQ(messages.beeps(), 5);
    pressKey(w, field, Qt::Key_Backspace, Qt::NoModifier, "\b");
    EXPECT_EQ(w.text(field), "1");
  }
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  // The keypad's decimal key enters a comma, so the text is 1234,5 until the field is left;
  // leaving it adds the thousands point and the second decimal, and puts the cursor at the start
  // with nothing selected.
  typeText(w, "Text804", "1234");
  pressKeypadDecimal(w, "Text804");
  typeText(w, "Text804", "5");
  leaveField(w, "Text804");
  EXPECT_EQ(w.text("Text804"), "1.234,50");
  EXPECT_EQ(w.lineEdit("Text804")->cursorPosition(), 0);
  EXPECT_FALSE(w.lineEdit("Text804")->hasSelectedText());
}

TEST_P(CuWindowTest, TheKindOfCommunicationGovernsTheProtocolFields) {
  CuWindow& w = open();
  // The colour is checked besides the enabled state, since the window paints the base of a
  // disabled protocol field itself.
  auto grey = [&](const char* field) {
    return w.lineEdit(field)->palette().color(QPalette::Base) == QColor(224, 224, 224);
  };
  click(w, "Option11");
  EXPECT_TRUE(w.control("Text650")->isEnabled());
  EXPECT_FALSE(grey("Text650"));
  typeText(w, "Text650", "123");
  typeText(w, "Text651", "4");
  // Going from Option11 to Option12 keeps the numbers, as both kinds use them; only Option10
  // empties and disables the fields.
  click(w, "Option12");
  EXPECT_EQ(w.text("Text650"), "123");
  EXPECT_EQ(w.text("Text651"), "4");
  click(w, "Option10");
  EXPECT_FALSE(w.control("Text650")->isEnabled());
  EXPECT_FALSE(w.control("Text651")->isEnabled());
  EXPECT_TRUE(grey("Text650") && grey("Text651"));
  EXPECT_EQ(w.text("Text650"), "");
  // Enabling the fields again must find them empty: the numbers were cleared, not merely hidden
  // while disabled.
  click(w, "Option11");
  EXPECT_TRUE(w.control("Text651")->isEnabled());
  EXPECT_EQ(w.text("Text651"), "");

  // No edit pop-up on the protocol fields; the others have it.
  rightClick(w, "Text650");
  // Option11 is still chosen, so the field is enabled and the missing pop-up cannot be put down to
  // a disabled control.
  EXPECT_EQ(openPopup(), nullptr);
  rightClick(w, "text3");
  ASSERT_NE(openPopup(), nullptr);
  openPopup()->close();
}

TEST_P(CuWindowTest, APayeeFieldRefusesWhatTheTelematicFileCannotHold) {
  CuWindow& w = open();
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  typeText(w, "Text702", QStringLiteral("Łódź"));
  EXPECT_EQ(w.text("Text702"), QStringLiteral("ód"));  // "ó" is in the code page, "Ł" and "ź" are not
  EXPECT_EQ(messages.beeps(), 2);
  // Pasting goes through the same filter as typing. The beeps are not cleared in between, so the
  // refused letter brings the count from 2 to 3.
  QApplication::clipboard()->setText(QStringLiteral("Ğ"));
  rightClick(w, "Text702");
  choosePopupItem("Incolla");
  EXPECT_EQ(w.text("Text702"), QStringLiteral("ód"));
  EXPECT_EQ(messages.beeps(), 3);
}

// ---- The payee list ----------------------------------------------------------------------

TEST_P(CuWindowTest, InserisciRefusesInOrderAndAddsNothing) {
  CuWindow& w = open();
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  // The window opens with entry 1 chosen; entry 0 is the blank one and counts as no causale.
  w.control<QComboBox>("Combo801")->setCurrentIndex(0);
  focusControl(w, "Text703");
  // The checks run in the order code, surname, causale and stop at the first that fails: the first
  // case lacks all three and still gets one message, about the code.
  const struct {
    const char* code;
    const char* surname;
    int causale;
    const char* message;
  } cases[] = {{"", "", 0, "Non è stata inserito il codice fiscale"},
               {"", "ROSSI", 1, "Non è stata inserito il codice fiscale"},
               {"X", "", 1, "Non è stato inserito il cognome"},
               {"X", "ROSSI", 0, "Non è stata inserita la causale"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    messages.clear();
    typePayee(w, c.code, c.surname);
    // Set after the payee is typed, so that the case's own choice is the one in force when the
    // button is pressed.
    w.control<QComboBox>("Combo801")->setCurrentIndex(c.causale);
    w.control<QPushButton>("command3")->click();
    processEvents();
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{QString::fromUtf8(c.message), 48, ""}}));
    EXPECT_EQ(w.payeeRowCount(), 0);
    EXPECT_EQ(w.text("Text702"), QString::fromLatin1(c.surname));
  }
}

TEST_P(CuWindowTest, InserisciAddsARowAndClearsByTheKeepBox) {
  CuWindow& w = open();
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  // The same payee is entered twice, first with the keep box off and then on. Only the personal
  // data follow the box; the causale, the year, the mark and the amounts go back to their starting
  // state both times.
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    w.setChecked("Check1xx", keep);
    typePayee(w, "rssmra80a01h501u", " rossi ", "mario");
    w.setText("Combo700", "M");
    w.setText("Text704", "01/01/1980");
    w.setText("Text709", "Cesena");
    w.setText("Combo802", edition().yearItems[1]);
    w.setChecked("Check803", true);
    w.setText("Text804", "1.000,00");
    w.setText("Text823", "5");
    click(w, "command3");
    const int row = w.payeeRowCount() - 1;
    // The row holds a cleaned form of what was typed: trimmed, in capitals, amounts without the
    // thousands point and with two decimals, so 1.000,00 becomes 1000,00 and 5 becomes 5,00. The
    // causale keeps just its two-character code, here A and a space.
    EXPECT_EQ(cell(w, row, 0), "RSSMRA80A01H501U");
    EXPECT_EQ(cell(w, row, 1), "ROSSI");
    EXPECT_EQ(cell(w, row, 4), "01/01/1980");
    EXPECT_EQ(cell(w, row, 9), "CESENA");
    EXPECT_EQ(cell(w, row, 20), "A ");
    EXPECT_EQ(cell(w, row, 22), "X");
    EXPECT_EQ(cell(w, row, 23), "1000,00");
    EXPECT_EQ(cell(w, row, 42), "5,00");
    EXPECT_EQ(w.control<QTreeWidget>("XPLV1")->topLevelItem(row)->textAlignment(22) & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);

    // A kept field shows the text as it was typed, blanks included, and not the cleaned form
    // stored in the row.
    EXPECT_EQ(w.text("Text702"), keep ? " rossi " : "");
    EXPECT_EQ(w.text("Text709"), keep ? "Cesena" : "");
    EXPECT_EQ(w.text("Text704"), keep ? "01/01/1980" : "__/__/____");
    EXPECT_EQ(w.text("Combo700"), "M");
    EXPECT_EQ(chosen(w, "Combo801"), 1);
    EXPECT_EQ(chosen(w, "Combo802"), 0);
    EXPECT_FALSE(w.isChecked("Check803"));
    for (const QString& amount : kAmounts) EXPECT_EQ(w.text(amount), "") << amount.toStdString();
    // With the data kept, the focus goes to the causale, ready for another entry for the same
    // payee; otherwise it returns to the fiscal code.
    EXPECT_EQ(focusedControl(w), keep ? "Combo801" : "Text701");
  }
  // Two identical rows are both kept.
  EXPECT_EQ(w.payeeRows()[0], w.payeeRows()[1]);
}

// A payee amount typed as the field cannot read it adds no row: it would be written to the
// telematic file as 0, an empty field.
TEST_P(CuWindowTest, InserisciAddsNoRowWithAFigureTheFieldCannotRead) {
  CuWindow& w = open();
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  typePayee(w, "rssmra80a01h501u", "rossi", "mario");
  w.control<QComboBox>("Combo801")->setCurrentIndex(1);
  typeText(w, "Text804", "1.234.56");
  messages.clear();
  click(w, "command3");
  // QPushButton::click() fires the button without a mouse press or a change of focus. The refusal
  // must therefore come from the insertion itself and not from the check made when the field is
  // left.
  w.control<QPushButton>("command3")->click();  // however the button is pressed
  processEvents();
  EXPECT_EQ(w.payeeRowCount(), 0);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_GT(messages.beeps(), 0);
  // The user is taken back to the figure at fault, and its text is left as typed so that it can be
  // corrected.
  EXPECT_EQ(focusedControl(w), "Text804");
  EXPECT_EQ(w.text("Text804"), "1.234.56");
}

TEST_P(CuWindowTest, VariaDatiRewritesTheChosenRowInPlace) {
  CuWindow& w = open();
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  for (const char* name : {"UNO", "DUE", "TRE"}) {
    typePayee(w, "X", name);
    w.setText("Text704", "01/01/1980");
    w.setChecked("Check803", true);
    click(w, "command3");
  }
  const std::vector<CuPayeeRow> before = w.payeeRows();

  // "NO": nothing; no row chosen: nothing after the question.
  chooseRow(w, 1);
  w.setText("Text702", "NUOVO");
  // No answer is queued here, so the question gets the default one, which is "NO".
  click(w, "Command4");
  EXPECT_EQ(w.payeeRows(), before);
  EXPECT_EQ(messages.shown().back(), (ShownMessage{"Variare i dati della riga selezionata? ", 292, "Attenzione"}));
  w.control<QTreeWidget>("XPLV1")->clearSelection();
  // An answer of 6 stands for "SI" and 7 for "NO". The question comes even with no row chosen; the
  // window then changes nothing and keeps the typed fields.
  messages.answerNext(6);
  click(w, "Command4");
  EXPECT_EQ(w.payeeRows(), before);
  EXPECT_EQ(w.text("Text702"), "NUOVO");

  // A refusal after "SI" keeps the row.
  chooseRow(w, 1);
  // Choosing a row fills the fields from it, so the surname can only be emptied afterwards.
  w.setText("Text702", "");
  messages.answerNext(6);
  click(w, "Command4");
  EXPECT_EQ(messages.prompts().back(), "Non è stato inserito il cognome");
  EXPECT_EQ(w.payeeRows(), before);

  // The date and the mark of the old row do not survive empty fields; the place stays.
  w.setText("Text702", "NUOVO");
  // The row is still chosen after the refusal. It was inserted with a date and a mark, so empty
  // cells below prove that the whole row is rewritten and not just the fields that hold something.
  w.setText("Text704", "");
  w.setChecked("Check803", false);
  messages.answerNext(6);
  click(w, "Command4");
  const std::vector<CuPayeeRow> after = w.payeeRows();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_EQ(after[1].cell(1), "NUOVO");
  EXPECT_EQ(after[1].cell(4), "");
  EXPECT_EQ(after[1].cell(22), "");
  // A successful change lets go of the row, so pressing the button again cannot rewrite it by
  // accident.
  EXPECT_TRUE(w.control<QTreeWidget>("XPLV1")->selectedItems().isEmpty());
  EXPECT_EQ(w.text("Text702"), "");
}

TEST_P(CuWindowTest, EliminaRigaRemovesTheChosenRowAndClearsTheFields) {
  CuWindow& w = open();
  w.control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  for (const char* name : {"UNO", "DUE", "TRE"}) {
    typePayee(w, "X", name);
    click(w, "command3");
  }
  // Turned on to show that the keep box governs insertion only: removing a row empties the
  // personal data all the same.
  w.setChecked("Check1xx", true);
  chooseRow(w, 1);
  w.setText("Combo700", "F");
  focusControl(w, "Text705");
  // Refused first, so the same row is still chosen when the second press is answered with 6.
  messages.answerNext(7);
  // Pressed by code and not by the mouse, so that the focus stays in Text705 and the last check
  // can show that the removal does not move it.
  w.control<QPushButton>("Command5")->click();
  processEvents();
  EXPECT_EQ(w.payeeRowCount(), 3);
  messages.answerNext(6);
  w.control<QPushButton>("Command5")->click();
  processEvents();
  ASSERT_EQ(w.payeeRowCount(), 2);
  EXPECT_EQ(cell(w, 0, 1), "UNO");
  EXPECT_EQ(cell(w, 1, 1), "TRE");
  for (const QString& field : kPayeeTexts) EXPECT_EQ(w.text(field), "") << field.toStdString();
  EXPECT_EQ(w.text("Combo700"), "F");
  EXPECT_EQ(chosen(w, "Combo801"), 1);
  EXPECT_EQ(focusedControl(w), "Text705");
}

TEST_P(CuWindowTest, ChoosingARowFillsEveryPayeeFieldAndNothingElse) {
  CuWindow& w = open();
  CuPayeeRow row;
  // Each cell holds its own column number, so a field filled from the wrong column shows at once.
  // Lists, the date and the mark then get values they can really take.
  for (int c = 0; c < CuPayeeRow::kColumns; ++c) row.cell(c) = QStringLiteral("V%1").arg(c);
  row.cell(3) = "F";
  row.cell(4) = "12/03/1970";
  row.cell(7) = "T1";
  row.cell(8) = "3";
  row.cell(20) = "L1";
  row.cell(21) = edition().yearItems[2];
  row.cell(22) = "X";
  row.cell(25) = "2";
  // Amounts follow the same idea: column 39 holds 39,25 and must appear in Text820. Column 25 is
  // left out because it belongs to Combo806.
  for (int c = 23; c <= 42; ++c)
    if (c != 25) row.cell(c) = QStringLiteral("%1,25").arg(c);
  w.appendPayeeRows({CuPayeeRow{}, row});
  w.setText("text3", "AGENTE");
  w.setChecked("Check1xx", true);
  focusControl(w, "text3");

  // Choosing the same row again must give the same fields, with no change to the agent's data, the
  // keep box or the focus.
  for (int twice = 0; twice < 2; ++twice) {
    chooseRow(w, 1);
    EXPECT_EQ(w.text("Text701"), "V0");
    EXPECT_EQ(w.text("Combo700"), "F");
    EXPECT_EQ(w.text("Text704"), "12/03/1970");
    EXPECT_EQ(w.text("Combo707"), "T1");
    EXPECT_EQ(w.text("Combo708"), "3");
    EXPECT_EQ(w.text("Text709"), "V9");
    EXPECT_EQ(w.text("Text715"), "V15");
    EXPECT_EQ(w.text("Text719"), "V19");
    // The row stores only the code; the window has to find the list entry that begins with it.
    EXPECT_TRUE(w.text("Combo801").startsWith("L1 "));
    EXPECT_EQ(w.text("Combo802"), edition().yearItems[2]);
    EXPECT_TRUE(w.isChecked("Check803"));
    EXPECT_EQ(w.text("Combo806"), "2");
    EXPECT_EQ(w.text("Text804"), "23,25");
    EXPECT_EQ(w.text("Text820"), "39,25");
    EXPECT_EQ(w.text("Text823"), "42,25");
    EXPECT_EQ(w.text("text3"), "AGENTE");
    EXPECT_TRUE(w.isChecked("Check1xx"));
    EXPECT_EQ(focusedControl(w), "text3");
    EXPECT_TRUE(messages.shown().empty());
  }
  // The empty row: the lists on their first entries, the amounts blank.
  chooseRow(w, 0);
  // Empty cells overwrite what the previous row left in the fields; were they skipped, the next
  // change would mix two payees.
  EXPECT_EQ(w.text("Combo700"), " ");
  EXPECT_EQ(chosen(w, "Combo801"), 0);
  EXPECT_EQ(w.text("Text704"), "__/__/____");
  EXPECT_EQ(w.text("Text804"), "");
  EXPECT_FALSE(w.isChecked("Check803"));
}

TEST_P(CuWindowTest, TheLongListsShowTheirChoiceAsTip) {
  CuWindow& w = open();
  // Entries are chosen by code, so the tip must follow any change of the choice and not only one
  // made with the mouse.
  w.control<QComboBox>("Combo801")->setCurrentIndex(9);
  processEvents();
  EXPECT_EQ(w.control("Combo801")->toolTip(), itemsOf(w, "Combo801")[9]);
  w.control<QComboBox>("Combo601")->setCurrentIndex(4);
  processEvents();
  EXPECT_EQ(w.control("Combo601")->toolTip(), itemsOf(w, "Combo601")[4]);
}

// Each TEST_P above runs once per edition listed here, with editionName making the suffix that
// tells the two runs apart. An edition not listed is not tested at all.
INSTANTIATE_TEST_SUITE_P(BothEditions, CuWindowTest, ::testing::Values(CuEditionId::Cu2015, CuEditionId::Cu2016),
                         editionName);

} // namespace
} // namespace zenfo::test
