// Typed tables over two real templates: the chart of accounts (text keys, four indexes, one of
// them holding a duplicate value) and the bank movements (numeric keys, three indexes).
#include "common/records/account_record.h"
#include "common/records/bank_records.h"
#include "common/records/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zenfo {
namespace {

using Accounts = Table<AccountRecord>;
using Movements = Table<BankMovementRecord>;

// The index numbers come from the field descriptions: they must be the fields' positions.
static_assert(Accounts::on<&AccountRecord::AccountName>.number() == 1);
static_assert(Accounts::on<&AccountRecord::VatNumber>.number() == 7);
static_assert(Accounts::on<&AccountRecord::AccountType>.number() == 11);
static_assert(Accounts::on<&AccountRecord::FullAccountCode>.number() == 13);
static_assert(Movements::on<&BankMovementRecord::AccountDateKey>.number() == 3);
static_assert(Accounts::on<records::PrimaryKey> == Accounts::primary);
// A field that is not indexed, or belongs to no file of the record, names no index.
static_assert(!records::isIndexedField<AccountRecord, &AccountRecord::City>);
static_assert(!records::isIndexedField<AccountRecord, &BankMovementRecord::AccountKey>);

TEST(TableDeathTest, ARecordTypeOfAnotherFileIsRefusedNamingTheFile) {
  EXPECT_DEATH(Table<BankAccountRecord>("cx", 0), "BankMovementRecord of \"cx\"");
}

// A read's record is reached only through a read kept under a name, whose status the caller can
// look at: the record taken straight off the find does not compile, nor the member it once was.
template <typename R>
concept recordOfAKeptRead = requires(const Read<R>& read) { read.record().AccountName; };
template <typename R>
concept recordOffTheCall = requires(const Table<R>& table) { table.find("00001").record(); };
template <typename R>
concept recordAsAMember = requires(const Read<R>& read) { read.record.AccountName; };
// Nor is the status anyone's to set but the table's that read.
template <typename R>
concept statusWrittenOutside = requires(Read<R>& read) { read.status = int16_t(0); };
template <typename R>
concept statusSetOutside = requires(Read<R>& read) { read.status_ = int16_t(0); };
static_assert(recordOfAKeptRead<AccountRecord>);
static_assert(!recordOffTheCall<AccountRecord>);
static_assert(!recordAsAMember<AccountRecord>);
static_assert(!statusWrittenOutside<AccountRecord>);
static_assert(!statusSetOutside<AccountRecord>);

TEST(TableDeathTest, ARecordReachedPastAReadThatFailedStopsTheProgram) {
  const Read<AccountRecord> missing;
  EXPECT_DEATH(missing.record(), "past a read that ended with status 1");
}

struct Row {
  std::string key;
  std::vector<QString> indexValues; // one per index of the case, in the case's index order
};

// One file of each case: its rows, and for each index the keys in that index's order.
template <typename R>
struct Case {
  std::string_view prefix;
  std::vector<typename Table<R>::Index> indexes;
  std::vector<Row> rows;
  std::vector<std::vector<std::string>> orders; // orders[0] is the primary key's
  R (*make)(const Row&);
  std::string missingKey;
  struct Range {
    size_t index; // into indexes
    QString from, to;
    std::vector<std::string> keys; // forward order
  };
  std::vector<Range> ranges;
};

AccountRecord makeAccount(const Row& row) {
  AccountRecord r;
  r.AccountName = row.indexValues[1];
  r.VatNumber = row.indexValues[2];
  r.AccountType = row.indexValues[3];
  r.FullAccountCode = row.indexValues[4];
  r.City = QStringLiteral("Forlì ") + QString::fromStdString(row.key);
  r.SpareAmount3 = 12.5;
  r.NaturalPersonFlag = 1;
  return r;
}

BankMovementRecord makeMovement(const Row& row) {
  BankMovementRecord r;
  r.AccountKey = row.indexValues[1];
  r.MovementDate = row.indexValues[2];
  r.AccountDateKey = row.indexValues[3];
  r.MovementDescription = QStringLiteral("Bonifico ") + QString::fromStdString(row.key);
  r.Debit = 100.25;
  return r;
}

Case<AccountRecord> accountsCase() {
  using A = AccountRecord;
  return {"pc",
          {Accounts::primary, Accounts::on<&A::AccountName>, Accounts::on<&A::VatNumber>, Accounts::on<&A::AccountType>,
           Accounts::on<&A::FullAccountCode>},
          {{"00001", {"", "Rossi", "02", "c", "0000100001"}},
           {"00002", {"", "Bianchi", "10", "f", "0000200002"}},
           {"00010", {"", "Verdi", "9", "c", "0000100010"}},
           {"00003", {"", "Àncora", "1", "m", "0000300000"}}},
          {{"00001", "00002", "00003", "00010"},
           {"00002", "00001", "00010", "00003"},  // byte-wise: "Àncora" after every ASCII name
           {"00003", "00001", "00010", "00002"},  // numbers: 1, 02, 9, 10
           {"00001", "00010", "00002", "00003"},  // equal values in key order
           {"00001", "00010", "00002", "00003"}},
          makeAccount,
          "00099",
          {{0, "00002", "00003", {"00002", "00003"}},
           {0, "00004", "00009", {}},
           // Both ends hold duplicate values: every entry equal to either bound is inside.
           {3, "c", "f", {"00001", "00010", "00002"}},
           // Numbers by value: "1" < "02" < "9" < "10".
           {2, "1", "9", {"00003", "00001", "00010"}}}};
}

Case<BankMovementRecord> movementsCase() {
  using M = BankMovementRecord;
  return {"cx",
          {Movements::primary, Movements::on<&M::AccountKey>, Movements::on<&M::MovementDate>,
           Movements::on<&M::AccountDateKey>},
          {{"00000007", {"", "99999", "20240301", "9999920240301"}},
           {"00000012", {"", "00001", "20240115", "0000120240115"}},
           {"00000003", {"", "00002", "20240210", "0000220240210"}}},
          {{"00000003", "00000007", "00000012"},
           {"00000012", "00000003", "00000007"},
           {"00000012", "00000003", "00000007"},
           {"00000012", "00000003", "00000007"}},
          makeMovement,
          "00000099",
          {{1, "00001", "00002", {"00000012", "00000003"}},
           {2, "20240200", "20249999", {"00000003", "00000007"}}}};
}

template <typename R>
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const DataFileInfo* info = findDataFile(c.prefix);
    ASSERT_NE(info, nullptr);
    path = (dir.path() + QStringLiteral("/") + QString::fromUtf8(c.prefix.data(), qsizetype(c.prefix.size())))
               .toStdString();
    ASSERT_EQ(VmxCreate(path, info->keyLength, 0, 0, 0, std::string(info->templateText)), 0);
    ASSERT_EQ(VmxOpen(path, 0, 3, handle, ""), 0);
    for (const Row& row : c.rows) ASSERT_EQ(table().put(row.key, c.make(row), isam::InsertOnly), 0) << row.key;
  }
  void TearDown() override {
    for (int32_t h : {handle, other})
      if (h) { EXPECT_EQ(VmxClose(h), 0); }
  }

  Table<R> table() const { return Table<R>(c.prefix, handle); }
  Table<R> otherTable() {
    if (!other) {
      EXPECT_EQ(VmxOpen(path, 0, 3, other, ""), 0);
    }
    return Table<R>(c.prefix, other);
  }
  const Row& rowOf(const std::string& key) const {
    for (const Row& row : c.rows)
      if (row.key == key) return row;
    ADD_FAILURE() << key;
    return c.rows.front();
  }
  std::vector<std::string> walked(typename Table<R>::Index index, Direction direction, int16_t expectedEnd = 1) {
    std::vector<std::string> keys;
    const isam::Status end = table().walk(index, direction, [&](const Read<R>& read) {
      EXPECT_EQ(read.record(), c.make(rowOf(read.key.toStdString()))) << read.key.toStdString();
      keys.push_back(read.key.toStdString());
      return true;
    });
    EXPECT_EQ(end, expectedEnd);
    return keys;
  }

  Case<R> c = [] {
    if constexpr (std::is_same_v<R, AccountRecord>)
      return accountsCase();
    else
      return movementsCase();
  }();
  QTemporaryDir dir;
  std::string path;
  int32_t handle = 0;
  int32_t other = 0;
};

