// The movement lists and prints: rows and lines column by column, the running balance counted from
// the movements (every account's in the cash book), the windows driven by name, and the printed
// documents compared with the expected texts in expected/ (one line of the file per printed line,
// a form feed between pages).
#include "bank/movement_reports.h"
#include "bank/ui/STAMOVCA.h"
#include "bank/ui/STAMOVCC.h"
#include "bank/ui/VISMOVCA.h"
#include "bank/ui/VISMOVCC.h"
#include "bank_fixture.h"

#include "common/file_set.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/report_printer.h"
#include "support/progress_script.h"
#include "support/scoped_handler.h"
#include "support/expected_text.h"
#include "common/working_context.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>

namespace zenfo::test {
namespace {

// Builds the record in memory only; the file tests store it through put(). The date is year first,
// "20160301", and the joined key follows from account and date, so the two cannot disagree.
BankMovementRecord movement(const char* account, const char* date, double debit, double credit,
                            const char* description = "Movimento") {
  BankMovementRecord m;
  m.AccountKey = account;
  m.MovementDate = date;
  m.AccountDateKey = m.AccountKey + m.MovementDate;
  m.MovementDescription = description;
  m.Debit = debit;
  m.Credit = credit;
  return m;
}

Currency movementReportsEuros(double value) { return Currency::fromDouble(value); }

TEST(MovementRows, ShowEveryColumnAsItsListShowsIt) {
  // The running balance is handed in, not worked out by the row. The cases fix the difference in
  // how zeros show: a zero debit or credit is an empty cell, while a zero balance is "0,00".
  const struct {
    const char* what;
    BankMovementRecord movement;
    double balance;
    QStringList cells;
  } cases[] = {
      {"a debit, credit empty", movement("00051", "20160301", 1234.5, 0, "Versamento"), 1234.5,
       {"01/03/2016", "Versamento", "1.234,50", "", "1.234,50"}},
      {"a credit taking the balance to zero", movement("00051", "20160302", 0, 10), 0,
       {"02/03/2016", "Movimento", "", "10,00", "0,00"}},
      {"a negative balance", movement("00051", "20160303", 0, 0.5), -0.5,
       {"03/03/2016", "Movimento", "", "0,50", "-0,50"}},
  };
  for (const auto& c : cases) EXPECT_EQ(movementGridRow(c.movement, movementReportsEuros(c.balance)), c.cells) << c.what;
}

TEST(MovementLines, KeepTheirColumnsAndWidenForWideAmounts) {
  const QString description = QStringLiteral("Versamento").leftJustified(41);
  const struct {
    const char* what;
    QString line;
    QString expected;
  } cases[] = {
      {"an account's debit, the balance in 81-94", accountMovementLine(movement("00051", "20160301", 1234.5, 0, "Versamento"), movementReportsEuros(1234.5)),
       "01/03/2016 " + description + "      1.234,50" + QString(14, u' ') + "      1.234,50"},
      {"an account's zero balance prints nothing", accountMovementLine(movement("00051", "20160301", 0, 12, "Versamento"), Currency()),
       "01/03/2016 " + description + QString(14, u' ') + "         12,00"},
      {"a wide amount widens the line", accountMovementLine(movement("00051", "20160301", 12345678901.0, 0, "Versamento"), movementReportsEuros(-5)),
       "01/03/2016 " + description + " 12.345.678.901,00" + QString(14, u' ') + "         -5,00"},
      {"a credit and a balance that fill their columns stay apart",
       cashBookLine(movement("00051", "20160301", 0, 1234567.89, "Versamento"), movementReportsEuros(-1234567.89)),
       "01/03/2016 " + description + QString(14, u' ') + " 1.234.567,89" + " -1.234.567,89"},
      {"a debit and a balance that fill the account's columns stay apart",
       accountMovementLine(movement("00051", "20160301", 12345678901.5, 0, "Versamento"), movementReportsEuros(12345678901.5)),
       "01/03/2016 " + description + " 12.345.678.901,50" + QString(14, u' ') + " 12.345.678.901,50"},
      {"the cash book's debit in 12, a zero credit in 14", cashBookLine(movement("00051", "20160301", 50, 0, "Versamento"), movementReportsEuros(-1)),
       "01/03/2016 " + description + "       50,00" + QString(14, u' ') + "       -1,00"},
      {"a credit under Avere, a zero balance as blanks, the name from 93",
       cashBookLine(movement("00051", "20160301", 0, 50, "Versamento"), Currency(), QStringLiteral("Banca Uno")),
       "01/03/2016 " + description + QString(14, u' ') + "       50,00" + QString(12, u' ') + "  Banca Uno"},
      {"a description and a name cut to what the windows take",
       cashBookLine(movement("00051", "20160301", 1, 0, "D123456789012345678901234567890123456789XYZ"), movementReportsEuros(1),
                    QString(35, u'N')),
       "01/03/2016 D123456789012345678901234567890123456789 " + QStringLiteral("        1,00") + QString(14, u' ') +
           "        1,00  " + QString(30, u'N')},
  };
  for (const auto& c : cases) EXPECT_EQ(c.line, c.expected) << c.what;
  // Counted from 0: 52 for date and description, 26 for debit and credit together, 12 for the
  // balance and 2 blanks make 92. Debit and credit take 26 whichever side is filled, as the amount
  // takes 12 and the empty side 14.
  EXPECT_EQ(cashBookLine(movement("00051", "20160301", 1, 0), movementReportsEuros(1), QStringLiteral("Banca")).indexOf("Banca"), 92);
  // Without a name the two separating blanks are left out too, so the line ends with the balance
  // at 52 + 26 + 12 = 90.
  EXPECT_EQ(cashBookLine(movement("00051", "20160301", 0, 1), movementReportsEuros(1)).size(), 90);
}

TEST(MovementHeadings, PutTheirWordsInTheirColumns) {
  // The name given has 32 letters and the heading keeps 30, starting at column 37.
  const QStringList account = accountMovementHeadingLines("15/05/2016", QString(32, u'B'), "ROSSI SRL");
  EXPECT_EQ(account[0], QString(94, QChar(0x00AF)));
  EXPECT_EQ(account[1], "Data: 15/05/2016" + QString(20, u' ') + QString(30, u'B'));
  // Each amount's heading ends where its column ends, at 66, 80 and 94, so a change of the column
  // widths in the lines has to be made here as well.
  EXPECT_EQ(account[4], "Data       Descrizione                                        Dare         Avere         Saldo");
  const QStringList plain = cashBookHeadingLines(false, "ROSSI SRL");
  EXPECT_EQ(plain[0], QString(94, QChar(0x00AF)));
  EXPECT_EQ(plain[1], QString(46, u' ') + "MOVIMENTI CASSA");
  // The cash book's narrower columns end at 64, 78 and 90, although its rule is 94 long like the
  // account's.
  EXPECT_EQ(plain[4], "Data       Descrizione                                      Dare         Avere       Saldo");
  const QStringList wide = cashBookHeadingLines(true, "ROSSI SRL");
  // The rule reaches the end of the longest name: 92 characters before it and 30 for the name
  // itself.
  EXPECT_EQ(wide[3], QString(122, QChar(0x00AF)));
  EXPECT_EQ(wide[4], plain[4] + "  Riferimento");
}

// Nine movements in all, numbered "00000001" to "00000009" in the order listed. Most expected
// figures below, and the expected texts, depend on this set, so adding or changing one movement
// shifts running balances in several tests.
class MovementReportsTest : public BankTest {
 protected:
  void SetUp() override {
    BankTest::SetUp();
    workingContext().editCompany().CompanyName = QStringLiteral("ROSSI SRL");
    // A global that one test lowers to 6, so it is set again before each test.
    LinesPerPage = 65;
    // Prints go to a file in the test's own folder instead of a printer.
    setPrinterOutputFileForTests(folders.dataFile(QStringLiteral("stampante.pdf")));
    putAccount("00051", "Banca Uno", 99);  // a stored balance nothing here reads
    putAccount("00052", "Banca Uno");
    putAccount("00053", "Banca Vuota");
    // Banca Uno (00051): January, three movements on the 1st of March, a transfer to the cash
    // on the 10th. The other Banca Uno (00052) and the cash account in between.
    put({movement("00051", "20160115", 1000, 0, "Versamento iniziale"), movement("99999", "20160201", 200, 0, "Incasso"),
         movement("00051", "20160301", 0, 250.5, "Bonifico fornitore"), movement("00051", "20160301", 0, 749.5, "Assegno"),
         movement("00051", "20160301", 80, 0, "Versamento"), movement("00051", "20160310", 0, 100, "Giroconto a cassa"),
         movement("99999", "20160310", 100, 0, "Giroconto da banca"), movement("00052", "20160320", 1234567.89, 0, "Mutuo"),
         movement("00051", "20160401", 20, 0, "Interessi")});
  }

