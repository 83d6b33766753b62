// Files made after another file's layout and filled from it.
#include "common/records/coding_records.h"
#include "common/records/data_files.h"
#include "support/data_seeding.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace zenfo::test {
namespace {

class DataFiles : public ::testing::Test {
 protected:
  QString name(const char* base) const { return dir.path() + "/" + base; }
  // A VAT-code file holding `rows`.
  DataFileRef vatCodes(const char* base, const SeedRows& rows) {
    const DataFileRef file(name(base), "civa");
    createFileWithRecords(file, rows);
    return file;
  }
  // VAT codes under `keys`, each field telling its key.
  static SeedRows rows(std::initializer_list<const char*> keys) {
    SeedRows out;
    for (const char* key : keys) {
      VatCodeRecord code;
      code.VatCode = key;
      code.VatRate = 22;
      code.NonDeductiblePercent = 40;
      code.VatDescription = QStringLiteral("Aliquota %1").arg(key);
      out.emplace_back(key, code.toRecord());
    }
    return out;
  }
  int32_t open(const QString& file) {
    int32_t handle = 0;
    EXPECT_EQ(datafiles::open(file, handle), 0) << file.toStdString();
    handles.push_back(handle);
    return handle;
  }
  void TearDown() override {
    for (int32_t& handle : handles) EXPECT_EQ(datafiles::close(handle), 0);
  }

  QTemporaryDir dir;
  std::vector<int32_t> handles;
};

TEST_F(DataFiles, AFileMadeLikeAnotherHasItsLayoutAndNoRecords) {
  const DataFileRef source = vatCodes("source", rows({"01", "02"}));
  const int32_t handle = open(source.name);
  ASSERT_EQ(datafiles::createLike(handle, name("made")), 0);
  EXPECT_EQ(storedLayout(name("made")), std::string(findDataFile("civa")->templateText));
  EXPECT_TRUE(readValueRows(name("made")).empty());

  // An existing file is refused and keeps its records; a handle that is no file makes nothing.
  EXPECT_EQ(datafiles::createLike(handle, source.name), isam::FileExists);
  EXPECT_EQ(readValueRows(source.name).size(), 2u);
  EXPECT_EQ(datafiles::createLike(0, name("none")), isam::BadHandle);
  EXPECT_FALSE(datafiles::opens(name("none")));
}

TEST_F(DataFiles, CopyingRecordsIsAllOrNothing) {
  const SeedRows sourceRows = rows({"01", "9", "10", "AB"});
  const struct {
    const char* title;
    SeedRows targetHolds;
    int16_t status;
    SeedRows targetAfter;
  } cases[] = {
      {"into an empty file", {}, 0, sourceRows},
      // "10" is already there: the copy stops on it and the records put before it go too.
      {"onto a key the target holds", rows({"10"}), isam::Duplicate, rows({"10"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const QString base = QString("t%1").arg(&c - cases);
    const DataFileRef source = vatCodes(qPrintable(base + "s"), sourceRows);
    const DataFileRef target = vatCodes(qPrintable(base + "t"), c.targetHolds);
    EXPECT_EQ(datafiles::copyRecords(open(source.name), open(target.name)), c.status);
    EXPECT_EQ(readValueRows(target.name), c.targetAfter);
    EXPECT_EQ(readValueRows(source.name), sourceRows);
  }
  EXPECT_EQ(datafiles::copyRecords(0, open(name("t0t"))), isam::BadHandle);
}

} // namespace
} // namespace zenfo::test