using Records = ::testing::Types<AccountRecord, BankMovementRecord>;
TYPED_TEST_SUITE(TableTest, Records);

TYPED_TEST(TableTest, FindsByKeyAndByEveryIndex) {
  const auto t = this->table();
  for (const Row& row : this->c.rows) {
    const Read<TypeParam> byKey = t.find(row.key);
    ASSERT_EQ(byKey.status(), 0) << row.key;
    EXPECT_EQ(byKey.key.toStdString(), row.key);
    EXPECT_EQ(byKey.record(), this->c.make(row));
    for (size_t i = 1; i < this->c.indexes.size(); ++i) {
      const Read<TypeParam> byIndex = t.find(this->c.indexes[i], row.indexValues[i]);
      ASSERT_EQ(byIndex.status(), 0) << row.key << " index " << i;
      EXPECT_EQ(byIndex.indexValue, row.indexValues[i]);
      // On a duplicate value the find gives the first of them in key order.
      EXPECT_EQ(byIndex.key.toStdString(), this->c.orders[i][size_t(std::ranges::find_if(this->c.orders[i], [&](auto& k) {
                                              return this->rowOf(k).indexValues[i] == row.indexValues[i];
                                            }) - this->c.orders[i].begin())]);
    }
  }
  EXPECT_EQ(t.find(this->c.missingKey).status(), isam::NotFound);
  EXPECT_EQ(t.find(this->c.indexes[1], "no such value").status(), isam::NotFound);
}

