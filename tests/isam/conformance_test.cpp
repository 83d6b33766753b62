// Status-code conformance of the engine over the template of every data file the program keeps.
#include "isam/internal.h"
#include "isam_test_util.h"

#include "common/records/file_table.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>

using isam::Record;
using isamtest::TempDir;

namespace {

// Every data file of the program, with its template and key length.
struct FileCase {
  // Completes the data file's path after "2024ab" and also names the test instance, so it must be
  // unique and made of characters GoogleTest accepts in a test name.
  std::string prefix;
  int keyLength;
  std::string templateText;
};

// Copies the program's file table into owned strings. INSTANTIATE_TEST_SUITE_P calls it while
// tests are being registered, before any of them runs.
std::vector<FileCase> allFiles() {
  std::vector<FileCase> out;
  for (const auto& f : zenfo::dataFiles()) out.push_back({std::string(f.prefix), f.keyLength, std::string(f.templateText)});
  return out;
}

// Shapes a key to fit the file: a bare digit for length 1, right-justified for length 2 (" 3",
// "14"), otherwise a leading space and the number. With length 1 the keys repeat from i = 10 on,
// since 11 gives "1" again.
std::string keyFor(const FileCase& fc, int i) {
  char buf[16];
  if (fc.keyLength == 1) std::snprintf(buf, sizeof buf, "%d", i % 10);
  else if (fc.keyLength == 2) std::snprintf(buf, sizeof buf, "%2d", i);
  else std::snprintf(buf, sizeof buf, " %d", i);
  return buf;
}

// Record i: texts repeat every four records so indexes hold equal values; numbers are i.
Record recordFor(const isam::Template& t, int i) {
  // The digit before the hyphen cycles every four records and the one after it every three, so the
  // whole text repeats every twelve: records 1 and 13 both get "V3-1". An index too short to reach
  // the hyphen meets equal values sooner, as with records 1 and 5.
  Record r = isamtest::sampleRecord(t, "V" + std::to_string((i * 7) % 4) + "-" + std::to_string(i % 3), i);
  return r;
}

// One line of an index as the test expects it: the value sorted by and the primary key of its
// record. For index 0 the two are the same.
struct Entry {
  std::string value, key;
};

// Builds the model that the engine's walks are compared with. It relies on the engine's own
// indexValue and compareKeys, so it proves that walks agree with these helpers, not that the
// helpers are right; the Collation test checks compareKeys by itself.
std::vector<Entry> expectedOrder(const isam::Template& t, const std::map<std::string, Record>& rows, int index) {
  std::vector<Entry> out;
  for (const auto& [k, r] : rows) out.push_back({index == 0 ? k : isam::detail::indexValue(t, r, index), k});
  // The map's bytewise order would put " 10" before " 9", so the rows are sorted again. Breaking
  // ties by primary key leaves no two entries equal, which matters because std::sort is not
  // stable.
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    const int c = isam::detail::compareKeys(a.value, b.value);
    return c != 0 ? c < 0 : isam::detail::compareKeys(a.key, b.key) < 0;
  });
  return out;
}

// Collects primary keys from wherever the handle stands; it does not rewind, so callers that need
// the whole index position the handle first. Any nonzero status ends the loop, so an error looks
// like the end and shows only as a shorter list.
std::vector<std::string> walk(int32_t h, int index, int mode) {
  std::vector<std::string> keys;
  Record r;
  std::string k2, k3;
  while (VmxGet(h, index, mode, {}, k2, k3, r) == 0) keys.push_back(k3);
  return keys;
}

class Conformance : public ::testing::TestWithParam<FileCase> {};

