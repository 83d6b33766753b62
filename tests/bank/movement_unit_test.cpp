// Posting and cancelling movements as units: numbers from "mcc" with their rules for taken
// keys, balances moving only with their movements, due dates reopened by a payment's
// cancellation, every file left as it was by a failure at any write, and balances equal to
// their movements' sums whatever other workstations and killed processes do.
#include "bank/bank_accounts.h"
#include "bank/bank_files.h"
#include "bank/movements.h"
#include "bank_fixture.h"

#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"
#include "common/records/due_date_record.h"
#include "isam/internal.h"
#include "support/data_seeding.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>
#include <random>

namespace zenfo::test {
namespace {

Currency euros(const char* text) { return *Currency::fromText(QString::fromLatin1(text)); }

class MovementUnitTest : public BankTest {
 protected:
  void SetUp() override {
    BankTest::SetUp();
    putAccount("00051", "Banca Uno", 200);
    putAccount("00052", "Banca Due", 0);
  }
  void TearDown() override { isam::setDiskFullFault(false); }

  static MovementEntry deposit(const QString& account, const char* amount) {
    return {account, "20160305", "Versamento", euros(amount), Currency(), false};
  }
  static MovementEntry withdrawal(const QString& account, const char* amount) {
    return {account, "20160306", "Prelevamento", Currency(), euros(amount), false};
  }
  [[nodiscard]] static std::optional<BankMovementRecord> movement(const QString& key) {
    return readRecord<BankMovementRecord>("cx", key);
  }
  static void putDueDate(DueBook book, const QString& key, const QString& movementKey) {
    DueDateRecord due;
    due.PartyKey = "00060";
    due.DueDate = "20160331";
    due.DueAmount = 100;
    if (!movementKey.isEmpty()) {
      due.PaymentDate = "20160310";
      due.MovementKey = movementKey;
    }
    putRecord(book == DueBook::Customers ? "sd" : "sf", key, due);
  }
  static void putOpenDueDate(DueBook book, const QString& key, Currency amount) {
    DueDateRecord due;
    due.PartyKey = "00060";
    due.DueDate = "20160331";
    due.PartyDueKey = due.PartyKey + due.DueDate;
    due.DueAmount = amount.toDouble();
    putRecord(book == DueBook::Customers ? "sd" : "sf", key, due, isam::InsertOnly);
  }
  // Every file a unit writes, counters included.
  static std::vector<std::vector<std::string>> files() { return {dump("cx"), dump("cc"), dump("pr"), dump("sd"), dump("sf")}; }

