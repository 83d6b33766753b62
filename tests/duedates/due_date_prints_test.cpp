// The schedule printed over a range of due dates: its lines column by column, and whole
// documents compared with the expected texts in expected/ (one line of the file per printed
// line, a form feed between pages).
#include "duedates/due_date_print_run.h"
#include "duedates/due_date_lines.h"
#include "duedates/reminder_letters.h"
#include "duedates/ui/STSCAD.h"

#include "common/data_file_access.h"
#include "common/hourglass.h"
#include "common/ui/report/print_dialogs.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/report_printer.h"
#include "due_date_window_fixture.h"
#include "support/progress_script.h"
#include "support/report_test.h"
#include "support/scoped_handler.h"
#include "support/expected_text.h"
#include "support/data_seeding.h"

#include <QDir>
#include <QMenu>
#include <QFile>
#include <QFileInfo>

namespace zenfo::test {
namespace {

// The arguments go straight to dueDateOf(), which dates the invoice 15/01/2016 and builds the
// index value from the party's key followed by the due date. An empty `paid` leaves the due date
// open, and the kind is "rd" unless a case gives another.
DueDateRecord printedDue(const char* number, const char* party, double amount, const char* dueDate, const char* paid = "",
                  const char* kind = "rd") {
  return dueDateOf(number, party, amount, dueDate, paid, kind);
}

// The two books lay the number out differently. A customer's number loses its leading zeros
// ("00012" prints as "12") in a narrow column, while a supplier's is printed as typed and cut to
// 16 characters: "FT 2016/0001-BIS-A" becomes "FT 2016/0001-BIS". The name is cut to 30
// characters. The amount is not cut, so a wide one pushes the columns after it to the right.
TEST(DueScheduleLines, KeepTheirColumns) {
  const struct {
    const char* what;
    DueBook book;
    DueDateRecord record;
    // The record carries just the party's key, so the name is handed over separately. It is empty
    // for a party the chart does not have, and the name column is then filled with blanks so that
    // the amount stays in its place.
    const char* name;
    const char* line;
  } cases[] = {
      {"a customer's number without its leading zeros, open", DueBook::Customers,
       printedDue("00012", "00050", 1234.5, "20160228"), "ROSSI & FIGLI",
       "12     15/01/2016  ROSSI & FIGLI                       1.234,50  28/02/2016              rd"},
      {"the sectional register, paid", DueBook::Customers, printedDue("20015", "00050", 100, "20160228", "20160301", "rb"),
       "ROSSI & FIGLI",
       "20015  15/01/2016  ROSSI & FIGLI                         100,00  28/02/2016 01/03/2016   rb"},
      {"a party missing from the chart, a credit note", DueBook::Customers, printedDue("00007", "00099", -50, "20160228"),
       "", "7      15/01/2016                                        -50,00  28/02/2016              rd"},
      {"a supplier's number as typed", DueBook::Suppliers, printedDue("A/15", "00051", 12.5, "20160228", "20160301"),
       "BIANCHI SPA",
       "A/15             15/01/2016  BIANCHI SPA                            12,50  28/02/2016 01/03/2016  rd"},
      {"a long number and name cut, a wide amount widening the line", DueBook::Suppliers,
       printedDue("FT 2016/0001-BIS-A", "00051", 1234567890.12, "20160228"), "BIANCHI SPA COMMERCIO ALL'INGROSSO SUD",
       "FT 2016/0001-BIS 15/01/2016  BIANCHI SPA COMMERCIO ALL'INGR1.234.567.890,12  28/02/2016             rd"},
      {"a payment date of blanks, a blank column", DueBook::Customers,
       printedDue("00012", "00050", 1234.5, "20160228", "        "), "ROSSI & FIGLI",
       "12     15/01/2016  ROSSI & FIGLI                       1.234,50  28/02/2016              rd"},
      {"a payment date of zeros, a blank column", DueBook::Customers,
       printedDue("00012", "00050", 1234.5, "20160228", "00000000"), "ROSSI & FIGLI",
       "12     15/01/2016  ROSSI & FIGLI                       1.234,50  28/02/2016              rd"},
      {"a payment date whose day is 0, a blank column", DueBook::Suppliers,
       printedDue("A/15", "00051", 12.5, "20160228", "20160300"), "BIANCHI SPA",
       "A/15             15/01/2016  BIANCHI SPA                            12,50  28/02/2016             rd"},
  };
  for (const auto& c : cases) EXPECT_EQ(dueScheduleLine(c.book, c.record, c.name), c.line) << c.what;
}

TEST(DueScheduleHeading, PutsItsWordsInTheirColumns) {
  const QStringList customers = dueScheduleHeadingLines(DueBook::Customers, "15/05/2016", "ROSSI SRL", 3);
  EXPECT_EQ(customers[0], QString(92, QChar(0x00AF)));
  EXPECT_EQ(customers[1],
            "Data: 15/05/2016               SCADENZARIO CLIENTI                          Pag.  3");
  EXPECT_EQ(customers[4].size(), 92);
  const QStringList suppliers = dueScheduleHeadingLines(DueBook::Suppliers, "15/05/2016", "ROSSI SRL", 12);
  EXPECT_EQ(suppliers[3], QString(100, QChar(0x00AF)));
  // The page number is not padded: two blanks stand before "12" just as before "3", so a longer
  // number makes the line longer instead of moving the words before it.
  EXPECT_EQ(suppliers[1], "Data: 15/05/2016          SCADENZARIO FORNITORI                                        Pag.  12");
  EXPECT_EQ(suppliers[4].size(), 101);
}

// An open due date gives one line with its amount under Dare. A paid one gives a second line with
// the same amount one column further on, so the two cancel out in the balance. Whether it is paid
// and whether the payment date can be printed are separate questions: blanks mean open, but
// "20160300" is paid and gives two lines although its date column stays blank.
TEST(DueStatementLines, PutAnOpenDueDateUnderDareAndAPaidOneUnderBoth) {
  const struct {
    const char* what;
    DueBook book;
    DueDateRecord record;
    QStringList lines;
  } cases[] = {
      {"an open customer due date", DueBook::Customers, printedDue("00012", "00050", 1234.5, "20160228"),
       {"12     15/01/2016       1.234,50                28/02/2016               rd"}},
      {"a paid one from the sectional register", DueBook::Customers,
       printedDue("20015", "00050", 100, "20160228", "20160301", "rb"),
       {"20015  15/01/2016         100,00                28/02/2016  01/03/2016   rb",
        "20015  15/01/2016                       100,00  28/02/2016  01/03/2016   rb"}},
      {"an open credit note of a supplier", DueBook::Suppliers, printedDue("A/15", "00051", -12.5, "20160228"),
       {"A/15             15/01/2016         -12,50                28/02/2016               rd"}},
      {"a payment date of blanks, open: under Dare alone", DueBook::Customers,
       printedDue("00012", "00050", 1234.5, "20160228", "        "),
       {"12     15/01/2016       1.234,50                28/02/2016               rd"}},
      {"a payment date whose day is 0, a blank column on both lines", DueBook::Customers,
       printedDue("00012", "00050", 1234.5, "20160228", "20160300"),
       {"12     15/01/2016       1.234,50                28/02/2016               rd",
        "12     15/01/2016                     1.234,50  28/02/2016               rd"}},
  };
  for (const auto& c : cases) EXPECT_EQ(dueStatementLines(c.book, c.record), c.lines) << c.what;
  // The sign picks the wording and the amount is printed without it: -1234.5 becomes "a credito:
  // 1.234,50". Zero counts as a debit.
  EXPECT_EQ(dueStatementBalanceLine(Currency()), "Totale a debito: 0,00");
  EXPECT_EQ(dueStatementBalanceLine(Currency::fromDouble(-1234.5)), "Totale a credito: 1.234,50");
  // The smallest printed credit: a Currency unit is a ten-thousandth, so -100 units are -0.01.
  EXPECT_EQ(dueStatementBalanceLine(Currency::fromUnits(-100)), "Totale a credito: 0,01");
}

// The composers take everything from their arguments: no working company, no file, no date set.
TEST(DuePrintComposers, TakeTheHeadingAndTheDueDatesTheyAreHanded) {
  const DuePrintHeading heading{"15/05/2016", "ROSSI SRL"};
  // The rows pair a due date with its party's name, and the composer applies the filter to them
  // itself. That is why a paid row can be handed over here and is expected to drop out.
  const QString schedule = pagesText(
      composeDueSchedule(DueBook::Customers, DueScheduleFilter::Unpaid, heading,
                         {{printedDue("00012", "00050", 100, "20160201"), "ROSSI & FIGLI"},
                          {printedDue("20015", "00052", 200, "20160201", "20160210", "rb"), "VERDI SNC"},
                          {printedDue("00013", "00099", -30, "20160215"), ""}})
          .pages());
  EXPECT_TRUE(schedule.contains("Data: 15/05/2016")) << schedule.toStdString();
  EXPECT_TRUE(schedule.contains("ROSSI SRL")) << schedule.toStdString();
  EXPECT_TRUE(schedule.contains("ROSSI & FIGLI")) << schedule.toStdString();
  EXPECT_FALSE(schedule.contains("VERDI SNC")) << "a paid due date is no open one";
  // The total follows the filter as the lines do: 100 - 30 = 70. With the paid 200 counted in, it
  // would be 270.
  EXPECT_TRUE(schedule.contains("Totale importo: 70,00")) << schedule.toStdString();

  // A statement without due dates is still composed, with the party's name and a zero debit.
  // Suppliers get the "Fornitore" label.
  const QString statement = pagesText(composeDueStatement(DueBook::Suppliers, heading, "BIANCHI SPA", {}).pages());
  EXPECT_TRUE(statement.contains("Fornitore: BIANCHI SPA")) << statement.toStdString();
  EXPECT_TRUE(statement.contains("Totale a debito: 0,00")) << statement.toStdString();
}

// Holds the books that the expected texts were written for, so a change to a due date, a party or
// the company name here has to be matched in the files under expected/. The window tests further
// down inherit the same data.
class DueSchedulePrintTest : public DueDateWindowTest {
protected:
  void SetUp() override {
    // The base comes first: it chooses the company and opens the chart that the party() calls
    // below write to.
    DueDateWindowTest::SetUp();
    // The date of the day is printed in the heading, so it must stand still for the whole-document
    // comparisons.
    setCurrentDateForTests(QDate(2016, 5, 15));
    // The company is emptied before its name is set, so that nothing left in the working context
    // can reach the printed heading.
    workingContext().editCompany() = {};
    workingContext().editCompany().CompanyName = QStringLiteral("ROSSI SRL");
    // LinesPerPage is shared by the tests, and two of them lower it. Setting it here before each
    // test keeps their small pages out of the others.
    LinesPerPage = 65;
    setPrinterOutputFileForTests(folders.dataFile(QStringLiteral("stampante.pdf")));
    // Type "c" is a customer and "f" a supplier. The name is looked up among the parties of the
    // book's own type, which is why BIANCHI SPA is unknown in the customers' book.
    party("00050", "ROSSI & FIGLI", "c");
    party("00052", "VERDI SNC", "c");
    party("00051", "BIANCHI SPA", "f");
    // Customers: the day before the range, its first day (open and paid), its middle, its last
    // day, the day after it; a credit note; a party no longer in the chart.
    put(DueBook::Customers, {printedDue("00001", "00050", 10, "20160131"), printedDue("00012", "00050", 100, "20160201"),
                             printedDue("20015", "00052", 200, "20160201", "20160210", "rb"),
                             printedDue("00013", "00099", -30, "20160215"), printedDue("00014", "00052", 40.5, "20160229", "20160301"),
                             printedDue("00015", "00050", 1000, "20160301")});
    // The suppliers follow the same plan with fewer rows: one paid on the first day of the range,
    // one open on the last, one the day after. The long invoice number also takes the cut number
    // column into a whole document.
    put(DueBook::Suppliers, {printedDue("A/15", "00051", 300, "20160201", "20160205"), printedDue("FT 2016/0001-BIS-A", "00051", 1.5, "20160229"),
                             printedDue("B/1", "00051", 7, "20160301")});
  }