  // Numbers start again from 1 at each call, so a second call in the same test would repeat keys
  // that InsertOnly is not meant to replace. An ASSERT here returns from this helper alone, not
  // from the test that called it.
  static void put(const std::vector<BankMovementRecord>& movements) {
    int32_t handle = 0;
    ASSERT_EQ(datafiles::open(dataFileName("cx"), handle), 0);
    const Table<BankMovementRecord> table("cx", handle);
    int key = 0;
    for (const BankMovementRecord& m : movements)
      ASSERT_EQ(table.put(QStringLiteral("%1").arg(++key, 8, 10, QLatin1Char('0')), m, isam::InsertOnly), 0);
    EXPECT_EQ(datafiles::close(handle), 0);
  }

  // Opens the window under its class's own WindowName and activates it. The reference is valid
  // only while the window lives; a test that closes it keeps a QPointer instead.
  template <class W>
  Form& open() {
    Form* w = openWindow(W::WindowName, [] { return new W; }, OpenMode::Child);
    activateWindow(w);
    return *w;
  }

  // Types day, month and year without separators, "01032016" becoming "01/03/2016". With empty
  // digits the field is just entered and left, which is how a test reaches the default taken for
  // an untouched date.
  static void typeDate(Form& w, const char* field, const QString& digits) {
    focusControl(w, field);
    if (!digits.isEmpty()) typeText(w, field, digits);
    leaveField(w, field);
  }