// A read handed on by a move, constructed or assigned, leaves behind a failed read: never a read
// that succeeded with its record emptied.
TYPED_TEST(TableTest, AReadMovedFromIsAFailedReadNotABlankRecord) {
  const Row& row = this->c.rows.front();
  Read<TypeParam> found = this->table().find(row.key);
  ASSERT_TRUE(found);
  const Read<TypeParam> taken = std::move(found);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken.record(), this->c.make(row));
  EXPECT_FALSE(found.ok());
  EXPECT_NE(found.status(), isam::NotFound);  // no absence either: nothing was looked up
  Read<TypeParam> again = this->table().find(row.key);
  Read<TypeParam> assigned;
  assigned = std::move(again);
  ASSERT_TRUE(assigned);
  EXPECT_EQ(assigned.record(), this->c.make(row));
  EXPECT_FALSE(again.ok());
  EXPECT_NE(again.status(), isam::NotFound);
}

// A find fault fails every find of its file, by key and by index, and nothing else: the ranges
// and another file's finds read as ever.
TYPED_TEST(TableTest, AFindFaultFailsTheFindsOfItsFileAlone) {
  const auto t = this->table();
  const Row& row = this->c.rows.front();
  const records::ReadFault before = records::setReadFault({isam::Corrupt, 0, true, this->c.prefix});
  EXPECT_EQ(t.find(row.key).status(), isam::Corrupt);
  EXPECT_EQ(t.find(this->c.indexes[1], row.indexValues[1]).status(), isam::Corrupt);
  int visited = 0;
  EXPECT_EQ(t.walk(Table<TypeParam>::primary, Direction::Forward, [&](const auto&) { return ++visited, true; }),
            isam::NotFound);
  EXPECT_EQ(t.scan(Table<TypeParam>::primary, std::nullopt, std::nullopt, Direction::Forward,
                   [&](const auto&) { return ++visited, true; }),
            isam::Ok);
  EXPECT_EQ(visited, 2 * int(this->c.rows.size()));
  records::setReadFault({isam::Corrupt, 0, true, "zz"});
  EXPECT_EQ(t.find(row.key).status(), isam::Ok);
  records::setReadFault(before);
}

TYPED_TEST(TableTest, WalksEveryIndexBothWays) {
  for (size_t i = 0; i < this->c.indexes.size(); ++i) {
    SCOPED_TRACE("index " + std::to_string(this->c.indexes[i].number()));
    EXPECT_EQ(this->walked(this->c.indexes[i], Direction::Forward), this->c.orders[i]);
    std::vector<std::string> reversed(this->c.orders[i].rbegin(), this->c.orders[i].rend());
    EXPECT_EQ(this->walked(this->c.indexes[i], Direction::Backward), reversed);
  }
}

