// The causale table, the amounts the windows work out, the numbering shared by "ra" and "Kra",
// and the reading of one payee's records.
#include "withholding_fixture.h"

#include "common/counters.h"
#include "common/data_file_access.h"
#include "common/file_set.h"
#include "withholding/cu_causale.h"
#include "withholding/withholding_amounts.h"
#include "withholding/withholding_files.h"
#include "support/data_seeding.h"

#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

namespace zenfo::test {
namespace {

// The parsed result is dereferenced unchecked, so the text must be a readable amount, with a point
// for the decimals.
Currency amount(const char* text) { return *Currency::fromText(QString::fromLatin1(text)); }

TEST(CuCausaleList, TheEntriesAreTheCodesWithTheirDescriptionsAndGiveTheirCodesBack) {
  // The expected file ends its last line with a line break, which join does not add after the last
  // entry.
  EXPECT_EQ(cuCausaleEntries().join(u'\n') + u'\n', expectedFile("cu_causali.txt"));
  // The typographic apostrophe and the closing blank are part of the entry and must not be trimmed
  // away.
  EXPECT_TRUE(cuCausaleEntries()[6].endsWith(QStringLiteral("reddito d’impresa ")));
  const struct {
    const char* entry;
    const char* code;
  } cases[] = {{"A  prestazioni", "A"}, {"L1 redditi", "L1"}, {"Z  titolo", "Z"}, {"", ""}};
  // The code is what stands before the first blank, whether one or two blanks follow it, and an
  // empty entry gives an empty code.
  for (const auto& c : cases) EXPECT_EQ(cuCausaleCodeOf(QString::fromUtf8(c.entry)), c.code) << c.entry;
}

// Rounding takes two steps, and the result can depend on it: 0.99 at 0.5 per cent is 0.00495,
// which becomes 0.0050 and then 0.01, while rounding straight to the cent would give 0.00.
TEST(WithholdingAmounts, TheWithholdingIsRoundedHalfUpToTheCentAfterFourDecimals) {
  const struct {
    const char *subject, *notSubject, *rate, *withholding, *paid;
  } cases[] = {
      {"1000", "0", "20", "200", "800"},
      {"1000", "150", "20", "200", "950"},
      {"33.33", "0", "20", "6.67", "26.66"},      // 6.666
      {"0.25", "0", "2", "0.01", "0.24"},         // exactly half a cent
      {"0.99", "0", "0.5", "0.01", "0.98"},       // 0.00495 keeps 0.0050 first, then goes up
      {"1000", "100", "0", "0", "1100"},          // a zero rate
      {"12345678.99", "0", "20", "2469135.80", "9876543.19"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subject + std::string(" @ ") + c.rate);
    const ComputedWithholding computed = ComputeWithholding(amount(c.subject), amount(c.notSubject), amount(c.rate));
    EXPECT_EQ(computed.withholding, amount(c.withholding));
    // The amount paid is the subject amount plus the part not subject, less the rounded
    // withholding: 1000 + 150 - 200 = 950.
    EXPECT_EQ(computed.amountPaid, amount(c.paid));
  }
  EXPECT_EQ(ComputeCuTaxable(amount("1000"), Currency(), Currency()), amount("1000"));
  EXPECT_EQ(ComputeCuTaxable(amount("1000"), amount("150.5"), amount("200")), amount("649.5"));
  // The result is not held at zero: 100 less 200 gives -100.
  EXPECT_EQ(ComputeCuTaxable(amount("100"), Currency(), amount("200")), amount("-100"));
}

// Builds records for both files without a number, which insertWithholdingRecord assigns and
// returns as the key.
class WithholdingNumbering : public WithholdingTest {
 protected:
  static WithholdingCuRecord cuRecord(const char* supplier, const char* date, double withholding) {
    WithholdingCuRecord r;
    r.SupplierKey = supplier;
    r.PaymentDate = date;
    // Joined only once both parts are set, "00061" and "20160105" giving "0006120160105". With
    // supplier keys of equal length, such keys sort by supplier and then by date.
    r.SupplierDateKey = r.SupplierKey + r.PaymentDate;
    r.CausaleCode = "A";
    r.Withholding = withholding;
    return r;
  }
  static WithholdingRecord oldRecord(const char* supplier, const char* date, double withholding) {
    WithholdingRecord r;
    r.SupplierKey = supplier;
    r.PaymentDate = date;
    r.SupplierDateKey = r.SupplierKey + r.PaymentDate;
    r.Withholding = withholding;
    return r;
  }
  static std::vector<std::string> keys(std::string_view prefix) {
    std::vector<std::string> out;
    // The key is the part of each dumped line before its first bar.
    for (const std::string& line : dump(prefix)) out.push_back(line.substr(0, line.find('|')));
    return out;
  }
};

TEST_F(WithholdingNumbering, BothFilesTakeTheNextFreeNumberOfOneCounter) {
  ASSERT_EQ(counter("mra"), 0);
  EXPECT_EQ(insertWithholdingRecord(oldRecord("00061", "20160105", 20)).key, "00000001");
  EXPECT_EQ(insertWithholdingRecord(oldRecord("00061", "20160106", 20)).key, "00000002");
  EXPECT_EQ(insertWithholdingRecord(cuRecord("00062", "20160107", 30)).key, "00000003");
  EXPECT_EQ(keys("ra"), (std::vector<std::string>{"00000001", "00000002"}));
  EXPECT_EQ(keys("Kra"), std::vector<std::string>{"00000003"});
  EXPECT_EQ(counter("mra"), 3);

  // A counter put back behind the keys in the file skips them and ends on the number used.
  putRecord("Kra", "00000005", cuRecord("00061", "20160101", 1).toRecord());
  // With the counter at 2 the next number would be 3, but Kra already holds it, so 4 is used. The
  // following insert finds 5 taken and uses 6.
  setCounter("mra", 2);
  EXPECT_EQ(insertWithholdingRecord(cuRecord("00061", "20160108", 40)).key, "00000004");
  EXPECT_EQ(insertWithholdingRecord(cuRecord("00061", "20160109", 50)).key, "00000006");
  EXPECT_EQ(counter("mra"), 6);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_FALSE(workingContext().isOpen<WithholdingRecord>());  // each file is closed again
  EXPECT_FALSE(workingContext().isOpen<WithholdingCuRecord>());
}

TEST_F(WithholdingNumbering, AFailedInsertIsReportedAndUsesUpItsNumber) {
  // The fault lets the writes of the counter through and stops the next one, the insert's.
  Outcome outcome;
  int writes = 0;
  // Raises the number of writes allowed until the counter's update gets through and the insert's
  // does not. The messages are cleared in each round, so those checked below come from the last
  // one.
  for (; writes < 200; ++writes) {
    setCounter("mra", 0);
    messages.clear();
    isam::setDiskFullAfterWrites(writes);
    outcome = insertWithholdingRecord(cuRecord("00061", "20160105", 20));
    isam::setDiskFullFault(false);
    if (counter("mra") == 1) break;
  }
  ASSERT_LT(writes, 200);
  EXPECT_TRUE(outcome.failed());
  EXPECT_TRUE(dump("Kra").empty());
  ASSERT_FALSE(messages.shown().empty());
  EXPECT_EQ(messages.shown().back(), errorBox(" 11", "registrazione dati", "ritenute acconto", " 8852"));
  // The counter is free again: the next registration takes the following number.
  EXPECT_EQ(insertWithholdingRecord(cuRecord("00061", "20160105", 20)).key, "00000002");
}

// Each process fills a different file from the one counter, so the test covers the sharing between
// files as well as between processes.
TEST_F(WithholdingNumbering, TwoProcessesRegisteringAtOnceShareNoNumberAndLoseNone) {
  constexpr int PerProcess = 15;
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = ::fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      // The child opens the counter's file for itself before registering. Its exit codes tell the
      // parent which step failed: 2 for this opening, 3 for an insert.
      if (workingContext().openQuietly<CounterRecord>() != 0) ::_exit(2);
      for (int n = 0; n < PerProcess; ++n) {
        const Outcome done = i == 0 ? insertWithholdingRecord(oldRecord("00061", "20160105", n + 1))
                                    : insertWithholdingRecord(cuRecord("00062", "20160105", n + 1));
        if (!done.done()) ::_exit(3);
      }
      ::_exit(0);
    }
  }
  // Both children must have ended before the files are read, or the counts below could miss
  // records still being written.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  std::vector<std::string> all = keys("ra");
  const std::vector<std::string> cu = keys("Kra");
  EXPECT_EQ(all.size(), std::size_t(PerProcess));
  EXPECT_EQ(cu.size(), std::size_t(PerProcess));
  all.insert(all.end(), cu.begin(), cu.end());
  // The keys have leading zeros, so sorting them as text puts them in number order. Equality with
  // 1 to 30 then rules out both a repeated number and a gap.
  std::ranges::sort(all);
  std::vector<std::string> expected;
  for (int n = 1; n <= 2 * PerProcess; ++n) expected.push_back(counterKey("mra", n));
  EXPECT_EQ(all, expected);
  EXPECT_EQ(counter("mra"), 2 * PerProcess);
}

