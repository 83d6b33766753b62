// The guard every fixture stands on: whatever a test changes in the working context, opens in
// the shared handles or installs in a seam is as it was once the guard goes.
#include "support/working_context.h"

#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/report/report_settings.h"
#include "isam/isam.h"
#include "platform/enrolment.h"
#include "platform/seam.h"

#include "company_year_fixture.h"
#include "support/data_seeding.h"

#include <QDir>

namespace zenfo::test {
namespace {

// Company AB's 2016 files, "pr" open in the working context, under the fixture's own guard.
using WorkingContextUnderGuard = CompanyYearTest;

// Each value is moved away from its starting one inside the block, so every expectation after the
// block can fail if the guard skips that item.
TEST_F(WorkingContextUnderGuard, GlobalsImagesAndSeamsComeBack) {
  // Edited before the guard exists: the later check for ROSSI SRL shows that the guard brings back
  // the state at its own construction, including edits made in memory.
  workingContext().editCompany().CompanyName = QStringLiteral("ROSSI SRL");
  const QString folder = QDir::currentPath();
  const std::string password = dataFilePassword();
  const QString user = UserName;
  int answered = 0;
  {
    WorkingContextGuard guard;
    useYear(QStringLiteral("2017"));
    PrintOrientation = 1;
    IsamStatus = isam::Corrupt;
    workingContext().editCompany().CompanyName = QStringLiteral("BIANCHI SRL");
    UserName = QStringLiteral("altro");
    setDataFilePassword("altra");
    setCurrentDateForTests(QDate(2016, 5, 15));
    QDir::setCurrent(QDir::tempPath());
    // The handler captures a local that outlives the block, so it could still count after the
    // guard has gone; the message shown later must leave the count at 0.
    setMessageHandler([&](const QString&, int, const QString&) { return ++answered; });
    isam::setDiskFullFault(true);
  }
  EXPECT_EQ(WorkYear, "2016");
  EXPECT_EQ(PrintOrientation, 0);
  EXPECT_EQ(IsamStatus, 0);
  EXPECT_EQ(CompanyReadRecord.CompanyName, "ROSSI SRL");
  EXPECT_EQ(UserName, user);
  EXPECT_EQ(dataFilePassword(), password);
  EXPECT_NE(currentDate(), QDate(2016, 5, 15));
  EXPECT_EQ(QDir::currentPath(), folder);
  ShowMessage(QStringLiteral("prova"), 0, QString());
  EXPECT_EQ(answered, 0) << "the test's message handler is still installed";
  int32_t handle = 0;
  // A write is needed to notice the fault. InsertOrReplace succeeds whether or not "iv" is already
  // there, so only a real engine failure gives a nonzero status.
  openFileInto("pr", handle);
  EXPECT_EQ(Table<CounterRecord>("pr", handle).put("iv", CounterRecord{}, isam::InsertOrReplace), 0)
      << "the disk-full fault is still on";
  EXPECT_EQ(datafiles::close(handle), 0);
}

TEST_F(WorkingContextUnderGuard, HandlesTheTestOpenedAreClosedOthersStayOpen) {
  const int32_t before = workingContext().handleOf<CounterRecord>();
  // Were the handle 0, the later equality could hold between two closed files and prove nothing.
  ASSERT_NE(before, 0);
  int32_t opened = 0;
  {
    WorkingContextGuard guard;
    openInUse<AccountRecord>();
    opened = workingContext().handleOf<AccountRecord>();
  }
  EXPECT_FALSE(workingContext().isOpen<AccountRecord>());
  // Closing a handle that is already closed must fail, so a nonzero status here means the guard
  // closed it.
  EXPECT_NE(datafiles::close(opened), 0) << "the handle opened under the guard was left open";
  EXPECT_EQ(workingContext().handleOf<CounterRecord>(), before);
  // An equal handle number does not show that the file is still usable; a write through it does.
  EXPECT_EQ(counterTable().put("iv", CounterRecord{}, isam::InsertOrReplace), 0);
}

// A global of the program enrols beside its declaration, as these two do.
inline QString EnrolledText = QStringLiteral("prima");
ZENFO_ENROLLED(EnrolledText);
inline std::array<int16_t, 3> EnrolledNumbers{1, 2, 3};
ZENFO_ENROLLED(EnrolledNumbers);

TEST(SeamTest, AnEnrolledGlobalComesBackWithTheGuard) {
  {
    WorkingContextGuard guard;
    EnrolledText = QStringLiteral("dopo");
    EnrolledNumbers[1] = 7;
  }
  EXPECT_EQ(EnrolledText, "prima");
  EXPECT_EQ(EnrolledNumbers, (std::array<int16_t, 3>{1, 2, 3}));
}

// Traced: the seam goes from 1 to 2, the snapshot records 2, the seam goes to 3, and restore
// brings back 2, not the initial 1.
TEST(SeamTest, SetHandsBackThePreviousValueAndASnapshotPutsItBack) {
  Seam<int> seam{1};
  EXPECT_EQ(seam.set(2), 1);
  const SeamSnapshot snapshot;
  EXPECT_EQ(seam.set(3), 2);
  snapshot.restore();
  EXPECT_EQ(seam.get(), 2);
}

} // namespace
} // namespace zenfo::test