  // Writes the records into the book's file, "sd" for customers and "sf" for suppliers, under
  // eight-digit keys counted up from firstKey. SetUp() uses the customer keys 00000001 to
  // 00000006, so a test adding customers passes 10 and starts at 00000011; with the default its
  // keys would collide with those rows.
  static void put(DueBook book, const std::vector<DueDateRecord>& records, int firstKey = 0) {
    SeedRows rows;
    int key = firstKey;
    // The key is raised before it is used, so the first record gets firstKey + 1. The order of the
    // list therefore decides the keys that the payment window test expects.
    for (const DueDateRecord& r : records)
      rows.emplace_back(QStringLiteral("%1").arg(++key, 8, 10, QLatin1Char('0')).toStdString(), r.toRecord(book));
    putValueRows(book == DueBook::Customers ? "sd" : "sf", rows);
  }

  // Prints by way of the real entry point and returns the text of the latest document. The default
  // range is February 2016, a leap year, so its last day is the 29th, where due dates of both
  // books are placed.
  static QString printed(DueBook book, DueScheduleFilter filter, const char* from = "01/02/2016",
                         const char* to = "29/02/2016") {
    printDueSchedule(book, filter, from, to, false);
    return lastDocumentText();
  }
};

TEST_F(DueSchedulePrintTest, ListsTheRangeWithBothEndsForEachFilter) {
  const struct {
    DueBook book;
    DueScheduleFilter filter;
    const char* expected;
  } cases[] = {
      {DueBook::Customers, DueScheduleFilter::All, "schedule_customers_all.txt"},
      {DueBook::Customers, DueScheduleFilter::Unpaid, "schedule_customers_unpaid.txt"},
      {DueBook::Customers, DueScheduleFilter::Paid, "schedule_customers_paid.txt"},
      {DueBook::Suppliers, DueScheduleFilter::All, "schedule_suppliers_all.txt"},
      {DueBook::Suppliers, DueScheduleFilter::Unpaid, "schedule_suppliers_unpaid.txt"},
      {DueBook::Suppliers, DueScheduleFilter::Paid, "schedule_suppliers_paid.txt"},
  };
  // Both ends belong to the range, and the filter decides on the payment date being there, not on
  // its day: the 40.50 due on 29/02/2016 counts as paid though the payment came on 01/03/2016. The
  // customers' amounts in range are 100 + 200 - 30 + 40.50 = 310.50, split into 70 unpaid and
  // 240.50 paid.
  for (const auto& c : cases) EXPECT_EQ(printed(c.book, c.filter), expectedText(__FILE__, c.expected)) << c.expected;
}

// The range is chosen to fall between two due dates, 01/02/2016 and 15/02/2016, so taking in one
// day too many at either end would list something.
TEST_F(DueSchedulePrintTest, AnEmptyRangeGivesOnePageWithAZeroTotal) {
  EXPECT_EQ(printed(DueBook::Customers, DueScheduleFilter::All, "02/02/2016", "14/02/2016"),
            expectedText(__FILE__, "schedule_empty.txt"));
}

TEST_F(DueSchedulePrintTest, PagesBreakAfterLinesPerPage) {
  // Five heading lines and one due date pass 5: every full page holds 5 + 2 lines.
  LinesPerPage = 5;
  // Four customer due dates fall in the range, enough to fill two pages of two.
  EXPECT_EQ(printed(DueBook::Customers, DueScheduleFilter::All), expectedText(__FILE__, "schedule_customers_pages.txt"));
}

TEST_F(DueSchedulePrintTest, StatementsListOnlyTheirPartysDueDates) {
  const struct {
    DueBook book;
    // The party is chosen by name, as the user types it, and not by key.
    const char* party;
    const char* expected;
  } cases[] = {
      {DueBook::Customers, "ROSSI & FIGLI", "statement_customer_debit.txt"},  // open only, a day past the range
      {DueBook::Customers, "VERDI SNC", "statement_customer_paid.txt"},       // paid only: a zero debit
      {DueBook::Suppliers, "BIANCHI SPA", "statement_supplier.txt"},
      {DueBook::Customers, "NESSUNO", "statement_unknown.txt"},
      {DueBook::Customers, "BIANCHI SPA", "statement_supplier_name.txt"},  // in the customers' book
  };
  for (const auto& c : cases) {
    // The range is matched against the due date and not the payment date. VERDI SNC's 40.50 was
    // paid on 01/03/2016, after the range ends, and still stands in both columns; otherwise its
    // debit would not come to zero.
    printDueStatement(c.book, c.party, "01/02/2016", "29/02/2016", false);
    EXPECT_EQ(lastDocumentText(), expectedText(__FILE__, c.expected)) << c.expected;
  }
}

// Each list of one party's due dates, for a party first, in the middle of or last on the book:
// its own due dates and no other's, an undated one (its index value the party's key alone) and
// one whose payment date is blanks among them; blanks are open everywhere, day 0 is paid. The
// undated open one is owed now: the payment window and the reminder letter both count it.
TEST_F(DueSchedulePrintTest, EachListOfOnePartyTakesItsOwnDueDatesWhereverItStands) {
  // These take the keys 00000011 to 00000013. The last is no open due date: a payment date of
  // zeros counts as paid, so party 00099 keeps only its credit note of -30 in both lists.
  put(DueBook::Customers, {printedDue("00017", "00052", 5, ""), printedDue("00018", "00052", 8, "20160220", "        "),
                           printedDue("00019", "00099", 9, "20160101", "00000000")},
      10);
  const struct {
    const char* party;
    QStringList payable;     // the payment window's keys, by due date
    double payableTotal;
    int reminded;            // open and due by 29/02/2016, or undated
    // For 00050 the payment window adds 10 + 100 + 1000 = 1110, since it has no cut-off. The
    // reminder stops at 29/02/2016 and leaves out the 1000 due the day after, which gives 110. For
    // 00052 both count the undated 5 and the 8 with a blank payment date, 13.
    double remindedTotal;
  } cases[] = {
      {"00050", {"00000001", "00000002", "00000006"}, 1110, 2, 110},
      {"00052", {"00000011", "00000012"}, 13, 2, 13},
      {"00099", {"00000004"}, -30, 1, -30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.party);
    Currency total;
    QStringList keys;
    // The total comes back through the last argument while the entries are the return value. The
    // entries come by due date, so the undated one, whose index value is the shortest, stands
    // first.
    for (const DueListEntry& entry : openDueDatesOfParty(DueBook::Customers, c.party, total)) keys << entry.key;
    EXPECT_EQ(keys, c.payable);
    EXPECT_EQ(total, Currency::fromDouble(c.payableTotal));
    // The gathering reads the customers' due file through a handle its caller opens and closes, so
    // the two calls must enclose it.
    OpenCustomerDueFile();
    const std::optional<ReminderDueDates> reminded = gatherReminderDueDates(c.party, "20160229");
    CloseCustomerDueFile();
    // An empty result has no count or total to look at, so the test has to stop here before it is
    // dereferenced.
    ASSERT_TRUE(reminded);
    EXPECT_EQ(reminded->count, c.reminded);
    EXPECT_EQ(reminded->total, Currency::fromDouble(c.remindedTotal));
  }
  EXPECT_TRUE(messages.shown().empty());
}

// VERDI SNC's two other due dates in the range are paid and cancel out, which leaves the open
// credit note of -500 as the whole balance. The sum is below zero, so the closing line turns from
// debit to credit.
TEST_F(DueSchedulePrintTest, AStatementOfCreditNotesOwesTheParty) {
  put(DueBook::Customers, {printedDue("00016", "00052", -500, "20160210")}, 10);
  printDueStatement(DueBook::Customers, "VERDI SNC", "01/02/2016", "29/02/2016", false);
  EXPECT_EQ(lastDocumentText(), expectedText(__FILE__, "statement_customer_credit.txt"));
}

// 0.3 - 0.1 - 0.2 in doubles leaves a trace below zero; the totals are sums of the amounts the
// due dates stand for, so the schedule's is exactly 0 and the statement owes nothing either way.
TEST_F(DueSchedulePrintTest, TotalsOfAmountsWhoseDoublesDoNotAddUpPrintExactly) {
  // The due dates lie after 01/03/2016, the last one SetUp() gives the customers, so the ranges
  // below hold these rows alone. VERDI SNC has 0.3 - 0.1 - 0.2 and ROSSI & FIGLI 0.1 + 0.2 - 0.3,
  // and the range from the 6th to the 8th mixes them: -0.1 - 0.2 + 0.1 + 0.2.
  put(DueBook::Customers,
      {printedDue("00021", "00052", 0.3, "20160305"), printedDue("00022", "00052", -0.1, "20160306"),
       printedDue("00023", "00052", -0.2, "20160307"), printedDue("00024", "00050", 0.1, "20160308"),
       printedDue("00025", "00050", 0.2, "20160308"), printedDue("00026", "00050", -0.3, "20160309")},
      10);
  // The total closes the document. Trimming first drops any line break or form feed after it,
  // which would otherwise make the last piece of the split an empty one.
  const auto lastLine = [] { return lastDocumentText().trimmed().split(u'\n').last(); };
  const struct {
    const char* party;  // nullptr: the schedule
    const char* from;
    const char* to;
    const char* total;
  } cases[] = {
      {nullptr, "05/03/2016", "09/03/2016", "Totale importo: 0,00"},
      {nullptr, "05/03/2016", "07/03/2016", "Totale importo: 0,00"},
      {nullptr, "06/03/2016", "08/03/2016", "Totale importo: 0,00"},
      {"VERDI SNC", "05/03/2016", "09/03/2016", "Totale a debito: 0,00"},
      {"ROSSI & FIGLI", "05/03/2016", "09/03/2016", "Totale a debito: 0,00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.party ? c.party : "schedule") + " " + c.from + " " + c.to);
    if (c.party)
      printDueStatement(DueBook::Customers, c.party, c.from, c.to, false);
    else
      printDueSchedule(DueBook::Customers, DueScheduleFilter::All, c.from, c.to, false);
    EXPECT_EQ(lastLine(), c.total);
  }
}

TEST_F(DueSchedulePrintTest, AStatementBreaksItsPageAfterTheWholeDueDate) {
  // Three paid due dates of two lines: the second takes the count from 7 to 9, LinesPerPage + 2,
  // before the page breaks; the continuation page carries the schedule's title and its number.
  LinesPerPage = 7;
  // With the two paid due dates from SetUp() this makes three, so one is left over for the
  // continuation page. Five heading lines and two for the first due date give the 7 from which the
  // count goes on.
  put(DueBook::Customers, {printedDue("00017", "00052", 60, "20160220", "20160221")}, 10);
  printDueStatement(DueBook::Customers, "VERDI SNC", "01/02/2016", "29/02/2016", false);
  EXPECT_EQ(lastDocumentText(), expectedText(__FILE__, "statement_customer_pages.txt"));
  // An empty name prints nothing at all.
  const auto before = lastReportDocument();
  printDueStatement(DueBook::Customers, "", "01/02/2016", "29/02/2016", false);
  EXPECT_EQ(lastReportDocument(), before);
}

// Stopping the progress dialog must leave no document and no print job behind, for a schedule as
// for a statement. The range takes in the whole year so that both walks have a second record at
// which they can be stopped.
TEST_F(DueSchedulePrintTest, ACancelledPrintGoesNowhere) {
  const auto before = lastReportDocument();
  const int jobs = printJobsForTests();
  const std::function<void()> prints[] = {
      [] { printDueSchedule(DueBook::Customers, DueScheduleFilter::All, "01/01/2016", "31/12/2016", false); },
      [] { printDueStatement(DueBook::Customers, "ROSSI & FIGLI", "01/01/2016", "31/12/2016", true); },
  };
  for (const auto& print : prints) {
    // A new script for each print, so that its counts of dialogs and looks start from zero. It
    // answers the second look with the cancel.
    ProgressScript progress(2);
    print();
    EXPECT_EQ(progress.dialogs(), 1);
    EXPECT_EQ(progress.looks(), 2);  // the walk stopped at the "&Annulla"
  }
  EXPECT_EQ(lastReportDocument(), before);
  EXPECT_EQ(printJobsForTests(), jobs);
  // No window came up either, not even for the statement, whose last argument is true.
  EXPECT_TRUE(modals.seen().isEmpty());
}

TEST_F(DueSchedulePrintTest, TheCompositionReadsUnderTheHourglassAndPutsItBack) {
  QString pointer;
  // Records the pointer's changes as text, "+" for on and "-" for off, so that both their number
  // and their order can be compared. The handler stays in place for the whole test, the cancelled
  // compositions included.
  const ScopedHandler busy{setBusyPointer, [&](bool on) { pointer += on ? u'+' : u'-'; }};
  // The composed pages are the printed ones: the printer breaks no page of its own here.
  const std::optional<ReportLines> schedule =
      dueScheduleReport(DueBook::Customers, DueScheduleFilter::All, "01/02/2016", "29/02/2016");
  ASSERT_TRUE(schedule);
  EXPECT_EQ(pagesText(schedule->pages()), expectedText(__FILE__, "schedule_customers_all.txt"));
  const std::optional<ReportLines> statement =
      dueStatementReport(DueBook::Suppliers, "BIANCHI SPA", "01/02/2016", "29/02/2016");
  ASSERT_TRUE(statement);
  EXPECT_EQ(pagesText(statement->pages()), expectedText(__FILE__, "statement_supplier.txt"));
  // One pair for each composition: the pointer is put back before the report is returned, and the
  // two do not nest.
  EXPECT_EQ(pointer, "+-+-");

  // Cancelled, nothing comes back and the pointer is back all the same; no name reads nothing.
  pointer.clear();
  const std::function<std::optional<ReportLines>()> compositions[] = {
      [] { return dueScheduleReport(DueBook::Customers, DueScheduleFilter::All, "01/01/2016", "31/12/2016"); },
      [] { return dueStatementReport(DueBook::Customers, "ROSSI & FIGLI", "01/01/2016", "31/12/2016"); },
  };
  for (const auto& compose : compositions) {
    // Here the first look is already the cancel, so the composition stops at once and returns an
    // empty optional.
    ProgressScript progress(1);
    EXPECT_FALSE(compose());
  }
  EXPECT_FALSE(dueStatementReport(DueBook::Customers, "", "01/01/2016", "31/12/2016"));
  // The two pairs belong to the two cancelled compositions. The call with the empty name adds
  // nothing, so it returns before the pointer is changed.
  EXPECT_EQ(pointer, "+-+-");
}

// Works the window as a user would, over the books of the print tests, so that what it prints can
// be compared with the same expected texts.
class STSCADTest : public DueSchedulePrintTest {
protected:
  Form& open() {
    Form* w = openWindow(STSCAD::WindowName, [] { return new STSCAD; }, OpenMode::Child);
    return *w;
  }
  // The window checks a date when the field is left, so the focus has to go in and out even when
  // nothing is typed. Empty digits leave the field as it stands, which is how the tests get an
  // untouched date.
  static void typeDate(Form& w, const char* field, const QString& digits) {
    focusControl(w, field);
    if (!digits.isEmpty()) typeText(w, field, digits);
    leaveField(w, field);
  }
};

// Goes through the checks of the OK button in turn: no end date, an end before the start, then two
// good prints from the same window. A refused date puts the focus back on the end date and prints
// nothing.
TEST_F(STSCADTest, OkChecksTheEndDateAndPrintsTheChoice) {
  const auto before = lastReportDocument();
  Form& w = open();
  typeDate(w, "text1", "01022016");
  typeDate(w, "Text2", "");  // left as the mask
  click(w, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Inserire la data finale"});
  EXPECT_EQ(w.focusedControl(), "Text2");
  EXPECT_EQ(lastReportDocument(), before);

  // As text "31/01/2016" would come after "01/02/2016", so this pair is refused only if the two
  // are compared as dates.
  typeDate(w, "Text2", "31012016");
  click(w, "command1");
  EXPECT_EQ(messages.prompts().last(), "La data finale è minore della data iniziale");
  EXPECT_EQ(w.focusedControl(), "Text2");
  EXPECT_EQ(lastReportDocument(), before);

  typeDate(w, "Text2", "29022016");
  click(w, "Option4");
  click(w, "command1");
  EXPECT_EQ(lastDocumentText(), expectedText(__FILE__, "schedule_customers_unpaid.txt"));
  // The window stays usable after a print: the dates typed before are kept and serve the
  // supplier's statement too.
  click(w, "Option3");
  click(w, "Option7");
  typeText(w, "text10", "BIANCHI SPA");
  click(w, "command1");
  EXPECT_EQ(lastDocumentText(), expectedText(__FILE__, "statement_supplier.txt"));
  EXPECT_FALSE(w.isClosed());
  EXPECT_EQ(w.text("text10"), "BIANCHI SPA");
  // Still the two refusals from above: neither print added a message.
  EXPECT_EQ(messages.prompts().size(), 2);
}

// A statement lists open and paid due dates together, so choosing a single party moves the choice
// to Option2 and disables the other two filters. Going back to Option6 enables them again and
// empties the party's name. The caption of Option7 follows the chosen book.
TEST_F(STSCADTest, ThePartyChoiceForcesAllDueDates) {
  const auto before = lastReportDocument();
  Form& w = open();
  click(w, "Option5");
  click(w, "Option7");
  EXPECT_TRUE(w.isChecked("Option2"));
  EXPECT_FALSE(w.control("Option4")->isEnabled());
  EXPECT_FALSE(w.control("Option5")->isEnabled());
  click(w, "Option3");
  EXPECT_EQ(w.text("Option7"), "Singolo fornitore");
  typeText(w, "text10", "BIANCHI SPA");
  click(w, "Option6");
  EXPECT_TRUE(w.control("Option4")->isEnabled());
  EXPECT_TRUE(w.control("Option5")->isEnabled());
  EXPECT_EQ(w.text("text10"), "");
  click(w, "Option1");
  EXPECT_EQ(w.text("Option7"), "Singolo cliente");

  // A party's statement without a party prints nothing and says nothing.
  click(w, "Option7");
  typeDate(w, "text1", "01022016");
  typeDate(w, "Text2", "29022016");
  click(w, "command1");
  EXPECT_EQ(lastReportDocument(), before);
  EXPECT_TRUE(messages.prompts().isEmpty());
  EXPECT_EQ(messages.beeps(), 0);
}

TEST_F(STSCADTest, AnUntouchedStartDateBecomesTodayAndBothDatesHaveTheEditPopup) {
  Form& w = open();
  typeDate(w, "text1", "");
  // Leaving the start date untouched fills in the current day without a message, whereas a missing
  // end date is left for the OK button to refuse.
  EXPECT_EQ(w.text("text1"), TodayText);
  EXPECT_TRUE(messages.prompts().isEmpty());
  for (const char* field : {"text1", "Text2"}) {
    rightClick(w, field);
    EXPECT_EQ(popupCaptions(), (QStringList{"Taglia", "Copia", "Incolla", "", "Seleziona tutto"})) << field;
    // The popup is closed before the next field is clicked, so that the captions read there come
    // from that field's own menu.
    if (openPopup()) openPopup()->close();
  }
}

TEST_F(STSCADTest, ThePreviewWritesTheStatementAsAPdf) {
  const QString pdf = folders.dataFile(QStringLiteral("estratto.pdf"));
  // Answers the file dialog with a path in the test's folder, so that the preview can write the
  // PDF without a user.
  const ScopedHandler pdfDialog(setPdfFileDialogHandler, [pdf] { return pdf; });
  QStringList shown;
  // The steps have to be registered before the click on command1, because the preview is modal and
  // they run inside that click. They note the document shown, have the PDF written and close the
  // preview.
  modals.expect("ANTEP", [&](Form& preview) {
    shown << lastDocumentText();
    click(preview, "Commad5");
    click(preview, "command3");
  });
  Form& w = open();
  click(w, "Check1");
  click(w, "Option3");
  click(w, "Option7");
  typeText(w, "text10", "BIANCHI SPA");
  typeDate(w, "text1", "01022016");
  typeDate(w, "Text2", "29022016");
  click(w, "command1");
  EXPECT_TRUE(modals.allUsed());
  const QString expected = expectedText(__FILE__, "statement_supplier.txt");
  EXPECT_EQ(shown, QStringList{expected});
  QStringList pages = expected.split(u'\f');
  // The comparison with the PDF is of words in their order, not of columns, so runs of blanks are
  // reduced to one. The split into pages comes first because simplified() treats a form feed as
  // white space and would lose the page breaks.
  for (QString& page : pages) page = page.simplified();
  QString inPdf = pdfText(pdf);
  while (inPdf.endsWith(u'\f')) inPdf.chop(1);  // pdftotext ends every page with a form feed
  EXPECT_EQ(inPdf, pages.join(u'\f'));
}

// A due date falls under exactly one of Unpaid and Paid, and All takes both. Only an empty or
// blank payment date is open: "00000000" is listed as paid even though its column prints blank.
TEST(DueScheduleFilters, SplitByAnOpenPaymentDate) {
  // Blanks are no payment date: open, as every window and the payment take them.
  const struct {
    const char* paid;
    bool unpaid;
  } cases[] = {{"", true}, {"20160301", false}, {"        ", true}, {"00000000", false}};
  for (const auto& c : cases) {
    const DueDateRecord r = printedDue("00001", "00050", 1, "20160201", c.paid);
    EXPECT_TRUE(dueScheduleListed(DueScheduleFilter::All, r));
    EXPECT_EQ(dueScheduleListed(DueScheduleFilter::Unpaid, r), c.unpaid) << c.paid;
    EXPECT_EQ(dueScheduleListed(DueScheduleFilter::Paid, r), !c.unpaid) << c.paid;
  }
}

} // namespace
} // namespace zenfo::test
