// The lock of one due date: held against other workstations, nested within this program, waited
// for with the operator's say after thirty seconds, and apart in "sd" and "sf".
#include "common/due_date_lock.h"

#include "common/data_file_access.h"
#include "common/record_lock_wait.h"
#include "company_year_fixture.h"
#include "support/data_seeding.h"

namespace zenfo::test {
namespace {

class DueDateLock : public CompanyYearTest {
protected:
  void SetUp() override {
    CompanyYearTest::SetUp();
    OpenCustomerDueFile();
    OpenSupplierDueFile();
    // The other workstation's handles.
    openFileInto("sd", otherSd);
    openFileInto("sf", otherSf);
  }
  void TearDown() override {
    setLockWaitClockForTests({});
    EXPECT_EQ(datafiles::close(otherSd), 0);
    EXPECT_EQ(datafiles::close(otherSf), 0);
  }

  // Whether the other workstation can lock the key now (and lets go at once).
  static bool freeFor(int32_t other, const std::string& key) {
    if (VmxLock(other, key) != 0) return false;
    EXPECT_EQ(VmxUnlock(other, key), 0);
    return true;
  }

  Table<DueDateRecord> sd() const { return workingContext().table<CustomerDues>(); }
  Table<DueDateRecord> sf() const { return workingContext().table<SupplierDues>(); }
  int32_t otherSd = 0;
  int32_t otherSf = 0;
};

TEST_F(DueDateLock, NestsWithinTheProgramAndHoldsOffOtherWorkstationsUntilTheLastUnlock) {
  ASSERT_TRUE(lockDueDate(sd(), "00000001"));
  ASSERT_TRUE(lockDueDate(sd(), "00000001")); // a procedure called by the holder
  EXPECT_FALSE(freeFor(otherSd, "00000001"));
  EXPECT_TRUE(freeFor(otherSd, "00000002"));
  EXPECT_TRUE(freeFor(otherSf, "00000001"));
  unlockDueDate(sd(), "00000001");
  EXPECT_FALSE(freeFor(otherSd, "00000001"));
  unlockDueDate(sd(), "00000001");
  EXPECT_TRUE(freeFor(otherSd, "00000001"));

  // Each book locks its own due dates.
  ASSERT_TRUE(lockDueDate(sf(), "00000001"));
  EXPECT_FALSE(freeFor(otherSf, "00000001"));
  EXPECT_TRUE(freeFor(otherSd, "00000001"));
  unlockDueDate(sf(), "00000001");
  EXPECT_TRUE(freeFor(otherSf, "00000001"));
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DueDateLock, WaitsForAnotherWorkstationAndAsksAfterThirtySeconds) {
  ASSERT_EQ(VmxLock(otherSd, "00000003"), 0);
  using namespace std::chrono;
  steady_clock::time_point fake{};
  std::function<void()> duringPause;
  setLockWaitClockForTests({[&] { return fake; }, [&](milliseconds length) {
                              fake += length;
                              if (duringPause) duringPause();
                            }});
  messages.answerNext(AnswerNo);
  EXPECT_EQ(lockDueDate(sd(), "00000003").status, isam::Locked);
  EXPECT_EQ(messages.prompts(), QStringList{"La scadenza 00000003 è in uso su un'altra postazione. Riprovare?"});

  // Released after five seconds: granted without a question.
  messages.clear();
  fake = {};
  duringPause = [&] {
    if (fake - steady_clock::time_point{} < seconds(5)) return;
    EXPECT_EQ(VmxUnlock(otherSd, "00000003"), 0);
    duringPause = nullptr;
  };
  EXPECT_TRUE(lockDueDate(sd(), "00000003"));
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_FALSE(freeFor(otherSd, "00000003"));
  unlockDueDate(sd(), "00000003");
}

} // namespace
} // namespace zenfo::test