  // Each account's stored balance against the sum of its movements.
  static void expectBalancesMatchMovements() {
    std::map<QString, Currency> sums;
    for (const std::string& line : dump("cx")) {
      const QStringList f = QString::fromStdString(line).split(u'|');
      sums[f[1]] += Currency::fromDouble(f[5].toDouble()) - Currency::fromDouble(f[6].toDouble());
    }
    for (const std::string& line : dump("cc")) {
      const QStringList f = QString::fromStdString(line).split(u'|');
      EXPECT_EQ(Currency::fromDouble(f[11].toDouble()), sums[f[0]] + (f[0] == "00051" ? euros("200") : Currency()))
          << f[0].toStdString();
      sums.erase(f[0]);
    }
    EXPECT_TRUE(sums.empty()) << "a movement names a missing account";
  }
};

TEST_F(MovementUnitTest, DepositsAndWithdrawalsMoveTheirAccountsBalance) {
  const struct {
    MovementEntry entry;
    const char* key;
    const char* balance;
  } cases[] = {
      {deposit("00051", "1500"), "00000001", "1700"},
      {withdrawal("00051", "1950.50"), "00000002", "-250.50"},
      {withdrawal("99999", "20.10"), "00000003", "-20.10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const Outcome outcome = postMovement(c.entry);
    ASSERT_TRUE(outcome.done());
    EXPECT_EQ(outcome.key, c.key);
    const std::optional<BankMovementRecord> m = movement(c.key);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->AccountKey, c.entry.accountKey);
    EXPECT_EQ(m->AccountDateKey, c.entry.accountKey + c.entry.date);
    EXPECT_EQ(Currency::fromDouble(m->Debit), c.entry.debit);
    EXPECT_EQ(Currency::fromDouble(m->Credit), c.entry.credit);
    EXPECT_EQ(m->FromPaymentFlag, 0);
    EXPECT_EQ(balance(c.entry.accountKey), euros(c.balance));
  }
  EXPECT_EQ(counter("mcc"), 3);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MovementUnitTest, TakenNumbersArePassedOverAndATransfersSecondJumpsAThousand) {
  putMovement("00000001", "00052", "20160101", 0, 0);
  putMovement("00000002", "00052", "20160101", 0, 0);
  ASSERT_EQ(postMovement(deposit("00051", "1")).key, "00000003");

  // A transfer: receiving then giving, consecutive numbers.
  QStringList keys;
  ASSERT_TRUE(postTransfer("20160310", "99999", "00051", "Giroconto", euros("500"), &keys).done());
  EXPECT_EQ(keys, (QStringList{"00000004", "00000005"}));
  EXPECT_EQ(Currency::fromDouble(movement("00000004")->Debit), euros("500"));
  EXPECT_EQ(movement("00000004")->AccountKey, "99999");
  EXPECT_EQ(Currency::fromDouble(movement("00000005")->Credit), euros("500"));
  EXPECT_EQ(balance("99999"), euros("500"));
  EXPECT_EQ(balance("00051"), euros("-299"));

  // The second's number is taken: 1000 further on, and the counter follows.
  putMovement("00000007", "00052", "20160101", 0, 0);
  ASSERT_TRUE(postTransfer("20160310", "00052", "00051", "Giroconto", euros("1"), &keys).done());
  EXPECT_EQ(keys, (QStringList{"00000006", "00001007"}));
  EXPECT_EQ(counter("mcc"), 1007);

  // Taken after the jump too: the next free ones.
  putMovement("00000009", "00052", "20160101", 0, 0);
  putMovement("00001009", "00052", "20160101", 0, 0);
  putMovement("00001010", "00052", "20160101", 0, 0);
  setCounter("mcc", 7);
  ASSERT_TRUE(postTransfer("20160310", "00052", "00051", "Giroconto", euros("1"), &keys).done());
  EXPECT_EQ(keys, (QStringList{"00000008", "00001011"}));
  EXPECT_EQ(counter("mcc"), 1011);
}

TEST_F(MovementUnitTest, AMovementOnAMissingAccountWritesNothing) {
  const auto before = files();
  const Outcome outcome = postTransfer("20160310", "00051", "00077", "Giroconto", euros("5"));
  EXPECT_TRUE(outcome.failed());
  EXPECT_EQ(outcome.position, 1147);
  EXPECT_EQ(files(), before);
}

TEST_F(MovementUnitTest, CancellingReversesTheBalanceAndReopensWhatAPaymentClosed) {
  ASSERT_TRUE(postMovement(deposit("00051", "300")).done());                                     // 00000001
  ASSERT_TRUE(postMovements({{{"00051", "20160310", "Incasso", euros("100"), Currency(), true}}}).done());  // 00000002
  putDueDate(DueBook::Customers, "00000010", "00000002");
  putDueDate(DueBook::Customers, "00000011", "00000002");
  putDueDate(DueBook::Customers, "00000012", "00000001");  // names a movement not from a payment
  putDueDate(DueBook::Suppliers, "00000020", "00000002");
  putDueDate(DueBook::Suppliers, "00000021", "");

  const auto dueBefore = std::pair{dump("sd"), dump("sf")};
  ASSERT_TRUE(cancelMovement("00000001").done());
  EXPECT_EQ(balance("00051"), euros("300"));
  EXPECT_FALSE(movement("00000001"));
  EXPECT_EQ(std::pair(dump("sd"), dump("sf")), dueBefore);  // flag 0 reopens nothing

  ASSERT_TRUE(cancelMovement("00000002").done());
  EXPECT_EQ(balance("00051"), euros("200"));
  for (const std::string& line : dump("sd")) EXPECT_EQ(line.find("00000002"), std::string::npos) << line;
  for (const std::string& line : dump("sf")) EXPECT_EQ(line.find("00000002"), std::string::npos) << line;
  EXPECT_EQ(dump("sd").size(), 3u);
  EXPECT_NE(dump("sd")[2].find("00000001"), std::string::npos);
  EXPECT_EQ(counter("mcc"), 2);  // numbers are never given back

  const Outcome gone = cancelMovement("00000002");
  EXPECT_TRUE(gone.failed());
  EXPECT_EQ(gone.position, 8502);
}

TEST_F(MovementUnitTest, AFailureAtAnyWriteLeavesEveryFileAsItWas) {
  ASSERT_TRUE(postMovements({{{"00051", "20160310", "Incasso", euros("100"), Currency(), true}}}).done());
  putDueDate(DueBook::Customers, "00000010", "00000001");
  putDueDate(DueBook::Suppliers, "00000020", "00000001");
  putMovement("00000003", "00052", "20160101", 0, 0);  // the transfer's second meets a taken key

  const struct {
    const char* name;
    std::function<Outcome()> run;
  } operations[] = {
      {"movement", [] { return postMovement(deposit("00051", "10")); }},
      {"transfer", [] { return postTransfer("20160310", "00052", "00051", "Giroconto", euros("7")); }},
      {"cancellation", [] { return cancelMovement("00000001"); }},
  };
  for (const auto& op : operations) {
    SCOPED_TRACE(op.name);
    bool done = false;
    for (int n = 0; n < 200 && !done; ++n) {
      const auto before = files();
      messages.clear();
      isam::setDiskFullAfterWrites(n);
      const Outcome outcome = op.run();
      isam::setDiskFullFault(false);
      done = outcome.done();
      if (!done) {
        EXPECT_TRUE(outcome.failed()) << n;
        EXPECT_TRUE(!outcome.reported || !messages.shown().empty()) << n;  // told, now or by the window
        EXPECT_EQ(files(), before) << "after a failure at write " << n;
      }
    }
    EXPECT_TRUE(done);
    expectBalancesMatchMovements();
  }
}

// Random registrations, changes and deletions of accounts, deposits, withdrawals, transfers,
// payments (random due dates ticked, partial and over-payments) and cancellations, some of them
// meeting a full disk at a random write. After every step each balance is its movements' sum,
// no movement names a missing account and every paid due date names a payment's movement that
// exists. Another run: ZENFO_BANK_SEED=<seed>.
TEST_F(MovementUnitTest, RandomOperationsWithRandomFailuresKeepEveryBalanceWhole) {
  const char* fromEnvironment = std::getenv("ZENFO_BANK_SEED");
  const uint32_t seed = fromEnvironment ? uint32_t(std::strtoul(fromEnvironment, nullptr, 10)) : std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  auto pick = [&](const auto& items) { return items[random() % items.size()]; };
  auto amount = [&] { return Currency::fromUnits(int64_t(1 + random() % 100000) * 100); };
  auto bankNamed = [](const QString& name) {
    BankAccountEntry entry;
    entry.name = name;
    return entry;
  };
  int dueDates = 0;
  setCounter("conto", 60);  // past the accounts the fixture put in directly
  // Whatever an operation answers, on a full disk or not, the operator is told: a refusal beeps
  // or says why, a failure was reported or carries the status to report.
  const auto told = [](const Outcome& o) {
    return o.done() || (o.refused() && (o.beep || !o.message.isEmpty())) ||
           (o.failed() && (o.reported || o.status != isam::Ok));
  };

  for (int step = 0; step < 120; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    std::vector<QString> accounts;
    for (const BankAccountItem& item : listBankAccounts(CashAccountListed::Yes)) accounts.push_back(item.key);
    // Every account may have been deleted by now; the operations below each name one.
    if (accounts.empty()) {
      EXPECT_TRUE(told(registerBankAccount(bankNamed(QStringLiteral("Banca %1").arg(step)))));
      continue;
    }
    std::vector<QString> movements;
    for (const std::string& line : dump("cx")) movements.push_back(QString::fromStdString(line.substr(0, 8)));

    if (random() % 4 == 0) isam::setDiskFullAfterWrites(int(random() % 6));
    Outcome outcome = Outcome::success();
    switch (random() % 10) {
      case 0: outcome = registerBankAccount(bankNamed(QStringLiteral("Banca %1").arg(step))); break;
      case 1: {
        BankAccountEntry entry;
        entry.name = QStringLiteral("Cambiata %1").arg(step);
        const QString key = pick(accounts);
        const std::optional<BankAccountRecord> loaded = readBankAccount(key);
        outcome = changeBankAccount(key, loaded ? bankAccountEntryOf(*loaded) : BankAccountEntry{}, entry);
        break;
      }
      case 2: outcome = deleteBankAccount(pick(accounts)); break;
      case 3: outcome = postMovement({pick(accounts), "20160401", "Versamento", amount(), Currency(), false}); break;
      case 4: outcome = postMovement({pick(accounts), "20160402", "Prelevamento", Currency(), amount(), false}); break;
      case 5: outcome = postTransfer("20160403", pick(accounts), pick(accounts), "Giroconto", amount()); break;
      case 6: {
        QStringList keys;
        const QString account = pick(accounts);
        if (postMovements({{{account, "20160404", "Incasso", amount(), Currency(), true}}}, &keys).done()) {
          isam::setDiskFullFault(false);
          putDueDate(DueBook::Customers, QStringLiteral("%1").arg(++dueDates, 8, 10, QChar(u'0')), keys[0]);
          putDueDate(DueBook::Suppliers, QStringLiteral("%1").arg(++dueDates, 8, 10, QChar(u'0')), keys[0]);
        }
        break;
      }
      case 7: {
        isam::setDiskFullFault(false);
        for (const char* book : {"sd", "sf"})
          putOpenDueDate(book == std::string("sd") ? DueBook::Customers : DueBook::Suppliers,
                         QStringLiteral("%1").arg(++dueDates, 8, 10, QChar(u'0')), amount());
        break;
      }
      case 8: {
        // A payment of some open due dates of one book: partial, exact or over.
        const DueBook book = random() % 2 ? DueBook::Customers : DueBook::Suppliers;
        DueDatePayment paid{book, "20160405", {}};
        Currency ticked;
        for (const std::string& line : dump(book == DueBook::Customers ? "sd" : "sf")) {
          const QStringList f = QString::fromStdString(line).split(u'|');
          if (!f[9].isEmpty() || random() % 2) continue;
          paid.dueDates.push_back({f[0], Currency::fromDouble(f[4].toDouble())});
          ticked += paid.dueDates.back().listedAmount;
        }
        const Currency paidAmount = random() % 3 == 0 ? ticked : amount();
        if (!(paidAmount > Currency())) break;
        MovementEntry movement{pick(accounts), "20160405", "Pagamento", Currency(), Currency(), true};
        (book == DueBook::Customers ? movement.debit : movement.credit) = paidAmount;
        outcome = postPayment(movement, paid);
        break;
      }
      default:
        if (!movements.empty()) outcome = cancelMovement(pick(movements));
    }
    EXPECT_TRUE(told(outcome)) << outcome.message.toStdString();
    isam::setDiskFullFault(false);
    messages.clear();

    expectBalancesMatchMovements();
    std::set<QString> fromPayments;
    for (const std::string& line : dump("cx")) {
      const QStringList f = QString::fromStdString(line).split(u'|');
      if (f[8] == "1") fromPayments.insert(f[0]);
    }
    // A paid due date names a payment's movement that exists; an open one names none.
    for (const char* book : {"sd", "sf"})
      for (const std::string& line : dump(book)) {
        const QStringList f = QString::fromStdString(line).split(u'|');
        const QString movement = f[9];
        EXPECT_TRUE(movement.isEmpty() || fromPayments.contains(movement)) << line;
        EXPECT_EQ(movement.isEmpty(), f[6].isEmpty()) << line;
      }
    if (HasFailure()) return;
  }
}

// Child processes post and cancel on the same accounts; each ends by _exit so nothing of the
// test's own state runs twice.
template <typename Work>
pid_t forkWorker(Work work) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  workingContext().forget<CounterRecord>();
  if (workingContext().openQuietly<CounterRecord>() != 0) ::_exit(2);
  ::_exit(work() ? 0 : 3);
}

TEST_F(MovementUnitTest, TwoWorkstationsPostingAndCancellingLoseNothing) {
  EXPECT_EQ(workingContext().closeQuietly<CounterRecord>(), 0);
  const pid_t first = forkWorker([] {
    for (int n = 0; n < 150; ++n) {
      if (!postMovement(deposit("00051", "1.01")).done()) return false;
      if (!postTransfer("20160310", "00052", "00051", "Giroconto", euros("0.37")).done()) return false;
    }
    return true;
  });
  const pid_t second = forkWorker([] {
    for (int n = 0; n < 150; ++n) {
      QStringList keys;
      if (!postTransfer("20160310", "00051", "99999", "Giroconto", euros("2.5"), &keys).done()) return false;
      if (!postMovement(withdrawal("00052", "0.11")).done()) return false;
      if (n % 3 == 0 && !cancelMovement(keys[1]).done()) return false;
    }
    return true;
  });
  for (pid_t child : {first, second}) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  ASSERT_EQ(workingContext().openQuietly<CounterRecord>(), 0);
  expectBalancesMatchMovements();
  EXPECT_EQ(dump("cx").size(), size_t(150 * 3 + 150 * 3 - 50));
}

// A child posting a transfer is ended before each of its disk operations in turn, so at every
// point where what it left on disk differs, before, during and after its unit's commit: each time
// both movements of the transfer are there or neither, and every balance is its movements' sum.
TEST_F(MovementUnitTest, AProcessKilledWhilePostingTransfersLeavesThemWholeOrAbsent) {
  EXPECT_EQ(workingContext().closeQuietly<CounterRecord>(), 0);
  for (int operations = 0;; ++operations) {
    SCOPED_TRACE(operations);
    ASSERT_LT(operations, 10000) << "a transfer never ends";
    const pid_t child = forkWorker([operations] {
      isam::detail::setCrashAfterDiskOperations(operations);
      return postTransfer("20160310", "00052", "00051", "Giroconto", euros("3.33")).done();
    });
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(workingContext().openQuietly<CounterRecord>(), 0);
    expectBalancesMatchMovements();
    EXPECT_EQ(dump("cx").size() % 2, 0u);
    EXPECT_EQ(workingContext().closeQuietly<CounterRecord>(), 0);
    if (WEXITSTATUS(status) == 0) break;
    ASSERT_EQ(WEXITSTATUS(status), isam::detail::kCrashExitCode);
  }
  EXPECT_FALSE(dump("cx").empty());
}

} // namespace
} // namespace zenfo::test