TYPED_TEST(TableTest, ScansARangeBothWays) {
  const auto t = this->table();
  for (const auto& range : this->c.ranges) {
    SCOPED_TRACE((range.from + ".." + range.to).toStdString());
    for (const Direction direction : {Direction::Forward, Direction::Backward}) {
      std::vector<std::string> keys;
      EXPECT_EQ(t.scan(this->c.indexes[range.index], range.from, range.to, direction,
                       [&](const Read<TypeParam>& read) {
                         keys.push_back(read.key.toStdString());
                         return true;
                       }),
                isam::Ok);
      std::vector<std::string> expected = range.keys;
      if (direction == Direction::Backward) std::reverse(expected.begin(), expected.end());
      EXPECT_EQ(keys, expected);
    }
  }
}

// A scan hands its visitor one Read rewritten record after record: every copy the visitor keeps,
// of the record, the key and the index value, must still hold what its own record had, whether
// the texts are plain ASCII (rewritten in place) or not.
TYPED_TEST(TableTest, CopiesOfAScansReadsKeepTheirOwnRecords) {
  const DataFileInfo& info = *findDataFile(this->c.prefix);
  Row accented = this->c.rows.front();
  accented.key = "Forlì" + std::string(size_t(info.keyLength - 5), '0');
  this->c.rows.push_back(accented);
  ASSERT_EQ(this->table().put(accented.key, this->c.make(accented), isam::InsertOnly), 0);
  std::vector<std::string> everyKey;
  for (const Row& row : this->c.rows) everyKey.push_back(row.key);
  std::ranges::sort(everyKey);

  const size_t last = this->c.indexes.size() - 1;
  struct ScanCase {
    const char* what;
    size_t index; // into the case's indexes
    Direction direction;
  };
  const ScanCase cases[] = {
      {"primary key", 0, Direction::Forward},
      {"primary key backwards", 0, Direction::Backward},
      {"first secondary index", 1, Direction::Forward},
      {"last secondary index backwards", last, Direction::Backward},
  };
  for (const ScanCase& sc : cases) {
    SCOPED_TRACE(sc.what);
    std::vector<Read<TypeParam>> kept;
    EXPECT_EQ(this->table().scan(this->c.indexes[sc.index], std::nullopt, std::nullopt, sc.direction,
                                 [&](const Read<TypeParam>& read) {
                                   kept.push_back(read);
                                   return true;
                                 }),
              isam::Ok);
    std::vector<std::string> keys;
    for (const Read<TypeParam>& read : kept) {
      const std::string key = read.key.toStdString();
      SCOPED_TRACE(key);
      keys.push_back(key);
      const Row& row = this->rowOf(key);
      EXPECT_EQ(read.status(), isam::Ok);
      EXPECT_EQ(read.record(), this->c.make(row));
      EXPECT_EQ(read.indexValue, sc.index == 0 ? QString::fromStdString(row.key) : row.indexValues[sc.index]);
    }
    std::ranges::sort(keys);
    EXPECT_EQ(keys, everyKey);
  }
}

TYPED_TEST(TableTest, WalkFromAValueAndStopWhenTheVisitorSaysSo) {
  const auto t = this->table();
  const auto& order = this->c.orders[0];
  std::vector<std::string> keys;
  auto collect = [&](const Read<TypeParam>& read) {
    keys.push_back(read.key.toStdString());
    return true;
  };
  // From a key that is there: it comes first.
  EXPECT_EQ(t.walkFrom(Table<TypeParam>::primary, order[1], Direction::Forward, collect), isam::NotFound);
  EXPECT_EQ(keys, std::vector<std::string>(order.begin() + 1, order.end()));
  keys.clear();
  EXPECT_EQ(t.walkFrom(Table<TypeParam>::primary, order[1], Direction::Backward, collect), isam::NotFound);
  EXPECT_EQ(keys, (std::vector<std::string>{order[1], order[0]}));
  // From a key that is not there: the walk starts at its neighbour on the walk's side. Keys of
  // digits compare as numbers, so one less than the last key stands just before it.
  keys.clear();
  const std::string& last = order.back();
  const std::string number = std::to_string(std::stoi(last) - 1);
  const std::string between = std::string(last.size() - number.size(), '0') + number;
  EXPECT_EQ(t.walkFrom(Table<TypeParam>::primary, between, Direction::Backward, collect), isam::NotFound);
  EXPECT_EQ(keys, std::vector<std::string>(order.rbegin() + 1, order.rend()));

  int visited = 0;
  EXPECT_EQ(t.walk(Table<TypeParam>::primary, Direction::Forward, [&](const Read<TypeParam>&) { return ++visited < 2; }),
            isam::Ok);
  EXPECT_EQ(visited, 2);
}

