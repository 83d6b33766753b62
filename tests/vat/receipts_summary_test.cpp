// RIEPCORR: the receipts of a range of dates summed by rate text, in the order the rates are
// first met, and the window's date rules.
#include "vat_fixture.h"

#include "common/globals.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "common/numbers.h"
#include "support/scoped_handler.h"
#include "vat/receipts_summary.h"
#include "vat/ui/RIEPCORR.h"

#include <QLabel>

namespace zenfo::test {
namespace {

// Checks the sums of receipts by rate text, first on journal lines built here and then through the
// RIEPCORR window. In the direct test the lines go through summariseReceipts, and shown turns the
// rows into the texts a user would read, so order, amounts and blanks are compared at once. The
// dates passed here are days of May 2016, made into year-month-day keys. The window tests start
// from a book of receipts and follow the result into numbered labels, then check when it is
// emptied and when a refused date leaves it alone.
ReceiptsJournalRecord receipt(const QString& day, const QString& rate, double taxable, double vat, double other = 0,
                              const QString& code = "22") {
  ReceiptsJournalRecord r;
  r.RegistrationDateKey = "201605" + day;
  r.VatRateText = rate;
  r.VatCode = code;
  r.TaxableAmount = taxable;
  r.VatAmount = vat;
  r.OtherAmount = other;
  return r;
}

// Amounts are held as formatted text, so that a blank for zero can be told from "0,00".
struct Row {
  QString rate;
  QString total;
  QString taxable;
  QString vat;
  bool operator==(const Row&) const = default;
};
// GoogleTest finds this by the type of its argument and uses it in failure messages, so it must
// stay in the same namespace as Row.
void PrintTo(const Row& r, std::ostream* os) {
  *os << "{" << r.rate.toStdString() << "|" << r.total.toStdString() << "|" << r.taxable.toStdString() << "|"
      << r.vat.toStdString() << "}";
}

// A column's text as the window shows it: nothing for 0.
QString shownAmount(Currency amount) { return amount.isZero() ? QString() : formatAmount(amount); }

std::vector<Row> shown(const ReceiptsSummary& summary) {
  std::vector<Row> rows;
  for (const ReceiptsRateRow& r : summary.rows)
    rows.push_back({r.rateText, shownAmount(r.total), shownAmount(r.taxable), shownAmount(r.vat)});
  return rows;
}

TEST(ReceiptsSummary, SumsByRateTextInTheOrderFirstMet) {
  struct Case {
    const char* what;
    std::vector<ReceiptsJournalRecord> lines;
    QString from, to;
    std::vector<Row> rows;
    QString grandTotal;
  };
  // In the second case the range takes in the 14th and the 20th but not the 21st: " 22" has 5 +
  // 100 = 105 taxable and 1,10 + 22 = 23,10 VAT, so 128,10, and with 11,00 for " 10" the grand
  // total is 139,10. An amount outside VAT adds neither a row nor anything to the total. In the
  // last case 10 and -10 cancel, yet " 4" keeps its row with blank amounts.
  const Case cases[] = {
      {"one day",
       {receipt("14", " 22", 5, 1.1), receipt("15", " 22", 100, 22), receipt("16", " 22", 7, 1.54)},
       "20160515", "20160515", {{" 22", "122,00", "100,00", "22,00"}}, "122,00"},
      {"both ends included",
       {receipt("14", " 22", 5, 1.1), receipt("15", " 10", 10, 1), receipt("20", " 22", 100, 22), receipt("21", " 22", 1, 0.22)},
       "20160514", "20160520", {{" 22", "128,10", "105,00", "23,10"}, {" 10", "11,00", "10,00", "1,00"}}, "139,10"},
      {"amounts outside VAT left out",
       {receipt("15", "", 0, 0, 50), receipt("15", " 22", 10, 2.2)},
       "20160515", "20160515", {{" 22", "12,20", "10,00", "2,20"}}, "12,20"},
      {"two codes of one rate share a row",
       {receipt("15", " 22", 10, 2.2, 0, "22"), receipt("15", " 22", 20, 4.4, 0, "22B")},
       "20160515", "20160515", {{" 22", "36,60", "30,00", "6,60"}}, "36,60"},
      {"rate texts that differ in form stay apart",
       {receipt("15", " 22", 10, 2.2), receipt("15", "22", 10, 2.2), receipt("15", " 22.0", 10, 2.2)},
       "20160515", "20160515",
       {{" 22", "12,20", "10,00", "2,20"}, {"22", "12,20", "10,00", "2,20"}, {" 22.0", "12,20", "10,00", "2,20"}}, "36,60"},
      {"a rate whose sums are 0 shows no amounts",
       {receipt("15", " 4", 10, 0.4), receipt("15", " 4", -10, -0.4), receipt("15", " 0", 5, 0, 0, "E10")},
       "20160515", "20160515", {{" 4", "", "", ""}, {" 0", "5,00", "5,00", ""}}, "5,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReceiptsSummary summary = summariseReceipts(c.lines, c.from, c.to);
    EXPECT_EQ(shown(summary), c.rows);
    EXPECT_EQ(shownAmount(summary.grandTotal), c.grandTotal);
  }
}

class ReceiptsSummaryWindowTest : public VatTest {
 protected:
  void SetUp() override {
    VatTest::SetUp();
    loadTestBook("receipts_rates.book");
  }
  ~ReceiptsSummaryWindowTest() override { closeWindows(); }

  static QPointer<Form> open() { return openWindow("RIEPCORR", [] { return new RIEPCORR; }, OpenMode::Child); }
  static QString cell(Form& w, const QString& column, int row) {
    const auto* label = w.findChild<QLabel*>(QStringLiteral("%1(%2)").arg(column).arg(row));
    return label ? label->text() : QStringLiteral("<none>");
  }
};

TEST_F(ReceiptsSummaryWindowTest, EveryRateOfTheDayIsShownBeyondTheSeventhRow) {
  QPointer<Form> w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->text("text1"), TodayText);  // 15/05/2016
  click(*w, "command1");
  // Text2 was empty when command1 was clicked; it is filled from text1, which makes the range a
  // single day.
  EXPECT_EQ(w->text("Text2"), "15/05/2016");  // left untouched: the one day
  const QStringList rates = {" 22", " 10", " 4", " 5", " 0", " 8", " 12", " 5.5"};
  // The eighth row comes after the headings' index 8.
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(cell(*w, "Aliquota", row), rates[row - 1]) << row;
  // Index 8 belongs to the column headings, so the rows run from 1 to 7 and go on at 9. The eighth
  // rate, rates[7], is therefore looked for in "Aliquota(9)".
  EXPECT_EQ(cell(*w, "Aliquota", 8), "Aliquota");
  EXPECT_EQ(cell(*w, "Aliquota", 9), " 5.5");
  EXPECT_EQ(cell(*w, "Imponibile", 9), "100,00");
  EXPECT_EQ(cell(*w, "Iva", 9), "5,50");
  EXPECT_EQ(cell(*w, "Totale", 9), "105,50");
  // The area shows the eighth row and none past it.
  EXPECT_TRUE(w->control("Aliquota(9)")->isVisibleTo(w));
  EXPECT_FALSE(w->control("Aliquota(10)")->isVisibleTo(w));
  // The fifth row is the " 0" rate: its VAT is zero and shows as blank.
  EXPECT_EQ(cell(*w, "Iva", 5), "");
  EXPECT_EQ(w->text("Label3"), "866,50");
  EXPECT_TRUE(messages.shown().empty());

  // Entering a date empties the summary.
  focusControl(*w, "Text2");
  EXPECT_EQ(cell(*w, "Aliquota", 1), "");
  EXPECT_EQ(cell(*w, "Aliquota", 9), "");
  EXPECT_FALSE(w->control("Aliquota(9)")->isVisibleTo(w));
  EXPECT_EQ(w->text("Label3"), "");
}

TEST_F(ReceiptsSummaryWindowTest, RefusedDatesComputeNothing) {
  QPointer<Form> w = open();
  click(*w, "command1");
  ASSERT_EQ(w->text("Label3"), "866,50");
  // The start is still 15/05/2016, so this end date lies before it and the range is refused.
  w->setText("Text2", "31/12/2015");
  {
    // The message is read with the ordinary pointer, and the hourglass does not outlive the refusal.
    int busy = 0;
    QStringList busyAtMessage;
    // The counter goes up when the busy pointer is set and down when it is released. The message
    // handler writes the count after the prompt, so the final 0 shows the pointer was already
    // released when the message appeared. Both handlers refer to local variables and must be
    // declared after them, so that they are removed first.
    const ScopedHandler pointer{setBusyPointer, [&](bool on) { busy += on ? 1 : -1; }};
    const ScopedHandler message{setMessageHandler, [&](const QString& prompt, int, const QString&) {
                                  busyAtMessage << prompt + u' ' + QString::number(busy);
                                  return 1;
                                }};
    click(*w, "command1");
    EXPECT_EQ(busyAtMessage, QStringList{"La data inserita non è valida 0"});
    EXPECT_EQ(busy, 0);
  }
  // The refusal comes before any computing, so the earlier summary is still shown.
  EXPECT_EQ(w->text("Label3"), "866,50");
  EXPECT_EQ(cell(*w, "Aliquota", 1), " 22");
  w->setText("Text2", "31/12/2015");
  // The handler of the block above kept its message from the fixture's recorder, so this second
  // refusal is the single one listed, now with its icon and title.
  click(*w, "command1");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"La data inserita non è valida", 48, "Errore"}}));

  messages.clear();
  focusControl(*w, "text1");
  w->setText("text1", "32/05/2016");
  // An impossible day is refused as soon as the field is left, without command1, and the focus
  // goes back to text1.
  leaveField(*w, "text1");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  EXPECT_EQ(focusedControl(*w), QStringLiteral("text1"));
}

} // namespace
} // namespace zenfo::test