  static QList<QStringList> gridRows(Form& w) {
    auto* grid = w.control<QTableWidget>("Grid1");
    QList<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
      QStringList cells;
      // A QTableWidget gives a null item for a cell that was never set; it counts as empty text
      // here.
      for (int c = 0; c < grid->columnCount(); ++c) cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
      rows << cells;
    }
    return rows;
  }
};

TEST_F(MovementReportsTest, VISMOVCCListsTheChosenAccountWithItsRunningBalance) {
  Form& w = open<VISMOVCC>();
  auto* combo = w.control<QComboBox>("combo1");
  EXPECT_EQ(comboTexts(combo), (QStringList{"Banca Uno", "Banca Uno", "Banca Vuota", "Cassa contante"}));
  auto* grid = w.control<QTableWidget>("Grid1");
  EXPECT_EQ(grid->columnCount(), 5);
  EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), "Saldo");
  EXPECT_EQ(grid->columnWidth(1), 4900 / 15);

  // Looked up by key because two items read "Banca Uno" and a search by text could not tell which
  // is meant.
  choose(combo, int(comboKeys(combo).indexOf("00051")));
  // The balance starts from zero and follows the rows: 1000 - 250.50 = 749.50, - 749.50 = 0, + 80
  // = 80, - 100 = -20, + 20 = 0. The stored balance of 99 shows up nowhere.
  const QList<QStringList> rows{
      {"15/01/2016", "Versamento iniziale", "1.000,00", "", "1.000,00"},
      {"01/03/2016", "Bonifico fornitore", "", "250,50", "749,50"},
      {"01/03/2016", "Assegno", "", "749,50", "0,00"},
      {"01/03/2016", "Versamento", "80,00", "", "80,00"},
      {"10/03/2016", "Giroconto a cassa", "", "100,00", "-20,00"},
      {"01/04/2016", "Interessi", "20,00", "", "0,00"},
  };
  EXPECT_EQ(gridRows(w), rows);
  // The three of the 1st of March show their date once.
  EXPECT_EQ(grid->rowSpan(1, 0), 3);
  // A date that stands alone is not merged, and merging touches the date column only: the
  // description beside the merged date keeps its own row.
  EXPECT_EQ(grid->rowSpan(0, 0), 1);
  EXPECT_EQ(grid->rowSpan(1, 1), 1);
  EXPECT_EQ(w.focusedControl(), "Grid1");

  // The other account of the same name lists its own; one without movements the heading alone;
  // the cash account like any other.
  choose(combo, int(comboKeys(combo).indexOf("00052")));
  EXPECT_EQ(gridRows(w), (QList<QStringList>{{"20/03/2016", "Mutuo", "1.234.567,89", "", "1.234.567,89"}}));
  choose(combo, int(comboKeys(combo).indexOf("00053")));
  EXPECT_EQ(grid->rowCount(), 0);
  choose(combo, int(comboKeys(combo).indexOf("99999")));
  EXPECT_EQ(gridRows(w), (QList<QStringList>{{"01/02/2016", "Incasso", "200,00", "", "200,00"},
                                             {"10/03/2016", "Giroconto da banca", "100,00", "", "300,00"}}));
  EXPECT_EQ(grid->rowSpan(0, 0), 1);

  // The guard is taken before the key press, since `w` may refer to a destroyed window afterwards.
  const QPointer<Form> window(&w);
  pressKey(w, "Grid1", Qt::Key_Escape);
  EXPECT_TRUE(isClosed(window));
}