TYPED_TEST(TableTest, EachPutModeAndDelete) {
  const auto t = this->table();
  const Row& first = this->c.rows.front();
  TypeParam changed = this->c.make(this->c.rows.back());

  struct PutCase {
    const char* what;
    std::string key;
    isam::PutMode mode;
    int16_t status;
    bool stored; // whether `changed` is then what the key holds
  };
  const PutCase cases[] = {
      {"insert over an existing key", first.key, isam::InsertOnly, isam::Duplicate, false},
      {"rewrite of a missing key", this->c.missingKey, isam::Rewrite, isam::NotFound, false},
      {"rewrite of an existing key", first.key, isam::Rewrite, 0, true},
      {"insert of a new key", this->c.missingKey, isam::InsertOnly, 0, true},
      {"insert or replace", first.key, isam::InsertOrReplace, 0, true},
  };
  for (const PutCase& pc : cases) {
    SCOPED_TRACE(pc.what);
    ASSERT_EQ(t.put(first.key, this->c.make(first), isam::InsertOrReplace), 0);
    if (pc.key == this->c.missingKey) {
      const int16_t removed = t.remove(pc.key).code();
      ASSERT_TRUE(removed == isam::Ok || removed == isam::NotFound) << removed;
    }
    EXPECT_EQ(t.put(pc.key, changed, pc.mode), pc.status);
    const Read<TypeParam> after = t.find(pc.key);
    if (pc.stored) {
      ASSERT_EQ(after.status(), 0);
      EXPECT_EQ(after.record(), changed);
    } else if (pc.key == first.key) {
      EXPECT_EQ(after.record(), this->c.make(first));
    } else {
      EXPECT_EQ(after.status(), isam::NotFound);
    }
  }

  EXPECT_EQ(t.remove(first.key), 0);
  EXPECT_EQ(t.find(first.key).status(), isam::NotFound);
  EXPECT_EQ(t.remove(first.key), isam::NotFound);
}

TYPED_TEST(TableTest, LockConflictsBetweenTwoHandles) {
  const auto mine = this->table();
  const auto theirs = this->otherTable();
  const std::string key = this->c.rows.front().key;
  ASSERT_EQ(mine.lock(key), 0);
  EXPECT_EQ(theirs.lock(key), isam::Locked);
  EXPECT_EQ(theirs.lock(this->c.rows.back().key), 0);
  ASSERT_EQ(mine.unlock(key), 0);
  EXPECT_EQ(theirs.lock(key), 0);
  EXPECT_EQ(theirs.unlock(key), 0);
}

