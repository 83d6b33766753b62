#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/new_company_files.h"
#include "data_file_dump.h"
#include "support/working_context.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>

namespace zenfo {
namespace {

TEST(DataFileNames, EveryScopeAndPrefixFoldsCase) {
  const struct {
    const char* prefix;
    const char* name;
  } cases[] = {{"dataz", "/d/dataz"}, {"civa", "/d/civa"}, {"ba", "/d/ABba"}, {"nx", "/d/ABnx"},
               {"pc", "/d/2016ABpc"}, {"Kra", "/d/2016ABKra"}, {"kra", "/d/2016ABkra"}, {"bp", "/d/2016ABbp"}};
  for (const auto& c : cases) EXPECT_EQ(dataFileNameFor("/d/", "2016", "AB", c.prefix), c.name) << c.prefix;
  // "kra" and "Kra" name one file on disk.
  EXPECT_EQ(isam::canonicalPath("/d/2016ABkra"), isam::canonicalPath("/d/2016ABKra"));
  // The company-year in use is marked in its data folder, which must be there.
  const QTemporaryDir folder;
  test::useDataPath(folder.path() + "/");
  test::useCompanyYear("ZZ", "2024");
  EXPECT_EQ(dataFileName("iv"), folder.path() + "/2024ZZiv");
}

TEST(FileSet, ANewCompanyGetsEveryFileWithItsSeeds) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/";
  FileSetFailure failure;
  ASSERT_TRUE(createFileSet(path, "2024", "AB", newCompanyFileSet(), &failure)) << failure.status;
  for (const char* prefix : {"ct", "pc", "iv", "ia", "ic", "tt", "si", "sd", "sf", "cc", "cx", "ba", "ra", "kra", "pr"})
    EXPECT_TRUE(datafiles::opens(dataFileNameFor(path, "2024", "AB", prefix))) << prefix;
  const auto counters = test::dumpDataFile(dataFileNameFor(path, "2024", "AB", "pr"));
  EXPECT_EQ(counters.size(), 62u);
  EXPECT_NE(std::find(counters.begin(), counters.end(), "conto|50|"), counters.end());
  EXPECT_NE(std::find(counters.begin(), counters.end(), "versione|0|9.0.0"), counters.end());
  const auto cash = test::dumpDataFile(dataFileNameFor(path, "2024", "AB", "cc"));
  ASSERT_EQ(cash.size(), 1u);
  EXPECT_EQ(cash[0].rfind("99999|Cassa contante|", 0), 0u);
  EXPECT_EQ(test::dumpDataFile(dataFileNameFor(path, "2024", "AB", "ct")), (std::vector<std::string>{"1||||||"}));
  EXPECT_EQ(test::dumpDataFile(dataFileNameFor(path, "2024", "AB", "si")).size(), 1u);
  EXPECT_TRUE(test::dumpDataFile(dataFileNameFor(path, "2024", "AB", "pc")).empty());
}

TEST(FileSet, AFailureLeavesNothingBehindAndKeepsWhatExisted) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/";
  // Another company's chart is already there under the name the set needs.
  ASSERT_EQ(VmxCreate(dataFileNameFor(path, "2024", "AB", "pc").toStdString(), 5, 0, 0, 0, "x30$"), 0);
  FileSetFailure failure;
  EXPECT_FALSE(createFileSet(path, "2024", "AB", newCompanyFileSet(), &failure));
  EXPECT_EQ(failure.step, FileSetFailure::Create);
  EXPECT_EQ(failure.status, isam::FileExists);
  EXPECT_EQ(std::string(failure.file->prefix), "pc");
  const QStringList left = QDir(path).entryList(QDir::Files);
  EXPECT_EQ(left, (QStringList{"2024abpc.ISD", "2024abpc.ISF", "2024abpc.ISM"}));
}

} // namespace
} // namespace zenfo
