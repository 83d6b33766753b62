// The reminder letter: its due-date lines, which due dates a customer is reminded of, and the
// letter composed line by line.
#include "common/data_file_images.h"
#include "duedates/reminder_letters.h"
#include "duedates/ui/SOLL.h"

#include "common/data_file_access.h"
#include "common/records/file_table.h"
#include "common/records/table.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/report_printer.h"
#include "due_date_window_fixture.h"
#include "support/progress_script.h"
#include "support/data_seeding.h"

#include <QMenu>

namespace zenfo::test {
namespace {

// A shorthand over dueDateOf() with the party moved to the end, since most letters here go to
// customer 00050. The payment date comes before it, so a due date of another party has to give ""
// to stay open.
DueDateRecord due(const char* number, double amount, const char* dueDate, const char* paid = "",
                  const char* party = "00050") {
  return dueDateOf(number, party, amount, dueDate, paid);
}

// The number is cut from the left, "1234567" giving "34567", then loses its leading zeros and is
// set to the right in ten columns: "00012" becomes eight blanks and "12".
TEST(ReminderDueLines, TakeTheLastFiveCharactersOfTheNumber) {
  const struct {
    DueDateRecord record;
    const char* line;
  } cases[] = {
      {due("00012", 1234.5, "20160228"), "        12   15/01/2016      1.234,50   28/02/2016"},
      {due("20015", -50, "20160228"), "     20015   15/01/2016        -50,00   28/02/2016"},
      {due("1234567", 1, "20160228"), "     34567   15/01/2016          1,00   28/02/2016"},
      // An undated due date: its column blank, the line as wide as any other.
      {due("00012", 1, ""), "        12   15/01/2016          1,00             "},
  };
  for (const auto& c : cases) EXPECT_EQ(reminderDueLine(c.record), c.line);
  EXPECT_EQ(ReminderLetterRule(), QString(3, u' ') + QString(50, QChar(0x00AF)));
}

TEST(ReminderDueDates, TakeOpenDueDatesUpToTheCutOffDayAndUndatedOnes) {
  // Starts with no lines and a zero total. takeReminderDueDate() adds a due date to it or leaves
  // it as it was, so one object collects the whole run.
  ReminderDueDates gathered;
  // A payment date of blanks is none: that due date is open. A due date empty or of blanks is
  // undated and owed now, whatever the cut-off; a paid one is not.
  for (const DueDateRecord& r : {due("00001", 10, "20160229"), due("00002", 20, "20160301"),
                                 due("00003", 30, "20160101", "20160110"), due("00004", -5, "20160201"),
                                 due("00005", 7, "20160105", "        "), due("00006", 100, ""),
                                 due("00007", 1000, "        "), due("00008", 50, "", "20160110")})
    takeReminderDueDate(gathered, r, "20160229");
  // Taken are 10, -5, 7, 100 and 1000, which make 1112, the credit note lowering the total. Left
  // out are the 20 due after the cut-off and the 30 and 50 that were paid, the latter although it
  // has no due date.
  EXPECT_EQ(gathered.count, 5);
  EXPECT_EQ(gathered.total, Currency::fromDouble(1112));
  EXPECT_EQ(gathered.lines.size(), 5);
}

class ReminderLetterTest : public DueDateWindowTest {
protected:
  // The keys start again from 00000001 at each call, so a test hands over all its due dates in one
  // list. The party is in the record itself, which lets one list mix several customers.
  static void put(const std::vector<DueDateRecord>& records) {
    SeedRows rows;
    int key = 0;
    for (const DueDateRecord& r : records)
      rows.emplace_back(QStringLiteral("%1").arg(++key, 8, 10, QLatin1Char('0')).toStdString(),
                        r.toRecord(DueBook::Customers));
    putValueRows("sd", rows);
  }