// Runs one file through its whole life: missing, created, filled, read by every index, changed in
// mid-walk, closed and killed. The map of rows is kept beside the file as the record of what it
// should hold.
TEST_P(Conformance, EveryCallOnTheFileTemplate) {
  const FileCase fc = GetParam();
  TempDir dir;
  const std::string path = dir.file("2024ab" + fc.prefix);
  isam::Template t;
  // Parses the same text that VmxCreate receives, so the test knows which fields are indexed
  // without asking the engine.
  ASSERT_TRUE(isam::Template::parse(fc.templateText, t));

  int32_t h = 0;
  EXPECT_EQ(VmxOpen(path, 0, 3, h, "pw"), isam::FileMissing);
  ASSERT_EQ(VmxCreate(path, fc.keyLength, 0, 0, 0, fc.templateText), 0);
  ASSERT_EQ(VmxOpen(path, 0, 3, h, "pw"), 0);

  // One-digit keys give just nine distinct values from 1 up, and a tenth step would start reusing
  // digits. Fourteen records elsewhere cross from one digit to two, where numeric and bytewise
  // order part.
  const int n = fc.keyLength == 1 ? 9 : 14;
  std::map<std::string, Record> rows;
  for (int i = 1; i <= n; ++i) {
    const std::string key = keyFor(fc, i);
    rows[key] = recordFor(t, i);
    ASSERT_EQ(VmxPut(h, key, rows[key], isam::InsertOnly), 0) << key;
  }
  EXPECT_EQ(VmxPut(h, keyFor(fc, 2), rows[keyFor(fc, 2)], isam::InsertOnly), isam::Duplicate);
  // Creating over an existing file refuses and destroys nothing.
  EXPECT_NE(VmxCreate(path, fc.keyLength, 0, 0, 0, fc.templateText), 0);

  // Index 0 is the primary key and index f + 1 belongs to field f, counted from zero. Fields
  // without an index length are left out because the engine refuses them as an index.
  std::vector<int> indexes{0};
  for (size_t f = 0; f < t.fields.size(); ++f)
    if (t.fields[f].indexLength > 0) indexes.push_back(static_cast<int>(f + 1));

  for (int index : indexes) {
    SCOPED_TRACE("index " + std::to_string(index));
    const auto expected = expectedOrder(t, rows, index);
    std::vector<std::string> expectedKeys;
    for (const auto& e : expected) expectedKeys.push_back(e.key);

    // Earlier passes leave the handle in the middle or at the end of an index, so it is rewound
    // before the full walk.
    ASSERT_EQ(VmxBOF(h, index), 0);
    EXPECT_EQ(walk(h, index, isam::Next), expectedKeys);
    // Past the end, reading backwards gives the whole index in reverse.
    std::vector<std::string> backwards = walk(h, index, isam::Previous);
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, expectedKeys);

    // Exact find of every value: the first entry with that value, in primary-key order.
    for (const auto& e : expected) {
      Record r;
      std::string k2, k3;
      ASSERT_EQ(VmxGet(h, index, isam::Find, e.value, k2, k3, r), 0) << e.value;
      EXPECT_EQ(k2, e.value);
      // The expected list breaks ties by primary key, so the first match is the entry a find must
      // land on when several records share the value.
      const auto first = std::find_if(expected.begin(), expected.end(), [&](const Entry& x) { return x.value == e.value; });
      EXPECT_EQ(k3, first->key);
      EXPECT_EQ(r, rows[k3]);
    }

    // A failed find leaves the record and says nothing of keys; reading on goes from where
    // the value would stand.
    const int length = index == 0 ? 99 : t.fields[static_cast<size_t>(index - 1)].indexLength;
    // Neither probe is a text that recordFor makes: the digit after its hyphen stops at 2 and the
    // one before it at 3. "V1-9" falls after "V1-2" and before "V2-0", while "V4" lies beyond them
    // all.
    const std::string probe = length >= 4 ? "V1-9" : "V4";
    // The record and both keys start with contents, so that an overwritten record or a key left
    // uncleared can be noticed.
    Record untouched = rows.begin()->second;
    std::string k2 = "x", k3 = "y";
    EXPECT_EQ(VmxGet(h, index, isam::Find, probe, k2, k3, untouched), isam::NotFound);
    EXPECT_EQ(untouched, rows.begin()->second);
    EXPECT_TRUE(k2.empty() && k3.empty());
    if (index != 0) {
      Record r;
      // The failed find must leave the handle just before the first entry greater than the probe.
      // If there is none, the next read reports NotFound.
      const auto after = std::find_if(expected.begin(), expected.end(), [&](const Entry& x) {
        return isam::detail::compareKeys(x.value, probe) > 0;
      });
      const isam::Status st = VmxGet(h, index, isam::Next, {}, k2, k3, r);
      if (after == expected.end()) EXPECT_EQ(st, isam::NotFound);
      else EXPECT_EQ(k3, after->key);
    }
  }

  // Rewriting the current record during a walk, and deleting it, do not break the walk.
  const int index = indexes.back();
  auto expected = expectedOrder(t, rows, index);
  EXPECT_EQ(VmxBOF(h, index), 0);
  Record r;
  std::string k2, k3;
  ASSERT_EQ(VmxGet(h, index, isam::Next, {}, k2, k3, r), 0);
  ASSERT_EQ(VmxGet(h, index, isam::Next, {}, k2, k3, r), 0);
  EXPECT_EQ(k3, expected[1].key);
  // The contents are unchanged, so the record keeps its place in the index. What is tested is that
  // the write itself does not lose the handle's position.
  Record changed = r;
  EXPECT_EQ(VmxPut(h, k3, changed, isam::Rewrite), 0);
  ASSERT_EQ(VmxGet(h, index, isam::Next, {}, k2, k3, r), 0);
  EXPECT_EQ(k3, expected[2].key);
  // Removes the very record the handle stands on. The next step must reach expected[3], neither
  // skipping an entry nor starting again.
  EXPECT_EQ(VmxDelete(h, k3), 0);
  ASSERT_EQ(VmxGet(h, index, isam::Next, {}, k2, k3, r), 0);
  EXPECT_EQ(k3, expected[3].key);
  // With the key gone, find, delete and rewrite each report NotFound. InsertOrReplace then has to
  // accept the same key as a new record.
  EXPECT_EQ(VmxGet(h, 0, isam::Find, expected[2].key, k2, k3, r), isam::NotFound);
  EXPECT_EQ(VmxDelete(h, expected[2].key), isam::NotFound);
  EXPECT_EQ(VmxPut(h, expected[2].key, rows[expected[2].key], isam::Rewrite), isam::NotFound);
  EXPECT_EQ(VmxPut(h, expected[2].key, rows[expected[2].key], isam::InsertOrReplace), 0);

  EXPECT_EQ(VmxFlush(h), 0);
  EXPECT_EQ(VmxClose(h), 0);
  EXPECT_EQ(VmxClose(h), isam::BadHandle);
  EXPECT_EQ(VmxKill(path), 0);
  EXPECT_EQ(VmxOpen(path, 0, 3, h, "pw"), isam::FileMissing);
  // Killing a file that is already gone succeeds, so callers need not check for it first.
  EXPECT_EQ(VmxKill(path), 0);
}