// A file whose records are shorter than the record type (a file of an older layout) reads as
// unreadable records, status 20, like a failed read in every other way.
TYPED_TEST(TableTest, FailedReadsLeaveTheCallersRecordAlone) {
  const DataFileInfo& info = *findDataFile(this->c.prefix);
  const std::string fullTemplate(info.templateText);
  std::string shortTemplate;
  for (int commas = 0, i = 0; i < int(fullTemplate.size()) && commas < 4; ++i)
    if (fullTemplate[size_t(i)] == ',' && ++commas == 4)
      shortTemplate = fullTemplate.substr(0, size_t(i));
  const std::string shortPath = this->path + "short";
  ASSERT_EQ(VmxCreate(shortPath, info.keyLength, 0, 0, 0, shortTemplate), 0);
  int32_t shortHandle = 0;
  ASSERT_EQ(VmxOpen(shortPath, 0, 3, shortHandle, ""), 0);
  const std::string key = this->c.rows.front().key;
  const QString value = this->c.rows.front().indexValues[1];
  ASSERT_EQ(VmxPut(shortHandle, key, {value.toStdString(), std::string("b"), std::string("c"), std::string("d")}, 0), 0);
  const Table<TypeParam> older(info, shortHandle);

  const TypeParam mine = this->c.make(this->c.rows.back());
  struct ReadCase {
    const char* what;
    Read<TypeParam> read;
    int16_t status;
  };
  const ReadCase cases[] = {
      {"missing key", this->table().find(this->c.missingKey), isam::NotFound},
      {"missing index value", this->table().find(this->c.indexes[1], "no such value"), isam::NotFound},
      {"unreadable by key", older.find(key), isam::Corrupt},
      {"unreadable by index", older.find(this->c.indexes[1], value), isam::Corrupt},
      {"unreadable in a walk",
       [&] {
         EXPECT_EQ(older.rewind(), isam::Ok);
         return older.next();
       }(),
       isam::Corrupt},
  };
  for (const ReadCase& rc : cases) {
    SCOPED_TRACE(rc.what);
    TypeParam held = mine;
    EXPECT_EQ(rc.read.into(held), rc.status);
    EXPECT_EQ(held, mine);
    EXPECT_FALSE(rc.read);
  }
  int visited = 0;
  EXPECT_EQ(older.walk(Table<TypeParam>::primary, Direction::Forward, [&](const auto&) { return ++visited, true; }),
            isam::Corrupt);
  EXPECT_EQ(older.scan(Table<TypeParam>::primary, std::nullopt, std::nullopt, Direction::Forward,
                       [&](const auto&) { return ++visited, true; }),
            isam::Corrupt);
  // A scan that fills a few fields still refuses a record whose other fields do not decode.
  EXPECT_EQ(older.template scanOnly<>(Table<TypeParam>::primary, std::nullopt, std::nullopt, Direction::Forward,
                                      [&](const auto&) { return ++visited, true; }),
            isam::Corrupt);
  EXPECT_EQ(visited, 0);
  EXPECT_EQ(VmxClose(shortHandle), 0);
}

// Two fields of each record, one text and one number, as a scan that totals them reads them.
template <typename R>
R withTwoFields(const R& from) {
  R only;
  if constexpr (std::is_same_v<R, AccountRecord>) {
    only.AccountName = from.AccountName;
    only.SpareAmount3 = from.SpareAmount3;
  } else {
    only.AccountKey = from.AccountKey;
    only.Debit = from.Debit;
  }
  return only;
}

TYPED_TEST(TableTest, AScanOfSomeFieldsFillsThemAloneInTheFullScansOrder) {
  for (size_t i = 0; i < this->c.indexes.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<std::string> keys;
    auto visit = [&](const Read<TypeParam>& read) {
      EXPECT_EQ(read.record(), withTwoFields(this->c.make(this->rowOf(read.key.toStdString()))));
      keys.push_back(read.key.toStdString());
      return true;
    };
    int16_t status;
    if constexpr (std::is_same_v<TypeParam, AccountRecord>)
      status = this->table().template scanOnly<&AccountRecord::SpareAmount3, &AccountRecord::AccountName>(
          this->c.indexes[i], std::nullopt, std::nullopt, Direction::Forward, visit).code();
    else
      status = this->table().template scanOnly<&BankMovementRecord::AccountKey, &BankMovementRecord::Debit>(
          this->c.indexes[i], std::nullopt, std::nullopt, Direction::Forward, visit).code();
    EXPECT_EQ(status, isam::Ok);
    EXPECT_EQ(keys, this->c.orders[i]);
  }
}

