// The rules of the parameters window that need no window: the image-capture boxes and the
// value they stand for, the program file that names a server folder, and "rr".
#include "archives/management_parameters.h"
#include "archives/network_choice.h"
#include "common/first_value.h"
#include "common/globals.h"
#include "common/whole_file.h"
#include "support/scoped_handler.h"
#include "support/temp_folders.h"
#include "support/working_context.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace zenfo::test {
namespace {

TEST(ImageCaptureChoice, BoxesAndStoredValueFollowOneTable) {
  struct Row {
    ImageCaptureBoxes boxes;
    double value;
  };
  const Row rows[] = {
      {{true, false, false}, 1}, {{false, true, false}, 2}, {{true, true, false}, 3},
      {{true, false, true}, 11}, {{false, true, true}, 12}, {{true, true, true}, 13},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(imageCaptureValue(row.boxes), row.value);
    EXPECT_EQ(imageCaptureBoxesFor(row.value), row.boxes) << row.value;
  }
  // Asking first without an invoice box means nothing.
  EXPECT_EQ(imageCaptureValue({false, false, true}), 0);
  for (double other : {0.0, 4.0, 10.0, 1.5, -1.0, 14.0})
    EXPECT_EQ(imageCaptureBoxesFor(other), ImageCaptureBoxes{}) << other;
}

TEST(NetworkChoice, OnlyTheProgramFileInAFolderNamesTheServer) {
  struct Row {
    const char* path;
    bool accepted;
  };
  const Row rows[] = {
      {"/srv/zenfo/Zenfo9-Redidaduzodi", true},
      {"/srv/zenfo/ZENFO9-REDIDADUZODI.EXE", true},
      {"/mnt/server share/zenfo9-redidaduzodi.Exe", true},
      {"", false},
      {"Zenfo9-Redidaduzodi.exe", false},
      {"/srv/zenfo/Zenfo9-Redidaduzodi.exe.bak", false},
      {"/srv/zenfo/Importazione", false},
      {"/srv/\"zenfo\"/Zenfo9-Redidaduzodi", false},
      {"/srv/ze\nnfo/Zenfo9-Redidaduzodi", false},
  };
  for (const Row& row : rows) EXPECT_EQ(isServerProgramFile(QString::fromUtf8(row.path)), row.accepted) << row.path;
  EXPECT_EQ(serverFolderOf("/srv/zenfo/Zenfo9-Redidaduzodi.exe"), "/srv/zenfo/");
}

class RrFileTest : public ::testing::Test {
 protected:
  QByteArray rr() const {
    QFile file(folders.programPath() + "rr");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
  }
  void writeRr(const QByteArray& bytes) {
    QFile file(folders.programPath() + "rr");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  WorkingContextGuard context;
  TempFolders folders;
};

TEST_F(RrFileTest, TheChoiceIsOneLineTheStartUpReadsBack) {
  ASSERT_TRUE(writeNetworkChoice("/srv/zenfo/"));
  EXPECT_EQ(rr(), "/srv/zenfo/\r\n");
  EXPECT_EQ(readNetworkFolder(), "/srv/zenfo/");

  ASSERT_TRUE(writeNetworkChoice(QString()));
  EXPECT_EQ(rr(), "mono\r\n");
  EXPECT_EQ(readNetworkFolder(), "");
}

TEST_F(RrFileTest, AFolderWithACommaIsReadBackWhole) {
  ASSERT_TRUE(writeNetworkChoice("/srv/rossi, bianchi/"));
  QString value;
  ASSERT_TRUE(readFirstValue(folders.programPath() + "rr", value));
  EXPECT_EQ(value, "/srv/rossi, bianchi/");
  EXPECT_EQ(readNetworkFolder(), "/srv/rossi, bianchi/");
}

TEST_F(RrFileTest, MissingEmptyOrMonoMeansSingleUser) {
  EXPECT_EQ(readNetworkFolder(), "");
  writeRr("");
  EXPECT_EQ(readNetworkFolder(), "");
  writeRr("mono\r\n");
  EXPECT_EQ(readNetworkFolder(), "");
  writeRr("/srv/zenfo,altro\r\n");
  EXPECT_EQ(readNetworkFolder(), "/srv/zenfo/");
}

// Written as every small file is: synced before it takes its name and its folder after. A program
// folder that refuses the file or a full disk is told, not hidden, and keeps the choice before; a
// folder whose sync fails after the rename has the new choice in place.
TEST_F(RrFileTest, TheChoiceIsWrittenWholeAndAFailureKeepsTheOneBefore) {
  const QString path = folders.programPath() + "rr";
  std::vector<WholeFileStep> steps;
  {
    ScopedHandler watch{setWholeFileFault, [&](WholeFileStep step, const QString& at) {
                          if (at == path) steps.push_back(step);
                          return 0;
                        }};
    ASSERT_TRUE(writeNetworkChoice("/srv/zenfo/"));
  }
  EXPECT_EQ(steps, (std::vector{WholeFileStep::Create, WholeFileStep::Sync, WholeFileStep::FolderSync}));
  struct Refusal {
    WholeFileStep step;
    int error;
    QByteArray left;
    bool written;
  };
  for (const Refusal& refusal : {Refusal{WholeFileStep::Create, EACCES, "/srv/zenfo/\r\n", false},
                                 Refusal{WholeFileStep::Sync, ENOSPC, "/srv/zenfo/\r\n", false},
                                 Refusal{WholeFileStep::FolderSync, EIO, "mono\r\n", true}}) {
    {
      ScopedHandler refuse{setWholeFileFault, [&](WholeFileStep step, const QString& at) {
                             return step == refusal.step && at == path ? refusal.error : 0;
                           }};
      EXPECT_EQ(writeNetworkChoice(QString()), refusal.written) << refusal.error;
    }
    EXPECT_EQ(rr(), refusal.left) << refusal.error;
    ASSERT_TRUE(writeNetworkChoice("/srv/zenfo/"));
  }
}

} // namespace
} // namespace zenfo::test