INSTANTIATE_TEST_SUITE_P(AllFiles, Conformance, ::testing::ValuesIn(allFiles()),
                         [](const auto& info) { return info.param.prefix; });

TEST(Collation, NumbersByValueThenTextBytewise) {
  using isam::detail::compareKeys;
  const std::vector<std::string> ordered = {" 9",   "00009", "09", " 10", "00010", "00011", " 100", "1000", "",
                                            " ",    "1 2",   "12a4", "A", "A ",    "Ab",    "a",    "b"};
  // Compares every pair in both directions, so the order must be antisymmetric and a string equal
  // to itself alone. " 9", "00009" and "09" share the value 9 but stay distinct, ordered by their
  // bytes. The empty string and mixed texts such as "12a4" come after all the numbers.
  for (size_t i = 0; i < ordered.size(); ++i)
    for (size_t j = 0; j < ordered.size(); ++j) {
      const int c = compareKeys(ordered[i], ordered[j]);
      EXPECT_EQ(c < 0, i < j) << '"' << ordered[i] << "\" vs \"" << ordered[j] << '"';
      EXPECT_EQ(c == 0, i == j);
    }
}

// Creates, opens and kills the file under different spellings of its name, which must all reach
// the same lower-case files on disk.
TEST(Engine, KeysOrderNumericallyAndNamesFoldCase) {
  TempDir dir;
  ASSERT_EQ(VmxCreate(dir.file("2016ABkra"), 8, 0, 0, 0, "x8$,$"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.file("2016abkra.ISD")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("2016abkra.ISF")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("2016abkra.ISM")));
  EXPECT_EQ(VmxCreate(dir.file("2016abKra"), 8, 0, 0, 0, "x8$,$"), isam::FileExists);
  int32_t h;
  ASSERT_EQ(VmxOpen(dir.file("2016ABKra"), 0, 3, h, ""), 0);
  for (const char* k : {" 100", " 9", " 10"}) ASSERT_EQ(VmxPut(h, k, {std::string("x"), std::string("y")}, 0), 0);
  // There is no rewind between this walk and the next: having run off the end of index 0, the
  // handle must still begin index 1 at its first entry.
  EXPECT_EQ(walk(h, 0, isam::Next), (std::vector<std::string>{" 9", " 10", " 100"}));
  // Equal index values come back in primary-key order.
  EXPECT_EQ(walk(h, 1, isam::Next), (std::vector<std::string>{" 9", " 10", " 100"}));
  EXPECT_EQ(VmxClose(h), 0);
  EXPECT_EQ(VmxKill(dir.file("2016Abkra")), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("2016abkra.ISD")));
}