// A rule writes its files through one unit: what it wrote is seen by its own reads at once, by
// everyone else only after the commit, and by nobody when it gives up half-way.
TYPED_TEST(TableTest, WritesInsideAUnitLandTogetherOrNotAtAll) {
  const DataFileInfo& info = *findDataFile(this->c.prefix);
  const std::string secondPath = this->path + "second";
  ASSERT_EQ(VmxCreate(secondPath, info.keyLength, 0, 0, 0, std::string(info.templateText)), 0);
  int32_t secondHandle = 0;
  ASSERT_EQ(VmxOpen(secondPath, 0, 3, secondHandle, ""), 0);
  const Table<TypeParam> first = this->table();
  const Table<TypeParam> second(info, secondHandle);
  const Table<TypeParam> outsider = this->otherTable();
  const std::string key = this->c.missingKey;
  const TypeParam record = this->c.make(this->c.rows.front());

  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "given up");
    {
      TableUnit unit(first, second);
      ASSERT_TRUE(unit.ok());
      ASSERT_EQ(first.put(key, record, isam::InsertOnly), 0);
      ASSERT_EQ(second.put(key, record, isam::InsertOnly), 0);
      EXPECT_EQ(first.find(key).status(), 0);
      EXPECT_EQ(outsider.find(key).status(), isam::NotFound);
      if (commit) {
        EXPECT_EQ(unit.commit(), 0);
      }
    }
    EXPECT_EQ(first.find(key).status(), commit ? 0 : isam::NotFound);
    EXPECT_EQ(second.find(key).status(), commit ? 0 : isam::NotFound);
    EXPECT_EQ(outsider.find(key).status(), commit ? 0 : isam::NotFound);
  }
  // A second unit cannot start inside the first, and leaves the first one working.
  TableUnit outer(first);
  TableUnit inner(second);
  EXPECT_TRUE(outer.ok());
  EXPECT_FALSE(inner.ok());
  EXPECT_NE(inner.commit(), 0);
  EXPECT_EQ(first.remove(key), 0);
  EXPECT_EQ(outer.commit(), 0);
  EXPECT_EQ(outsider.find(key).status(), isam::NotFound);
  EXPECT_EQ(VmxClose(secondHandle), 0);
}

// The visitor of a scan that reads in the unit cannot end it: its commit is refused, the unit
// goes on, and it still rolls back by itself when it goes out of scope uncommitted.
TYPED_TEST(TableTest, AUnitTheVisitorOfItsScanTriesToEndGoesOnAndRollsBackAtScopeEnd) {
  const Table<TypeParam> first = this->table();
  const std::string key = this->c.missingKey;
  {
    TableUnit unit(first);
    ASSERT_TRUE(unit.ok());
    ASSERT_EQ(first.put(key, this->c.make(this->c.rows.front()), isam::InsertOnly), 0);
    std::vector<int16_t> ends;
    EXPECT_EQ(first.scan(Table<TypeParam>::primary, std::nullopt, std::nullopt, Direction::Forward,
                         [&](const Read<TypeParam>&) {
                           if (ends.empty()) ends = {unit.commit().code(), unit.rollback().code()};
                           return true;
                         }),
              0);
    EXPECT_EQ(ends, (std::vector<int16_t>{isam::BadArgument, isam::BadArgument}));
    EXPECT_TRUE(isam::inUnit());
    EXPECT_EQ(first.find(key).status(), 0);
  }
  EXPECT_FALSE(isam::inUnit());
  EXPECT_EQ(this->otherTable().find(key).status(), isam::NotFound);
}

// The ranges of key_range.h over a file of bank movements whose index of account and date holds
// thirteen digits, compared as one number: the account's five and the date's eight. Three
// accounts, the one read neither first nor last, one movement without a date (the account's key
// alone) and one whose date is damaged (a text, after every number).
class KeyRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (const char* prefix : {"cx", "pc"}) {
      const DataFileInfo* info = findDataFile(prefix);
      ASSERT_NE(info, nullptr);
      const std::string path = (dir.path() + u'/' + QLatin1String(prefix)).toStdString();
      ASSERT_EQ(VmxCreate(path, info->keyLength, 0, 0, 0, std::string(info->templateText)), 0);
      ASSERT_EQ(VmxOpen(path, 0, 3, std::string_view(prefix) == "cx" ? movements : chart, ""), 0);
    }
    const std::pair<const char*, const char*> rows[] = {
        {"00000001", "0000320160105"}, {"00000002", "0000220160301"}, {"00000003", "0000120160101"},
        {"00000004", "00002"},         {"00000005", "0000220160110"}, {"00000006", "000022016031a"},
        {"00000007", "0000320151231"}, {"00000008", "0000120161231"}, {"00000009", "00003"},
    };
    for (const auto& [key, accountDate] : rows) {
      BankMovementRecord m;
      m.AccountKey = QString::fromLatin1(accountDate, 5);
      m.AccountDateKey = QString::fromLatin1(accountDate);
      ASSERT_EQ(Movements(movementsPrefix, movements).put(key, m, isam::InsertOnly), 0);
    }
    for (const auto& [key, name] : {std::pair{"00001", "Rossi"}, {"00002", "770"}, {"00003", "3"}, {"00004", "004512"}}) {
      AccountRecord a;
      a.AccountName = QString::fromLatin1(name);
      ASSERT_EQ(Accounts("pc", chart).put(key, a, isam::InsertOnly), 0);
    }
  }
  void TearDown() override {
    for (int32_t h : {movements, chart})
      if (h) { EXPECT_EQ(VmxClose(h), 0); }
  }

  template <typename R>
  static std::vector<std::string> keysOf(const Table<R>& table, typename Table<R>::Index index, const KeyRange& range,
                                         Direction direction = Direction::Forward) {
    std::vector<std::string> keys;
    EXPECT_EQ(table.scan(index, range, direction, [&](const Read<R>& read) {
      keys.push_back(read.key.toStdString());
      return true;
    }), 0);
    return keys;
  }

  static constexpr std::string_view movementsPrefix = "cx";
  QTemporaryDir dir;
  int32_t movements = 0;
  int32_t chart = 0;
};