TEST_F(MovementReportsTest, VISMOVCACountsEveryEarlierMovementAndNamesEachAccount) {
  Form& w = open<VISMOVCA>();
  EXPECT_EQ(w.control<QTableWidget>("Grid1")->columnCount(), 6);
  // "Alla data:" left untouched takes the start: one day.
  typeDate(w, "text1", "01032016");
  typeDate(w, "text2", "");
  EXPECT_EQ(w.text("text2"), "01/03/2016");
  EXPECT_EQ(w.focusedControl(), "Grid1");
  // The opening balance spans all accounts: 1000 of January and 200 of the cash in February make
  // 1200. Then 1200 - 250.50 = 949.50, - 749.50 = 200 and + 80 = 280.
  EXPECT_EQ(gridRows(w), (QList<QStringList>{
                             {"01/03/2016", "Bonifico fornitore", "", "250,50", "949,50", "Banca Uno"},
                             {"01/03/2016", "Assegno", "", "749,50", "200,00", "Banca Uno"},
                             {"01/03/2016", "Versamento", "80,00", "", "280,00", "Banca Uno"},
                         }));

  // The transfer's two rows leave the balance as it was before them.
  focusControl(w, "text2");
  w.setText("text2", "31/03/2016");
  leaveField(w, "text2");
  const QList<QStringList> rows = gridRows(w);
  // Three rows of the 1st, two of the transfer on the 10th and one of the 20th. The ASSERT stops
  // the test before the fixed indexes below could run past the end.
  ASSERT_EQ(rows.size(), 6);
  EXPECT_EQ(rows[4], (QStringList{"10/03/2016", "Giroconto da banca", "100,00", "", "280,00", "Cassa contante"}));
  // Between its two rows the transfer shows for a moment: 280 - 100 = 180, then + 100 brings back
  // the 280 of the row checked above.
  EXPECT_EQ(rows[3][4], "180,00");
  EXPECT_EQ(rows[5][5], "Banca Uno");
  EXPECT_TRUE(messages.prompts().isEmpty());

  // A refused date says so and leaves the grid as it was; a start after the end lists nothing.
  focusControl(w, "text2");
  w.setText("text2", "31/02/2016");
  leaveField(w, "text2");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  EXPECT_EQ(gridRows(w).size(), 6);
  focusControl(w, "text2");
  // 2016 is a leap year, so this date is accepted, unlike the 31st before it. It lies a day before
  // the start and empties the grid.
  w.setText("text2", "29/02/2016");
  leaveField(w, "text2");
  EXPECT_EQ(gridRows(w).size(), 0);
}

