// A whole data file copied into a new one, and what a failure at any step leaves behind.
#include "archives/data_file_copy.h"
#include "common/records/coding_records.h"
#include "support/data_seeding.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace zenfo::test {
namespace {

// Copies small VAT code files inside a temporary folder and checks that a copy is either complete
// or absent. Each test lists the folder before the attempts and compares the list after every
// failure, so a partial file under any name would show up.
class DataFileCopy : public ::testing::Test {
 protected:
  QString name(const char* base) const { return dir.path() + "/" + base; }
  QStringList diskFiles() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
  static SeedRows codes(std::initializer_list<const char*> keys) {
    SeedRows rows;
    for (const char* key : keys) {
      VatCodeRecord code;
      code.VatCode = key;
      code.VatDescription = QStringLiteral("Aliquota %1").arg(key);
      code.VatRate = 22;
      rows.emplace_back(key, code.toRecord());
    }
    return rows;
  }

  QTemporaryDir dir;
};

TEST_F(DataFileCopy, CopiesEveryRecordOrLeavesNoCopy) {
  const SeedRows source = codes({"01", "04", "22", "N1"});
  createFileWithRecords({name("civa"), "civa"}, source);
  // Holds a code that the source lacks, so an overwrite would show in the rows as well as in the
  // status.
  createFileWithRecords({name("held"), "civa"}, codes({"99"}));
  const QStringList before = diskFiles();
  const struct {
    // The source does not exist, and reading the copy that was never made is expected to give no
    // rows.
    const char* from;
    const char* to;
    int16_t status;
    SeedRows after; // what `to` holds afterwards
  } cases[] = {
      {"missing", "copy", isam::FileMissing, {}},
      // A file already under the copy's name is neither overwritten nor deleted.
      {"civa", "held", isam::FileExists, codes({"99"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    EXPECT_EQ(copyDataFile(name(c.from).toStdString(), name(c.to).toStdString()), c.status);
    EXPECT_EQ(readValueRows(name(c.to)), c.after);
    EXPECT_EQ(diskFiles(), before);
  }

  // The name is still free because the refused attempts above left nothing under it.
  ASSERT_EQ(copyDataFile(name("civa").toStdString(), name("copy").toStdString()), 0);
  EXPECT_EQ(readValueRows(name("copy")), source);
  EXPECT_EQ(storedLayout(name("copy")), storedLayout(name("civa")));
}

TEST_F(DataFileCopy, ADiskThatFillsAtAnyWriteLeavesNoCopyAndTheSourceWhole) {
  const SeedRows source = codes({"01", "04", "22"});
  createFileWithRecords({name("civa"), "civa"}, source);
  const QStringList before = diskFiles();
  isam::Status status = isam::Ok;
  int writes = 0;
  // Allows 0 writes, then 1, then 2, until a copy succeeds, so the failure falls on each write in
  // turn. The limit of 200 ends the loop if no copy ever succeeds, and the status check after it
  // then fails.
  for (; writes < 200; ++writes) {
    isam::setDiskFullAfterWrites(writes);
    status = copyDataFile(name("civa").toStdString(), name("copy").toStdString());
    // Lifted before the checks, and also after the attempt that succeeds, so that no later step
    // runs under the fault.
    isam::setDiskFullFault(false);
    if (status == 0) break;
    SCOPED_TRACE(writes);
    EXPECT_EQ(diskFiles(), before);
    EXPECT_EQ(readValueRows(name("civa")), source);
  }
  EXPECT_EQ(status, 0);
  // At least one attempt must have failed, otherwise the checks inside the loop never ran.
  EXPECT_GT(writes, 0);
  EXPECT_EQ(readValueRows(name("copy")), source);
}

} // namespace
} // namespace zenfo::test