  // The due file must be open while the due dates are gathered. The result is taken out of the
  // optional before the file is closed; value() throws if there is none, which fails the test.
  static ReminderDueDates gathered(const char* party, const char* cutOff) {
    OpenCustomerDueFile();
    ReminderDueDates result = gatherReminderDueDates(party, cutOff).value();
    CloseCustomerDueFile();
    return result;
  }
};

// The letter has a limit of 200 lines, but the count and the total go on past it, so what the
// customer is asked for stays complete.
TEST_F(ReminderLetterTest, ListsTwoHundredLinesAndTotalsThemAll) {
  std::vector<DueDateRecord> records;
  // Spreads the due dates over days that exist in every month, 28 to a month: i = 0 gives 0101, i
  // = 27 gives 0128, i = 28 gives 0201 and the last, i = 204, gives 0809. All of them fall before
  // the first cut-off.
  for (int i = 0; i < 205; ++i)
    records.push_back(due("00001", 1, QStringLiteral("2016%1").arg(101 + i % 28 + (i / 28) * 100, 4, 10, QLatin1Char('0')).toLatin1().constData()));
  records.push_back(due("00009", 100, "20160101", "", "00051"));  // another party
  put(records);
  const ReminderDueDates all = gathered("00050", "20161231");
  EXPECT_EQ(all.count, 205);
  EXPECT_EQ(all.lines.size(), 200);
  EXPECT_EQ(all.total, Currency::fromDouble(205));
  EXPECT_TRUE(all.lines.front().endsWith("01/01/2016"));  // by due date
  // Of the 205 just one is due on 01/01/2016. The other party's 100 is due that day too and must
  // not be counted.
  EXPECT_EQ(gathered("00050", "20160101").count, 1);       // the cut-off day included
  EXPECT_EQ(gathered("00052", "20161231").count, 0);
}

// Adds what a whole run needs: the parameter record where the letter's text is kept, two customers
// and a supplier, and a run that a test completes with a customer's name or the general choice.
class ReminderRunTest : public ReminderLetterTest {
protected:
  void SetUp() override {
    ReminderLetterTest::SetUp();
    setPrinterOutputFileForTests(folders.dataFile(QStringLiteral("stampante.pdf")));
    // Record "1" with a parameter of its own, which storing the letter must keep.
    createFileWithRecords("param", {});
    // The record goes into the file and not into the parameters in memory. The tests can so tell
    // whether a store read the file again or wrote back what was in memory.
    OpenParamFile();
    ParamRecord param;
    param.ReminderLetterLines[2] = "riga del file";
    param.MailClient = 2;
    ASSERT_EQ(workingContext().table<ParamRecord>().put(SingleRecordKey, param, isam::InsertOnly), 0);
    CloseParamFile();
    party("00050", "ROSSI & FIGLI", "c");
    party("00052", "ALFA SRL", "c");
    party("00051", "BIANCHI SPA", "f");
    run.cutOffDate = "29/02/2016";
    run.text.skipLines = 3;
    // The run counts the twelve text lines from 0 and the stored record from 1, so lines[0] is
    // kept as ReminderLetterLines[1] and lines[11] as ReminderLetterLines[12]. The lines between
    // stay empty.
    run.text.lines[0] = "Gentile cliente,";
    run.text.lines[11] = "Distinti saluti";
  }

  static std::pair<int, QString> stored() {
    OpenParamFile();
    const Read<ParamRecord> param = workingContext().table<ParamRecord>().find(SingleRecordKey);
    CloseParamFile();
    return {param.record().ReminderSkipLines, param.record().ReminderLetterLines[1] + "|" + param.record().ReminderLetterLines[2] +
                                                "|" + param.record().ReminderLetterLines[12]};
  }