TEST_F(MovementReportsTest, ListMovementsInRangeLeavesAMissingAccountsNameEmpty) {
  int32_t handle = 0;
  ASSERT_EQ(datafiles::open(dataFileName("cx"), handle), 0);
  // Key "00000100" stays clear of the nine the fixture put in, and no account "00077" exists.
  ASSERT_EQ(Table<BankMovementRecord>("cx", handle).put("00000100", movement("00077", "20160501", 5, 0), isam::InsertOnly), 0);
  EXPECT_EQ(datafiles::close(handle), 0);
  const std::vector<CashBookRow> rows = ListMovementsInRange("20160501", "20160501");
  ASSERT_EQ(rows.size(), 1u);
  // The nine movements add up to 1.234.867,89, the large one of "00052" included, and the 5 of
  // this one makes 1.234.872,89.
  EXPECT_EQ(rows[0].cells.value(4), "1.234.872,89");  // every account's movements count
  EXPECT_EQ(rows[0].accountName, "");
}

TEST_F(MovementReportsTest, STAMOVCCPrintsTheRangeWithTheEarlierBalanceCarried) {
  Form& w = open<STAMOVCC>();
  auto* combo = w.control<QComboBox>("combo1");
  // Comparing the last document before and after a click shows whether anything was printed; here
  // it must be unchanged.
  const auto before = lastReportDocument();
  click(w, "command1");  // no account: nothing, not even a message
  EXPECT_EQ(lastReportDocument(), before);
  EXPECT_TRUE(messages.prompts().isEmpty());

  // Dates never entered still show the blank mask: refused at "OK".
  choose(combo, int(comboKeys(combo).indexOf("00051")));
  click(w, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  EXPECT_EQ(w.focusedControl(), "text1");
  EXPECT_EQ(lastReportDocument(), before);
  // Left untouched, a date becomes today.
  typeDate(w, "text1", "");
  EXPECT_EQ(w.text("text1"), TodayText);

  focusControl(w, "text1");
  w.setText("text1", "01/03/2016");
  typeDate(w, "text2", "31032016");
  click(w, "command1");
  // The range starts in March, so the 1000 of January can only enter as the balance carried
  // forward.
  EXPECT_EQ(lastDocumentText(), expectedText(__FILE__, "account_movements.txt"));
  EXPECT_FALSE(w.isClosed());

  // The other Banca Uno prints its own movements; a name no item bears finds no account.
  choose(combo, int(comboKeys(combo).indexOf("00052")));
  click(w, "command1");
  EXPECT_TRUE(lastDocumentText().contains("Mutuo"));
  EXPECT_FALSE(lastDocumentText().contains("Assegno"));
  // Sets the text without choosing an item, as when a name is typed by hand.
  combo->setEditText("Banca Nessuna");
  click(w, "command1");
  // The print still goes through: one page with the typed name and today's date in its heading,
  // and no movement lines.
  EXPECT_EQ(lastReportDocument()->pageLineTexts(),
            QList<QStringList>{accountMovementHeadingLines(TodayText, "Banca Nessuna", "ROSSI SRL")});
}

TEST_F(MovementReportsTest, STAMOVCAPrintsTheCashBookWithOrWithoutTheAccounts) {
  Form& w = open<STAMOVCA>();
  typeDate(w, "text1", "01032016");
  typeDate(w, "text2", "31122016");
  click(w, "command1");
  EXPECT_EQ(lastDocumentText(), expectedText(__FILE__, "cash_book.txt"));
  EXPECT_EQ(lastReportDocument()->orientation, PageOrientation::Portrait);
  // The tick adds the account's name to each line, and the wider lines go with a landscape page.
  // It stays set for the print further down, which is why that heading is the wide one.
  click(w, "check2");
  click(w, "command1");
  EXPECT_EQ(lastDocumentText(), expectedText(__FILE__, "cash_book_accounts.txt"));
  EXPECT_EQ(lastReportDocument()->orientation, PageOrientation::Landscape);

  // A start after the end prints the heading alone.
  typeDate(w, "text1", "01052016");
  typeDate(w, "text2", "01042016");
  click(w, "command1");
  EXPECT_EQ(lastReportDocument()->pageLineTexts(), QList<QStringList>{cashBookHeadingLines(true, "ROSSI SRL")});
}

TEST_F(MovementReportsTest, PagesHoldLinesPerPageLessFourAndAFullLastPageGetsAHeadingPage) {
  // Two movement lines a page: the six of March fill the third page, and a page of heading
  // alone follows.
  LinesPerPage = 6;
  // With 6 lines per page, 6 - 4 = 2 movements fit on each, so the six of March fill exactly three
  // pages. An exact multiple is the edge case: the new page is begun although nothing is left to
  // put on it.
  printCashBook("01/03/2016", "31/03/2016", false, false);
  EXPECT_EQ(lastDocumentText(), expectedText(__FILE__, "cash_book_pages.txt"));
  const QList<QStringList> pages = lastReportDocument()->pageLineTexts();
  ASSERT_EQ(pages.size(), 4);
  // Five heading lines, the two movements and one more line.
  EXPECT_EQ(pages[0].size(), 5 + 2 + 1);
  EXPECT_EQ(pages[3], cashBookHeadingLines(false, "ROSSI SRL"));
}

TEST_F(MovementReportsTest, ACancelledPrintGoesNowhere) {
  const auto before = lastReportDocument();
  const int jobs = printJobsForTests();
  const std::function<void()> prints[] = {
      [] { printAccountMovements("00051", "Banca Uno", "01/01/2016", "31/12/2016", false); },
      [] { printCashBook("01/01/2016", "31/12/2016", true, true); },
  };
  for (const auto& print : prints) {
    // Each print looks at the progress exactly twice and then stops, which shows that the
    // cancellation is noticed while it is still composing.
    ProgressScript progress(2);
    print();
    EXPECT_EQ(progress.looks(), 2);
  }
  // Neither a new document nor a new job may come of it, and no dialog may have been opened on the
  // way.
  EXPECT_EQ(lastReportDocument(), before);
  EXPECT_EQ(printJobsForTests(), jobs);
  EXPECT_TRUE(modals.seen().isEmpty());
}

TEST_F(MovementReportsTest, TheCompositionReadsUnderTheHourglassAndPutsItBack) {
  // Records each switch of the pointer, '+' for on and '-' for off. "+-+-" therefore means two
  // compositions, each switching it on once and off once, with no nesting.
  QString pointer;
  const ScopedHandler busy{setBusyPointer, [&](bool on) { pointer += on ? u'+' : u'-'; }};
  // The composed pages are the printed ones: the printer breaks no page of its own here.
  const std::optional<ReportLines> account = composeAccountMovements("00051", "Banca Uno", "01/03/2016", "31/03/2016");
  // Checked by ASSERT because the optional is dereferenced on the following line.
  ASSERT_TRUE(account);
  // The same expected file serves the print from the STAMOVCC window, so window and direct
  // composition must agree line by line.
  EXPECT_EQ(pagesText(account->pages()), expectedText(__FILE__, "account_movements.txt"));
  const std::optional<ReportLines> cashBook = composeCashBook("01/03/2016", "31/12/2016", true);
  ASSERT_TRUE(cashBook);
  EXPECT_EQ(pagesText(cashBook->pages()), expectedText(__FILE__, "cash_book_accounts.txt"));
  EXPECT_EQ(pointer, "+-+-");

  // Cancelled, nothing comes back and the pointer is back all the same.
  pointer.clear();
  const std::function<std::optional<ReportLines>()> compositions[] = {
      [] { return composeAccountMovements("00051", "Banca Uno", "01/01/2016", "31/12/2016"); },
      [] { return composeCashBook("01/01/2016", "31/12/2016", false); },
  };
  for (const auto& compose : compositions) {
    ProgressScript progress(1);
    // A cancelled composition returns an empty optional rather than the pages made so far.
    EXPECT_FALSE(compose());
  }
  // The early way out has to restore the pointer as well; a missing '-' here would mean the
  // hourglass stays on after a cancellation.
  EXPECT_EQ(pointer, "+-+-");
}

} // namespace
} // namespace zenfo::test