TEST_F(KeyRangeTest, EveryValueOfAPrefixWhereverItStandsAndNoOther) {
  const Movements table(movementsPrefix, movements);
  constexpr auto byAccountDate = Movements::on<&BankMovementRecord::AccountDateKey>;
  const struct {
    const char* what;
    KeyRange range;
    Direction direction;
    std::vector<std::string> keys;
  } cases[] = {
      {"the first account", KeyRange::withPrefix("00001", 8), Direction::Forward, {"00000003", "00000008"}},
      // The undated one first (the number 2), then by date, then the damaged date.
      {"the middle account", KeyRange::withPrefix("00002", 8), Direction::Forward,
       {"00000004", "00000005", "00000002", "00000006"}},
      {"the middle account backwards", KeyRange::withPrefix("00002", 8), Direction::Backward,
       {"00000006", "00000002", "00000005", "00000004"}},
      {"the last account", KeyRange::withPrefix("00003", 8), Direction::Forward, {"00000009", "00000007", "00000001"}},
      {"an account with none", KeyRange::withPrefix("00004", 8), Direction::Forward, {}},
      {"the middle account's dates up to a day", KeyRange::withPrefix("00002", "00000000", "20160301"), Direction::Forward,
       {"00000005", "00000002"}},
      {"the middle account from a day", KeyRange::withPrefix("00002", "20160201", "99999999"), Direction::Forward,
       {"00000002"}},
      {"no prefix: the whole index", KeyRange::withPrefix("", 8), Direction::Forward,
       {"00000004", "00000009", "00000003", "00000008", "00000005", "00000002", "00000007", "00000001", "00000006"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(keysOf(table, byAccountDate, c.range, c.direction), c.keys);
  }
}

TEST_F(KeyRangeTest, TheBeginningIsBeforeEveryNameOfDigitsNeverAFindOfTheEmptyName) {
  const Accounts table("pc", chart);
  constexpr auto byName = Accounts::on<&AccountRecord::AccountName>;
  const std::vector<std::string> everyName{"00003", "00002", "00004", "00001"};  // 3, 770, 4512, Rossi
  EXPECT_EQ(keysOf(table, byName, KeyRange::whole()), everyName);
  EXPECT_EQ(keysOf(table, byName, KeyRange::between(KeyText(""), std::nullopt)), everyName);
  EXPECT_EQ(keysOf(table, byName, KeyRange::between(KeyText("771"), std::nullopt)),
            (std::vector<std::string>{"00004", "00001"}));

  std::vector<std::string> walked;
  EXPECT_EQ(table.walkFrom(byName, "", Direction::Forward, [&](const Read<AccountRecord>& read) {
    walked.push_back(read.key.toStdString());
    return true;
  }), isam::NotFound);
  EXPECT_EQ(walked, everyName);
  // The start of a list that goes on from a typed name: the name itself when it is there.
  const Read<AccountRecord> found = table.startAt(byName, "770");
  ASSERT_TRUE(found);
  EXPECT_EQ(found.key, "00002");
  EXPECT_EQ(table.next(byName).key, "00004");
  EXPECT_EQ(table.startAt(byName, "").status(), isam::NotFound);
  EXPECT_EQ(table.next(byName).key, "00003");
}

} // namespace
} // namespace zenfo