  ReminderRun run;
};

TEST_F(ReminderRunTest, ASingleCustomerGetsALetterAndTheLinesAreStored) {
  // One due date on the cut-off day, one the day after and one already paid: just the first
  // belongs in the letter.
  put({due("00001", 10, "20160229"), due("00002", 20, "20160301"), due("00003", 5, "20160101", "20160105")});
  run.customerName = "ROSSI & FIGLI";
  EXPECT_EQ(printEachReminderLetter(run), ReminderRunResult::Printed);
  // Only the open due date of the cut-off day: its line and the rule close the letter, no total.
  const QStringList printed = lastReportDocument()->pageLineTexts().front();
  // The letter's lines carry a margin of ten blanks, which reminderDueLine() and the rule do not
  // contain themselves.
  EXPECT_EQ(printed.mid(printed.size() - 2),
            (QStringList{QString(10, u' ') + reminderDueLine(due("00001", 10, "20160229")),
                         QString(10, u' ') + ReminderLetterRule()}));
  // The empty second line of the run has replaced "riga del file": the text is stored as a whole,
  // empty lines included.
  EXPECT_EQ(stored(), (std::pair<int, QString>{3, "Gentile cliente,||Distinti saluti"}));
  EXPECT_EQ(ParamReadRecord.ReminderLetterLines[1], "Gentile cliente,");
  EXPECT_EQ(ParamReadRecord.MailClient, 2);  // read again under the lock, not taken from memory
}

// The name is checked before the text is stored, so a refused run leaves both the file and the
// last document as they were. A supplier's name is refused like one that does not exist.
TEST_F(ReminderRunTest, AnEmptyOrForeignNameStoresNothing) {
  const auto before = lastReportDocument();
  const struct {
    const char* name;
    ReminderRunResult result;
  } cases[] = {{"", ReminderRunResult::NoName}, {"BIANCHI SPA", ReminderRunResult::NotACustomer},
               {"NESSUNO", ReminderRunResult::NotACustomer}};
  for (const auto& c : cases) {
    run.customerName = c.name;
    EXPECT_EQ(printEachReminderLetter(run), c.result) << c.name;
  }
  EXPECT_EQ(lastReportDocument(), before);
  EXPECT_EQ(stored().second, "|riga del file|");
}

// With the general choice the text is stored even when no customer has anything to be reminded of,
// unlike a run refused for its name.
TEST_F(ReminderRunTest, GeneraleSkipsCustomersWithNothingToRemindButStoresTheLines) {
  run.general = true;
  EXPECT_EQ(printEachReminderLetter(run), ReminderRunResult::NothingToRemind);
  EXPECT_EQ(stored(), (std::pair<int, QString>{3, "Gentile cliente,||Distinti saluti"}));
  // In name order ALFA SRL has nothing; ROSSI & FIGLI's letter is the last document.
  put({due("00001", 10, "20160229")});
  EXPECT_EQ(printEachReminderLetter(run), ReminderRunResult::Printed);
  EXPECT_TRUE(lastReportDocument()->pageLineTexts().front().contains(QString(50, u' ') + "ROSSI & FIGLI"));
}

TEST_F(ReminderRunTest, TheWindowStoresItsLinesAndShowsThemWhenOpenedAgain) {
  Form* w = openWindow(SOLL::WindowName, [] { return new SOLL; }, OpenMode::Child);
  EXPECT_TRUE(w->isChecked("Option1"));
  EXPECT_EQ(w->text("Text2"), TodayText);
  typeText(*w, "Testo(1)", "Gentile cliente,");
  click(*w, "command1");  // no name: a beep, nothing stored
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(stored().second, "|riga del file|");
  // The general choice needs no customer, so the name field is disabled and the same button now
  // goes on to the store.
  click(*w, "Option2");
  EXPECT_FALSE(w->control("text1")->isEnabled());
  click(*w, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Non ci sono scadenze."});
  // The window's own lines go into the file, so its empty second line takes the place of "riga del
  // file".
  EXPECT_EQ(stored().second, "Gentile cliente,||");
  // The window is unloaded first, so that the next one is built anew and has to fetch its text
  // from the stored parameters.
  w->unload();
  Form* again = openWindow(SOLL::WindowName, [] { return new SOLL; }, OpenMode::Child);
  EXPECT_EQ(again->text("Testo(1)"), "Gentile cliente,");
}

TEST_F(ReminderRunTest, GeneraleWithThePreviewShowsEachLetterInTurn) {
  put({due("00001", 10, "20160229"), due("00002", 20, "20160220", "", "00052")});
  QStringList addressed;
  // One expected preview for each letter. They open one after the other inside the single click on
  // command1, so both have to be registered before it.
  for (int i = 0; i < 2; ++i)
    modals.expect("ANTEP", [&](Form& preview) {
      const QStringList lines = lastReportDocument()->pageLineTexts().front();
      // The addressee is the line after "Spett.", which is found by its text because the number of
      // lines above it depends on the letter's settings.
      addressed << lines.value(lines.indexOf(QString(50, u' ') + "Spett.") + 1).trimmed();
      click(preview, "command3");
    });
  Form* w = openWindow(SOLL::WindowName, [] { return new SOLL; }, OpenMode::Child);
  click(*w, "Option2");
  click(*w, "Check1");
  click(*w, "command1");
  // The order is by name and not by key: ALFA SRL has the higher key, 00052, and comes first.
  EXPECT_EQ(addressed, (QStringList{"ALFA SRL", "ROSSI & FIGLI"}));
  EXPECT_TRUE(messages.prompts().isEmpty());
}

TEST_F(ReminderRunTest, GeneraleWritesTheLettersAsAReaderOrdersNames) {
  // Both names would go wrong in a plain comparison of character codes, where small letters follow
  // all the capitals and "È" follows both. A reader expects "alba" before "ALFA" and "Èlite" among
  // the E's.
  party("00053", "alba snc", "c");
  party("00054", "Èlite Srl", "c");
  put({due("00001", 10, "20160229"), due("00002", 20, "20160220", "", "00052"), due("00003", 5, "20160220", "", "00053"),
       due("00004", 5, "20160220", "", "00054")});
  run.general = true;
  QStringList addressed;
  // runReminderLetters() hands each letter to the callback and leaves the due file to its caller,
  // while printEachReminderLetter() is called in the other tests without opening it.
  OpenCustomerDueFile();
  const ReminderRunResult result = runReminderLetters(run, [&](const ReportLines& letter) {
    const QStringList lines = letter.lineTexts();
    addressed << lines.value(lines.indexOf(QString(50, u' ') + "Spett.") + 1).trimmed();
  });
  CloseCustomerDueFile();
  EXPECT_EQ(result, ReminderRunResult::Printed);
  EXPECT_EQ(addressed, (QStringList{"alba snc", "ALFA SRL", QString::fromUtf8("Èlite Srl"), "ROSSI & FIGLI"}));
}

TEST_F(ReminderRunTest, CancellingGeneraleKeepsTheLettersAlreadyPrinted) {
  put({due("00001", 10, "20160229"), due("00002", 20, "20160220", "", "00052")});
  run.general = true;
  const int jobs = printJobsForTests();
  {
    ProgressScript progress(2);  // "&Annulla" as the second customer comes up
    EXPECT_EQ(printEachReminderLetter(run), ReminderRunResult::Cancelled);
    // One progress dialog serves the whole run, not one for each letter.
    EXPECT_EQ(progress.dialogs(), 1);
  }
  // The customers are taken by name, so ALFA SRL's letter was already with the printer when the
  // run stopped. It stays printed, and the text is stored although the run did not finish.
  EXPECT_EQ(printJobsForTests(), jobs + 1);
  EXPECT_TRUE(lastReportDocument()->pageLineTexts().front().contains(QString(50, u' ') + "ALFA SRL"));
  EXPECT_EQ(stored(), (std::pair<int, QString>{3, "Gentile cliente,||Distinti saluti"}));
}

TEST_F(ReminderRunTest, TheWindowsFieldsRefuseWhatTheyCannotTake) {
  Form* w = openWindow(SOLL::WindowName, [] { return new SOLL; }, OpenMode::Child);
  focusControl(*w, "text3");
  // The 31st of February has the right form but is no day of the calendar. The field reports it
  // when it is left and keeps the focus.
  typeText(*w, "text3", "31022016");
  leaveField(*w, "text3");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  EXPECT_EQ(w->focusedControl(), "text3");

  // An emptied letter date, or one left at the year's mask, is no date at all and passes.
  for (const QString& none : {QString(), YearDateMask}) {
    w->setText("text3", none);
    leaveField(*w, "text3");
    EXPECT_EQ(w->focusedControl(), "Text4");
    // The focus goes back to the date so that the second value is left in the same way as the
    // first.
    focusControl(*w, "text3");
  }
  EXPECT_EQ(messages.prompts().size(), 1);

  w->setText("Text4", QString());
  // The field takes digits alone: the "a" is dropped and the 7 stays.
  typeText(*w, "Text4", "a7");
  EXPECT_EQ(w->text("Text4"), "7");
  // The keypad's decimal key types a comma, as Italian amounts are written, in a text line too.
  pressKeypadDecimal(*w, "Testo(3)");
  EXPECT_EQ(w->text("Testo(3)"), ",");
  rightClick(*w, "Testo(12)");
  EXPECT_EQ(popupCaptions(), (QStringList{"Taglia", "Copia", "Incolla", "", "Seleziona tutto"}));
  openPopup()->close();
}

// The file is written first and the parameters in memory follow only when that succeeded, so after
// a failure both still hold their old text. The user is told.
TEST_F(ReminderRunTest, AFailedStoreIsReportedAndKeepsTheLiveParameters) {
  workingContext().editParameters().ReminderLetterLines[1] = "in uso";
  ReminderLetterText text;
  text.lines[0] = "Gentile cliente,";
  // The fault is on for the store alone. It has to be off again before stored() opens the file, so
  // that the check reads under normal conditions.
  isam::setDiskFullFault(true);
  storeReminderLetterText(text);
  isam::setDiskFullFault(false);
  EXPECT_FALSE(messages.prompts().isEmpty());
  EXPECT_EQ(ParamReadRecord.ReminderLetterLines[1], "in uso");
  EXPECT_EQ(stored().second, "|riga del file|");
}

// The test looks at the number at the start and not at the whole date: the mask and "00" give 0
// and hide the date, while " 1" gives 1 in spite of the blank before it.
TEST(ReminderLetters, PrintADateOnlyWhenItsLeadingNumberIsNotZero) {
  const struct {
    const char* text;
    bool shown;
  } cases[] = {{"", false}, {"__/__/____", false}, {"__/__/2016", false}, {"00/05/2016", false},
               {"15/05/2016", true}, {" 1/05/2016", true}};
  for (const auto& c : cases) EXPECT_EQ(hasLetterDate(c.text), c.shown) << c.text;
}

TEST(ReminderLetters, ComposeTheLetterLineByLine) {
  AccountRecord party;
  party.AccountName = "ROSSI & FIGLI";
  party.Address = "VIA ROMA 1";
  party.PostCode = "00100";
  party.City = "ROMA";
  party.Province = "RM";
  ReminderLetterText text;
  text.skipLines = 2;
  text.letterDate = "15/05/2016";
  text.lines[0] = "Gentile cliente,";
  ReminderDueDates one;
  // The due dates are gathered by the same function the run uses, so the count and total that the
  // letter relies on match its lines.
  takeReminderDueDate(one, due("00012", 100, "20160228"), "20160229");
  const QString m(10, u' ');
  const QString a(50, u' ');
  // From the top: two skipped lines, the date at the margin, then the address set fifty blanks in,
  // with post code, town and province on one line. Four empty lines separate it from the text.
  QStringList expected{"", "", m + "15/05/2016", a + "Spett.", a + "ROSSI & FIGLI", a + "VIA ROMA 1", a + "00100 ROMA  RM",
                       "", "", "", "", m + "Gentile cliente,"};
  // The eleven unused text lines still print, as a bare margin, so the due dates begin at the same
  // height however much text there is.
  for (int i = 1; i < 12; ++i) expected << m;
  expected << "" << "" << "" << m + ReminderLetterRule() << m + "     N.Fatt.  Data            Importo   Scadenza"
           << m + reminderDueLine(due("00012", 100, "20160228")) << m + ReminderLetterRule();
  EXPECT_EQ(reminderLetterLines(text, party, one), expected);

  // Two due dates add the total; an empty date and an empty second name line print no line; a
  // second name line prints under the name.
  ReminderDueDates two = one;
  // With a second due date the closing rule is followed by a total, 100 + 0.50 = 100,50. A single
  // one needs none, its line saying the same.
  takeReminderDueDate(two, due("00013", 0.5, "20160229"), "20160229");
  text.letterDate = "__/__/____";
  text.skipLines = 0;
  QStringList lines = reminderLetterLines(text, party, two);
  // Without skipped lines and with the date left at its mask, the letter opens directly with the
  // address.
  EXPECT_EQ(lines.first(), a + "Spett.");
  EXPECT_EQ(lines.last(), m + "   Totale: 100,50");
  party.NameLine2 = "DI MARIO ROSSI";
  lines = reminderLetterLines(text, party, two);
  // The second name line comes after "Spett." and the name, at index 2, and moves the street and
  // town down by one.
  EXPECT_EQ(lines[2], a + "DI MARIO ROSSI");
}

} // namespace
} // namespace zenfo::test
