// A data file holds exactly the engine's schema: the open refuses a file holding anything more or
// less with status 20 and runs nothing of it; the engine's own indexes of matched scans are part
// of the schema; the rebuild makes a refused file the engine's again with its records.
#include "isam/internal.h"
#include "isam_test_util.h"
#include "support/planted_journal.h"

#include <gtest/gtest.h>

#include <set>

using isam::Record;
using isamtest::execSql;
using isamtest::TempDir;

namespace {

class ForeignSchema : public ::testing::Test {
 protected:
  // Ten records " 1".." 10", field 1 indexed, field 2 not.
  void SetUp() override {
    ASSERT_EQ(VmxCreate(path, 4, 0, 0, 0, "x4$,$,#"), 0);
    int32_t h = 0;
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    for (int i = 1; i <= 10; ++i)
      ASSERT_EQ(VmxPut(h, " " + std::to_string(i), {std::string("v") + char('a' + i), std::string("x"), double(i)}, 1), 0);
    EXPECT_EQ(VmxClose(h), 0);
  }
  std::vector<std::string> keys() {
    int32_t h = 0;
    EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    std::vector<std::string> out;
    EXPECT_EQ(isam::scan(h, {0, {}, {}, false}, [&](const std::string& k, const Record&) {
      out.push_back(k);
      return true;
    }), 0);
    EXPECT_EQ(VmxClose(h), 0);
    return out;
  }
  std::set<std::string> indexNames() {
    std::set<std::string> out;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(isd.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'index'", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) out.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return out;
  }
  TempDir dir;
  const std::string path = dir.file("ff");
  const std::string isd = path + ".ISD";
};

TEST_F(ForeignSchema, AnOpenRefusesAnythingButTheEnginesSchemaAndRunsNothing) {
  const std::vector<std::string> all = keys();
  struct Case {
    const char* what;
    std::string sql;
  };
  const std::vector<Case> cases = {
      {"a trigger emptying the file at the next write",
       "CREATE TRIGGER wipe AFTER UPDATE ON records BEGIN DELETE FROM records; END"},
      {"a trigger writing a table of its own",
       "CREATE TABLE seen(k); CREATE TRIGGER note AFTER INSERT ON records BEGIN INSERT INTO seen VALUES(new.k); END"},
      {"a trigger on the meta table", "CREATE TRIGGER m BEFORE DELETE ON meta BEGIN SELECT 1; END"},
      {"a view", "CREATE VIEW v AS SELECT k FROM records"},
      {"a table of its own", "CREATE TABLE payload(x BLOB); INSERT INTO payload VALUES(zeroblob(100000))"},
      {"an index of its own", "CREATE INDEX extra ON records(d)"},
      {"an index with an engine's name it would not make", "CREATE INDEX ax1_1 ON records(i1, k)"},
      {"an own index under another spelling", "CREATE INDEX ax01_2 ON records(i1, isam_value(d, '$$#', 1), k)"},
      {"a column added to the records", "ALTER TABLE records ADD COLUMN extra TEXT"},
      {"an index of the template missing", "DROP INDEX ix1"},
      // Reading such a meta would never end.
      {"the meta table replaced by an endless view",
       "DROP TABLE meta; CREATE VIEW meta(name, value) AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
       "FROM n) SELECT 'keylength', x FROM n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir copy;
    const std::string pristine = copy.file("ff.ISD");
    std::filesystem::copy_file(isd, pristine);
    ASSERT_TRUE(execSql(isd, c.sql));
    const std::string before = plantedjournal::bytesOf(isd);
    int32_t h = -1;
    EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), isam::Corrupt);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(plantedjournal::bytesOf(isd), before);
    EXPECT_EQ(plantedjournal::bytesOf(path + ".ISF"), "");
    std::filesystem::copy_file(pristine, isd, std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_EQ(keys(), all);
}

// Keys and index values are UTF-8 bytes: a file storing its text in another encoding would hand
// out keys that find nothing.
TEST_F(ForeignSchema, AnOpenRefusesAFileWhoseTextIsNotUtf8) {
  for (const char* encoding : {"UTF-16le", "UTF-16be"}) {
    SCOPED_TRACE(encoding);
    TempDir other;
    const std::string copy = other.file("ff");
    ASSERT_TRUE(isamtest::copyInEncoding(isd, copy + ".ISD", encoding));
    std::filesystem::copy_file(path + ".ISM", copy + ".ISM");
    int32_t h = -1;
    EXPECT_EQ(VmxOpen(copy, 0, 3, h, ""), isam::Corrupt);
    EXPECT_EQ(h, -1);
  }
  // The same copy in UTF-8 opens with every key.
  TempDir same;
  ASSERT_TRUE(isamtest::copyInEncoding(isd, same.file("ff.ISD"), "UTF-8"));
  std::filesystem::copy_file(path + ".ISM", same.file("ff.ISM"));
  int32_t h = -1;
  ASSERT_EQ(VmxOpen(same.file("ff"), 0, 3, h, ""), 0);
  EXPECT_EQ(VmxClose(h), 0);
}

TEST_F(ForeignSchema, TheEnginesOwnIndexesOfMatchedScansArePartOfItsSchema) {
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  int found = 0;
  ASSERT_EQ(isam::scan(h, {1, {}, {}, false}, {{2, "x"}, {3, "4"}},
                       [&](const std::string&, const Record&) { return ++found, true; }),
            0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(VmxClose(h), 0);
  ASSERT_TRUE(isamtest::integrityOk(isd));
  EXPECT_TRUE(indexNames().count("ax1_2_3"));
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  EXPECT_EQ(VmxClose(h), 0);
}

TEST_F(ForeignSchema, TheRebuildMakesARefusedFileTheEnginesWithEveryRecordAndNothingRuns) {
  const std::vector<std::string> all = keys();
  ASSERT_TRUE(execSql(isd, "CREATE TABLE payload(x); CREATE TRIGGER wipe AFTER UPDATE ON records BEGIN DELETE FROM "
                           "records; INSERT INTO payload VALUES(1); END"));
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), isam::Corrupt);
  std::string message;
  int32_t zero = 0, records = 0, indexes = 0;
  EXPECT_EQ(VTRebuild(path + ".isd", message, zero, records, indexes), 0) << message;
  EXPECT_EQ(records, 10);
  EXPECT_EQ(keys(), all);
}

} // namespace

namespace {

// The schema's text is file format: the check compares the text files hold, so a text changed
// by an edit would refuse every file written before. Pinned character by character.
TEST(SchemaText, TheCreateStatementsAreTheOnesFilesHold) {
  isam::Template tmpl;
  ASSERT_TRUE(isam::Template::parse("x4$,$,A2#,X10$", tmpl));
  EXPECT_EQ(isam::detail::createSchemaSql(tmpl, 8, "x4$,$,A2#,X10$"),
            "CREATE TABLE meta(name TEXT PRIMARY KEY, value TEXT);"
            "INSERT INTO meta VALUES('keylength','8');"
            "INSERT INTO meta VALUES('template','x4$,$,A2#,X10$');"
            "CREATE TABLE records(k TEXT NOT NULL COLLATE ZK PRIMARY KEY, d BLOB NOT NULL, "
            "i1 TEXT NOT NULL COLLATE ZK, i4 TEXT NOT NULL COLLATE ZK) WITHOUT ROWID;"
            "CREATE INDEX IF NOT EXISTS ix1 ON records(i1, k);"
            "CREATE INDEX IF NOT EXISTS ix4 ON records(i4, k);");
}

} // namespace
