// An account's total over the three VAT journals.
#include "common/account_totals.h"

#include "company_year_fixture.h"

namespace zenfo::test {
namespace {

// Writes seven journal lines through one template, so that the three journals differ only in
// record type and journal code.
class AccountTotals : public CompanyYearTest {
protected:
  void SetUp() override {
    // The base set-up runs before the first line is written.
    CompanyYearTest::SetUp();
    // Account 00060 in all three journals, next to lines of 00059 and 00061 in the same index.
    sales(" 1", "00060", 300.00, 66.00, 0);
    sales(" 2", "00060", -100.00, -22.00, 0); // a credit note
    sales(" 3", "00061", 1000.00, 220.00, 0);
    purchase(" 4", "00059", 70.00, 15.40, 0);
    purchase(" 5", "00060", 50.00, 11.00, 10.55);
    receipts(" 6", "00060", 0.10, 0.02, 0.20);
    receipts(" 7", "00061", 5.00, 1.10, 0);
  }
  // R must be the record type belonging to the journal code, since the record is stored as
  // whatever R's toRecord gives; the three wrappers below keep the pairs together.
  template <typename R>
  static void line(const char* journal, const std::string& key, const QString& account, double taxable, double vat,
                   double other) {
    R line;
    line.AccountKey = account;
    line.TaxableAmount = taxable;
    line.VatAmount = vat;
    line.OtherAmount = other;
    put(journal, key, line.toRecord());
  }
  static void sales(const std::string& key, const QString& account, double taxable, double vat, double other) {
    line<SalesJournalRecord>("iv", key, account, taxable, vat, other);
  }
  static void purchase(const std::string& key, const QString& account, double taxable, double vat, double other) {
    line<PurchaseJournalRecord>("ia", key, account, taxable, vat, other);
  }
  static void receipts(const std::string& key, const QString& account, double taxable, double vat, double other) {
    line<ReceiptsJournalRecord>("ic", key, account, taxable, vat, other);
  }
};

// The neighbours 00059 and 00061 show up a sum that starts too early or runs on too far. Adding
// VAT would show as well: 00060 would come to 315.87 instead of 260.85.
TEST_F(AccountTotals, TaxableAndOutsideVatAmountsOfTheAccountsLines) {
  const struct {
    const char* account;
    const char* total;
  } cases[] = {
      // 300 - 100 in sales, 50 + 10.55 in purchases, 0.10 + 0.20 in receipts; never the VAT.
      {"00060", "260.8500"},
      {"00061", "1005.0000"},
      {"00059", "70.0000"},
      {"00062", "0.0000"}, // no lines
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.account);
    ExchangeCode = c.account;
    // A non-zero start proves that the total is set afresh: without that, 00062, which has no
    // lines, would still show 99.
    AccountAmountTotal = Currency::fromWhole(99);
    EXPECT_TRUE(SumAccountVatAmounts());
    EXPECT_EQ(AccountAmountTotal.toString(), c.total);
    // The sum must leave none of the three journals open, even for an account without lines.
    EXPECT_FALSE(workingContext().isOpen<PurchaseJournalRecord>());
    EXPECT_FALSE(workingContext().isOpen<SalesJournalRecord>());
    EXPECT_FALSE(workingContext().isOpen<ReceiptsJournalRecord>());
  }
  // Checked after the loop, so it covers all four accounts.
  EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace zenfo::test
