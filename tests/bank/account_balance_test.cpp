// The balance rule and the account lock: exact sums in both directions, nothing written for an
// account that cannot be read, the lock nesting inside a unit and waited for when another
// workstation holds it, and two workstations updating one balance without losing an update.
#include "bank/bank_files.h"
#include "bank_fixture.h"

#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/record_lock_wait.h"
#include "common/records/data_files.h"
#include "common/file_set.h"
#include "common/archive_errors.h"
#include "support/data_seeding.h"

#include <sys/wait.h>
#include <unistd.h>

namespace zenfo::test {
namespace {

// Checks UpdateAccountBalance, which adds the debit to an account's stored balance and takes the
// credit away, under a lock on the account's key. Balances are written with putAccount and read
// back with balance, and dump compares the archive as a whole. A second handle opened on the cc
// file plays the other workstation, and in the last test two forked processes do. A lock taken
// inside a unit lasts as long as the unit, so the order in which sessions and units end decides
// when others get in.
class AccountBalanceTest : public BankTest {};

// The text must be a readable amount with a decimal point: the optional is dereferenced without a
// test.
Currency accountBalanceEuros(const char* text) { return *Currency::fromText(QString::fromLatin1(text)); }

TEST_F(AccountBalanceTest, DebitsRaiseAndCreditsLowerTheBalanceToTheCent) {
  putAccount("00051", "Banca Uno", 100.00, 7.5);
  const struct {
    const char* debit;
    const char* credit;
    const char* after;
  } steps[] = {
      {"0", "250.50", "-150.50"},   // below zero
      {"0.10", "0", "-150.40"},
      {"0.20", "0", "-150.20"},     // 0.1 + 0.2 in doubles would miss the cent
      {"1234567.89", "0.01", "1234417.68"},
      {"0", "1234417.68", "0"},
  };
  // The steps build on one another: 100 less 250.50 gives -150.50, and that result is where the
  // next one starts. The ASSERT ends the test at the first failure, since the later sums would no
  // longer mean anything.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.after);
    const Outcome outcome = UpdateAccountBalance(QStringLiteral("00051"), accountBalanceEuros(step.debit), accountBalanceEuros(step.credit));
    ASSERT_TRUE(outcome.done());
    EXPECT_EQ(balance("00051"), accountBalanceEuros(step.after));
  }
  EXPECT_EQ(account("00051")->ExtraBalance, 7.5);
  EXPECT_EQ(account("00051")->BankAccountName, "Banca Uno");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AccountBalanceTest, AnAccountThatCannotBeReadIsNotWrittenAndNothingIsShown) {
  putAccount("00051", "Banca Uno", 10);
  const auto before = dump("cc");
  const Outcome outcome = UpdateAccountBalance(QStringLiteral("00052"), accountBalanceEuros("5"), Currency());
  EXPECT_TRUE(outcome.failed());
  // The failure comes back unreported, with operation, archive, position and status in the
  // outcome, so showing it is left to the caller.
  EXPECT_FALSE(outcome.reported);
  EXPECT_EQ(outcome.operation, OpRead);
  EXPECT_EQ(outcome.archive, 35);
  EXPECT_EQ(outcome.position, 1147);
  EXPECT_EQ(outcome.status, isam::NotFound);
  EXPECT_EQ(dump("cc"), before);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AccountBalanceTest, InsideAUnitTheUpdateBelongsToTheUnitAndKeepsTheLockUntilItEnds) {
  putAccount("00051", "Banca Uno", 10);
  ASSERT_EQ(workingContext().openQuietly<BankAccountRecord>(), 0);
  int32_t other = 0;
  ASSERT_EQ(datafiles::open(dataFileName("cc"), other), 0);

  {
    // Declared before the unit, the session is destroyed after it, so the account lock outlives
    // the unit's work.
    WorkSession outer;
    ASSERT_TRUE(lockBankAccount(outer, QStringLiteral("00051")));
    TableUnit unit{BankAccounts(workingContext().handleOf<BankAccountRecord>())};
    ASSERT_TRUE(unit.ok());
    // The caller's lock serves the update: no wait for itself.
    ASSERT_TRUE(UpdateAccountBalance(QStringLiteral("00051"), accountBalanceEuros("5"), Currency()).done());
    EXPECT_EQ(balance("00051"), accountBalanceEuros("10"));  // nobody else sees it before the commit
    EXPECT_EQ(unit.rollback(), 0);
  }
  EXPECT_EQ(balance("00051"), accountBalanceEuros("10"));
  EXPECT_EQ(VmxLock(other, "00051"), 0);
  // Given back at once, or the update in the next block would meet this lock.
  EXPECT_EQ(VmxUnlock(other, "00051"), 0);

  {
    // The test takes no lock here; the one found from the other handle is the update's own.
    TableUnit unit{BankAccounts(workingContext().handleOf<BankAccountRecord>())};
    ASSERT_TRUE(UpdateAccountBalance(QStringLiteral("00051"), Currency(), accountBalanceEuros("2.5")).done());
    EXPECT_EQ(VmxLock(other, "00051"), isam::Locked);  // held until the unit ends
    ASSERT_EQ(unit.commit(), 0);
  }
  EXPECT_EQ(VmxLock(other, "00051"), 0);
  EXPECT_EQ(balance("00051"), accountBalanceEuros("7.5"));
  EXPECT_EQ(datafiles::close(other), 0);
  EXPECT_EQ(workingContext().closeQuietly<BankAccountRecord>(), 0);
}

TEST_F(AccountBalanceTest, ALockHeldElsewhereIsWaitedForAndTheBalanceReadAfterIt) {
  putAccount("00051", "Banca Uno", 10);
  int32_t other = 0;
  ASSERT_EQ(datafiles::open(dataFileName("cc"), other), 0);
  ASSERT_EQ(VmxLock(other, "00051"), 0);
  using namespace std::chrono;
  // Time moves when the wait asks to sleep, so five seconds of waiting pass without a real delay.
  steady_clock::time_point fake{};
  setLockWaitClockForTests({[&] { return fake; },
                            [&](milliseconds length) {
                              fake += length;
                              if (fake - steady_clock::time_point{} >= seconds(5) && other) {
                                // The balance is stored before the unlock. An update that read
                                // first and locked later would give 10 + 1 = 11; reading under the
                                // lock gives 40 + 1 = 41.
                                putAccount("00051", "Banca Uno", 40);  // the other workstation's update
                                EXPECT_EQ(VmxUnlock(other, "00051"), 0);
                                EXPECT_EQ(datafiles::close(other), 0);
                              }
                            }});
  ASSERT_TRUE(UpdateAccountBalance(QStringLiteral("00051"), accountBalanceEuros("1"), Currency()).done());
  EXPECT_EQ(balance("00051"), accountBalanceEuros("41"));
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AccountBalanceTest, TwoProcessesUpdatingOneBalanceLoseNothing) {
  constexpr int PerProcess = 300;
  putAccount("00051", "Banca Uno", 0);
  // Closed before the fork so that parent and children do not share the open file; each child
  // opens its own.
  EXPECT_EQ(workingContext().closeQuietly<CounterRecord>(), 0);
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = ::fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      // The children leave by _exit, which skips the test framework's teardown they inherited; 2
      // and 3 tell a failed opening from a failed update.
      if (workingContext().openQuietly<CounterRecord>() != 0) ::_exit(2);
      for (int n = 0; n < PerProcess; ++n) {
        // One process deposits 1,01, the other withdraws 0,37.
        const Outcome outcome = i == 0 ? UpdateAccountBalance(QStringLiteral("00051"), accountBalanceEuros("1.01"), Currency())
                                       : UpdateAccountBalance(QStringLiteral("00051"), Currency(), accountBalanceEuros("0.37"));
        if (!outcome.done()) ::_exit(3);
      }
      ::_exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // 300 deposits of 1.01 are 303 and 300 withdrawals of 0.37 are 111, so 192 must remain.
  EXPECT_EQ(balance("00051"), accountBalanceEuros("1.01") * PerProcess - accountBalanceEuros("0.37") * PerProcess);
}

} // namespace
} // namespace zenfo::test