// The index keeps five characters, and "Città" is five characters but six bytes. Counting bytes
// would cut the "à" in half and the find would miss. The index value comes back shortened while
// the record keeps the whole text.
TEST(Engine, TextsKeepAccentsAndIndexesCountCharacters) {
  TempDir dir;
  ASSERT_EQ(VmxCreate(dir.file("t"), 5, 0, 0, 0, "x5$,#"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(dir.file("t"), 0, 3, h, ""), 0);
  ASSERT_EQ(VmxPut(h, "00001", {std::string("Città di Forlì"), 1.5}, 0), 0);
  Record r;
  std::string k2, k3;
  ASSERT_EQ(VmxGet(h, 1, isam::Find, "Città", k2, k3, r), 0);
  EXPECT_EQ(k2, "Citt\xC3\xA0");
  EXPECT_EQ(std::get<std::string>(r[0]), "Città di Forlì");
  EXPECT_EQ(VmxClose(h), 0);
}

// Each refused call breaks one rule, and the read-next after them proves that none left a record
// behind.
TEST(Engine, BadInputIsRefusedAndWritesNothing) {
  TempDir dir;
  ASSERT_EQ(VmxCreate(dir.file("pc"), 5, 0, 0, 0, "x30$,#,%"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(dir.file("pc"), 0, 3, h, ""), 0);
  const Record good{std::string("Rossi"), 1.0, int16_t(1)};
  EXPECT_EQ(VmxPut(h, "000001", good, 0), isam::BadArgument);                          // key too long
  EXPECT_EQ(VmxPut(h, "", good, 0), isam::BadArgument);                                // no key
  EXPECT_EQ(VmxPut(h, "00001", {std::string("Rossi"), 1.0}, 0), isam::BadArgument);      // too few values
  EXPECT_EQ(VmxPut(h, "00001", {1.0, 1.0, int16_t(1)}, 0), isam::BadArgument);            // number for text
  EXPECT_EQ(VmxPut(h, "00001", {std::string("R"), 1.0, 70000}, 0), isam::BadArgument);   // out of 16 bits
  EXPECT_EQ(VmxPut(h, "00001", {std::string("R"), 1.0, 1.5}, 0), isam::BadArgument);     // not whole
  EXPECT_EQ(VmxPut(h, "00001", good, 7), isam::BadArgument);                           // unknown mode
  EXPECT_EQ(VmxPut(h, "00001", {std::string(isam::kLongestRecord, 'R'), 1.0, int16_t(1)}, 0),
            isam::BadArgument);                                                          // longer than stored
  Record r;
  std::string k2, k3;
  EXPECT_EQ(VmxGet(h, 2, isam::Find, "x", k2, k3, r), isam::BadArgument);              // field 2 not indexed
  EXPECT_EQ(VmxGet(h, 9, isam::Find, "x", k2, k3, r), isam::BadArgument);
  EXPECT_EQ(VmxGet(h, 0, 3, "x", k2, k3, r), isam::BadArgument);
  EXPECT_EQ(VmxBOF(h, 2), isam::BadArgument);
  EXPECT_EQ(VmxGet(h, 0, isam::Next, {}, k2, k3, r), isam::NotFound);                 // nothing was written
  EXPECT_EQ(VmxGet(77, 0, isam::Next, {}, k2, k3, r), isam::BadHandle);
  // A record just within the length is stored.
  EXPECT_EQ(VmxPut(h, "00002", {std::string(isam::kLongestRecord - 16, 'R'), 1.0, int16_t(1)}, 0), 0);
  EXPECT_EQ(VmxDelete(h, "00002"), 0);
  // Numbers convert between numeric types when they fit.
  EXPECT_EQ(VmxPut(h, "00001", {std::string("R"), 2, 3.0}, 0), 0);
  ASSERT_EQ(VmxGet(h, 0, isam::Find, "00001", k2, k3, r), 0);
  // The field's type decides what is stored, not the type passed in: the integer 2 returns as a
  // double and 3.0 as a 16-bit integer.
  EXPECT_EQ(r, (Record{std::string("R"), 2.0, int16_t(3)}));
  EXPECT_EQ(VmxClose(h), 0);
  EXPECT_EQ(VmxCreate(dir.file("bad"), 5, 0, 0, 0, "x30$,?"), isam::BadArgument);
  EXPECT_EQ(VmxCreate(dir.file("bad"), 0, 0, 0, 0, "$"), isam::BadArgument);
  // A bad template and a zero key length must both be refused before a file appears on disk.
  EXPECT_FALSE(std::filesystem::exists(dir.file("bad.ISD")));
}

// What storedLength measures is what a put counts: a record of exactly the longest length is
// stored, one a byte longer refused; texts count their UTF-8 bytes and their length's.
TEST(Engine, TheStoredLengthOfARecordIsTheLengthAPutMeasures) {
  TempDir dir;
  ASSERT_EQ(VmxCreate(dir.file("pc"), 5, 0, 0, 0, "x30$,#,%"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(dir.file("pc"), 0, 3, h, ""), 0);
  const auto record = [](std::size_t letters) { return Record{std::string(letters, 'R'), 1.0, int16_t(1)}; };
  std::size_t letters = isam::kLongestRecord - 16;
  // Starts 16 letters under the limit and adds whatever storedLength says is still lacking. One
  // correction is enough because, at this size, each further letter adds exactly one byte.
  letters += isam::kLongestRecord - isam::storedLength(record(letters));
  EXPECT_EQ(isam::storedLength(record(letters)), isam::kLongestRecord);
  EXPECT_EQ(VmxPut(h, "00001", record(letters), 0), 0);
  EXPECT_EQ(isam::storedLength(record(letters + 1)), isam::kLongestRecord + 1);
  EXPECT_EQ(VmxPut(h, "00002", record(letters + 1), 0), isam::BadArgument);
  // A text's length takes a second byte from 128 bytes on; "à" takes two.
  EXPECT_EQ(isam::storedLength(record(128)) - isam::storedLength(record(127)), 2u);
  EXPECT_EQ(isam::storedLength({std::string("\xC3\xA0")}) - isam::storedLength({std::string("a")}), 1u);
  EXPECT_EQ(VmxClose(h), 0);
}

TEST(Engine, ModeZeroFindsLikeModeOneAndWalksResumeAfterLastStep) {
  TempDir dir;
  ASSERT_EQ(VmxCreate(dir.file("f"), 8, 0, 0, 0, "x5$"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(dir.file("f"), 0, 3, h, ""), 0);
  // Groups the 300 puts into one commit.
  EXPECT_EQ(isam::beginTransaction(h), 0);
  for (int i = 1; i <= 300; ++i) {
    char k[16];
    std::snprintf(k, sizeof k, " %d", i);
    ASSERT_EQ(VmxPut(h, k, {std::string("P") + std::to_string(i % 7)}, 0), 0);
  }
  EXPECT_EQ(isam::commitTransaction(h), 0);
  Record r;
  std::string k2, k3;
  ASSERT_EQ(VmxGet(h, 0, isam::FindMode0, " 150", k2, k3, r), 0);
  EXPECT_EQ(k3, " 150");
  // The find set the position, so stepping on gives the neighbour, and stepping back from there
  // returns to the record found.
  ASSERT_EQ(VmxGet(h, 0, isam::Next, {}, k2, k3, r), 0);
  EXPECT_EQ(k3, " 151");
  ASSERT_EQ(VmxGet(h, 0, isam::Previous, {}, k2, k3, r), 0);
  EXPECT_EQ(k3, " 150");
  // Right after opening, the first read-next gives the first record.
  int32_t h2;
  ASSERT_EQ(VmxOpen(dir.file("f"), 0, 3, h2, ""), 0);
  ASSERT_EQ(VmxGet(h2, 1, isam::Next, {}, k2, k3, r), 0);
  EXPECT_EQ(k2, "P0");
  // "P0" belongs to the multiples of 7. Among those equal values the keys compare as numbers, so "
  // 7" comes before " 14".
  EXPECT_EQ(k3, " 7");
  // One record of the 300 was already read above, and the walk resumes after it.
  EXPECT_EQ(walk(h2, 1, isam::Next).size(), 299u);
  EXPECT_EQ(VmxClose(h2), 0);
  EXPECT_EQ(VmxClose(h), 0);
}

// A walk reads ahead; whatever another handle writes must still show at the next step.
TEST(Engine, WalkSeesWritesMadeMeanwhile) {
  TempDir dir;
  ASSERT_EQ(VmxCreate(dir.file("w"), 8, 0, 0, 0, "x5$"), 0);
  int32_t a, b;
  ASSERT_EQ(VmxOpen(dir.file("w"), 0, 3, a, ""), 0);
  ASSERT_EQ(VmxOpen(dir.file("w"), 0, 3, b, ""), 0);
  // Keys ten apart leave room for the other handle to insert between two neighbours.
  for (int i = 10; i <= 1000; i += 10) ASSERT_EQ(VmxPut(a, " " + std::to_string(i), {std::string("x")}, 0), 0);
  Record r;
  std::string k2, k3;
  ASSERT_EQ(VmxGet(a, 0, isam::Next, {}, k2, k3, r), 0);
  ASSERT_EQ(VmxGet(a, 0, isam::Next, {}, k2, k3, r), 0);
  EXPECT_EQ(k3, " 20");
  // Handle a stands on " 20" and may already hold " 30" from reading ahead. The insert and the
  // delete both fall right in front of it, so stale entries would show at once.
  ASSERT_EQ(VmxPut(b, " 25", {std::string("new")}, 0), 0);
  ASSERT_EQ(VmxDelete(b, " 30"), 0);
  ASSERT_EQ(VmxGet(a, 0, isam::Next, {}, k2, k3, r), 0);
  EXPECT_EQ(k3, " 25");
  ASSERT_EQ(VmxGet(a, 0, isam::Next, {}, k2, k3, r), 0);
  EXPECT_EQ(k3, " 40");
  // Mode 0 replaces the record when the key exists. This one is the record that handle a is
  // standing on.
  ASSERT_EQ(VmxPut(b, " 40", {std::string("changed")}, 0), 0);
  ASSERT_EQ(VmxGet(a, 0, isam::Previous, {}, k2, k3, r), 0);
  EXPECT_EQ(k3, " 25");
  // Steps back onto " 40", which must now show the text written through b rather than a copy read
  // earlier.
  ASSERT_EQ(VmxGet(a, 0, isam::Next, {}, k2, k3, r), 0);
  EXPECT_EQ(std::get<std::string>(r[0]), "changed");
  EXPECT_EQ(VmxClose(a), 0);
  EXPECT_EQ(VmxClose(b), 0);
}

// Runs the same fifty puts twice, first rolled back and then committed, so any trace of the first
// round would show in the empty walk between them.
TEST(Engine, TransactionsCommitTogetherOrNotAtAll) {
  TempDir dir;
  ASSERT_EQ(VmxCreate(dir.file("t"), 8, 0, 0, 0, "$"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(dir.file("t"), 0, 3, h, ""), 0);
  ASSERT_EQ(isam::beginTransaction(h), 0);
  for (int i = 1; i <= 50; ++i) ASSERT_EQ(VmxPut(h, " " + std::to_string(i), {std::string("x")}, 1), 0);
  ASSERT_EQ(isam::rollbackTransaction(h), 0);
  EXPECT_TRUE(walk(h, 0, isam::Next).empty());
  ASSERT_EQ(isam::beginTransaction(h), 0);
  for (int i = 1; i <= 50; ++i) ASSERT_EQ(VmxPut(h, " " + std::to_string(i), {std::string("x")}, 1), 0);
  ASSERT_EQ(isam::commitTransaction(h), 0);
  // The walk after the rollback already ran to the end of the empty file, so the handle is rewound
  // before counting.
  EXPECT_EQ(VmxBOF(h, 0), 0);
  EXPECT_EQ(walk(h, 0, isam::Next).size(), 50u);
  EXPECT_EQ(VmxClose(h), 0);
}

} // namespace

// The whole checks sum a keyed hash of each row, handed over in pieces as the row lies: it must be
// SipHash-2-4 of the row's bytes (libsodium's, the hash the checks' argument rests on) however
// they are cut, at every length around the hash's words.
TEST(KeyedHash, IsSipHash24OfTheBytesHoweverTheyAreCut) {
  // sodium_init returns 1 when the library was already initialised, so any value that is not
  // negative counts as success.
  ASSERT_GE(sodium_init(), 0);
  // A fixed seed makes the keys, bytes and cuts the same on each run, so a failure can be
  // repeated.
  std::mt19937 random(7);
  unsigned char key[crypto_shorthash_KEYBYTES];
  for (int round = 0; round < 20; ++round) {
    for (unsigned char& byte : key) byte = static_cast<unsigned char>(random());
    const isam::detail::KeyedHash hash(key);
    // SipHash takes eight bytes at a time; lengths 0 to 40 cover every possible remainder, with up
    // to five full words before it.
    for (size_t length = 0; length <= 40; ++length) {
      std::string bytes(length, '\0');
      for (char& byte : bytes) byte = static_cast<char>(random());
      unsigned char out[crypto_shorthash_BYTES];
      crypto_shorthash(out, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), key);
      uint64_t expected = 0;
      std::memcpy(&expected, out, sizeof expected);
      EXPECT_EQ(hash(bytes), expected) << "length " << length;
      // A new stream for each length, since a stream gathers the bytes of a single row.
      isam::detail::KeyedHash::Stream pieces(hash);
      for (size_t at = 0; at < length;) {
        // Pieces run from 0 to 9 bytes, so some are empty and some span a word boundary. An empty
        // piece does not advance the position; the loop just draws again.
        const size_t piece = std::min<size_t>(length - at, random() % 10);
        pieces.add(std::string_view(bytes).substr(at, piece));
        at += piece;
      }
      EXPECT_EQ(pieces.value(), expected) << "length " << length << " in pieces";
    }
  }
  // The reference's own vector: key 00..0f, the fifteen bytes 00..0e.
  unsigned char counting[16];
  // The bytes are appended one by one because the first is zero, which would end a plain C string.
  std::string fifteen;
  for (int i = 0; i < 16; ++i) counting[i] = static_cast<unsigned char>(i);
  for (int i = 0; i < 15; ++i) fifteen += static_cast<char>(i);
  EXPECT_EQ(isam::detail::KeyedHash(counting)(fifteen), 0xa129ca6149be45e5ULL);
}