TEST_F(WithholdingNumbering, APayeesRecordsComeInRegistrationOrPaymentDateOrder) {
  // The dates are registered out of order so that the two orders differ, and 00062 has the
  // earliest date so that a record of another payee would show at once.
  for (auto [supplier, date] : {std::pair{"00061", "20160310"}, {"00062", "20160101"}, {"00061", "20160105"},
                                {"00061", "20160720"}})
    ASSERT_TRUE(insertWithholdingRecord(cuRecord(supplier, date, 1)).done());
  // The reading works on a table that is already open, and the inserts close the file behind them,
  // so it is opened here and closed at the end.
  OpenWithholdingCuFile();
  auto dates = [](WithholdingOrder order) {
    std::vector<WithholdingCuRecord> records;
    EXPECT_EQ(supplierWithholdings(withholdingCuTable(), "00061", order, records), 0);
    std::vector<QString> out;
    for (const auto& r : records) out.push_back(r.PaymentDate);
    return out;
  };
  // Registration order follows the numbers given at insertion, so March comes before January;
  // payment date order puts January first.
  EXPECT_EQ(dates(WithholdingOrder::Registration), (std::vector<QString>{"20160310", "20160105", "20160720"}));
  EXPECT_EQ(dates(WithholdingOrder::PaymentDate), (std::vector<QString>{"20160105", "20160310", "20160720"}));
  CloseWithholdingCuFile();
}

} // namespace
} // namespace zenfo::test
