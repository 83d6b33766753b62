// What a new company's first year is made of: the files in creation order and the records each
// is seeded with.

#include "common/records/bank_records.h"
#include "common/records/company_records.h"
#include "common/records/file_table.h"
#include "common/records/new_company_files.h"
#include "common/records/vat_balance_record.h"

#include <gtest/gtest.h>

#include <set>

namespace zenfo {
namespace {

// The prefixes are gathered and compared as one list, so a file that is added, dropped or moved
// fails the test, and the message shows both lists in full.
TEST(NewFileSet, FilesInCreationOrder) {
  std::vector<std::string_view> prefixes;
  for (const FileSetEntry& entry : newCompanyFileSet()) {
    // A fatal check, because the next line reads through the pointer.
    ASSERT_NE(entry.file, nullptr);
    prefixes.push_back(entry.file->prefix);
  }
  const std::vector<std::string_view> expected{"ct", "pc", "iv", "ia", "ic", "tt", "si", "sd",
                                               "sf", "cc", "cx", "ba", "ra", "Kra", "pr"};
  EXPECT_EQ(prefixes, expected);
}

// A few positions pin the order of the list without repeating all 62 names: the first, the
// neighbours at 12 and 13, number 57, and the last at index 61. The loop then checks every
// counter, and the final list makes sure that certain names are present wherever they stand.
TEST(NewFileSet, SixtyTwoCountersAllZeroButTwo) {
  const auto counters = newFileSetCounters();
  ASSERT_EQ(counters.size(), 62u);
  EXPECT_EQ(counters.front().name, "rr");
  EXPECT_EQ(counters[12].name, "codpag");
  EXPECT_EQ(counters[13].name, "fv1");
  EXPECT_EQ(counters[57].name, "regia9");
  EXPECT_EQ(counters.back().name, "versione");

  std::set<std::string_view> names;
  for (const CounterSeed& c : counters) {
    // insert() reports false when the name is already in the set, so a duplicate fails under its
    // own name. Names must be distinct because each one becomes the key of its record in "pr".
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    EXPECT_LE(c.name.size(), 10u) << c.name; // the key length of "pr"
    if (c.name == "conto") {
      EXPECT_EQ(c.value, 50);
      EXPECT_EQ(c.text, "");
    } else if (c.name == "versione") {
      EXPECT_EQ(c.value, 0);
      EXPECT_EQ(c.text, "9.0.0");
    } else {
      EXPECT_EQ(c.value, 0) << c.name;
      EXPECT_EQ(c.text, "") << c.name;
    }
  }
  for (std::string_view used : {"iv", "dati", "scaclird", "scafornrd", "mcc", "ba", "mra", "prot1", "regiv1", "regiv2",
                                "regia1", "giornale"})
    EXPECT_TRUE(names.contains(used)) << used;
}

// The file's one record "1", every field empty or zero, read over an image that held other values.
template <typename T>
void expectSingleEmptyRecord(const FileSetEntry& entry, T image) {
  // The size is asserted before seeds[0] is read. A fatal failure leaves only this helper, and the
  // calling test goes on to the next file.
  ASSERT_EQ(entry.seeds.size(), 1u);
  EXPECT_EQ(entry.seeds[0].key, "1");
  EXPECT_EQ(entry.seeds[0].mode, isam::InsertOrReplace);
  // A field that fromRecord failed to write would keep the value the caller put into the image,
  // and the comparison with T{} below would show it. Starting from a default image would hide such
  // a gap.
  ASSERT_TRUE(T::fromRecord(entry.seeds[0].values, image));
  EXPECT_EQ(image, T{});
}

TEST(NewFileSet, SeedsAreTheSingleRecordsTheCashAccountAndTheCounters) {
  for (const FileSetEntry& entry : newCompanyFileSet()) {
    const std::string_view prefix = entry.file->prefix;
    SCOPED_TRACE(std::string(prefix));
    // A seed key has to fit the key length of its own file; "99999", for instance, needs a file
    // whose keys hold at least five characters.
    for (const SeedRecord& seed : entry.seeds)
      EXPECT_LE(seed.key.size(), std::size_t(entry.file->keyLength));

    if (prefix == "ct") {
      YearStatusRecord used;
      used.DueDatesCarried = QStringLiteral("n");
      expectSingleEmptyRecord(entry, used);
    } else if (prefix == "si") {
      VatBalanceRecord used;
      // The 5 must come back as 0 once the seed has been read over it.
      used.PriorYearCredit = 5;
      expectSingleEmptyRecord(entry, used);
    } else if (prefix == "cc") {
      ASSERT_EQ(entry.seeds.size(), 1u);
      BankAccountRecord cash;
      ASSERT_TRUE(BankAccountRecord::fromRecord(entry.seeds[0].values, cash));
      EXPECT_EQ(entry.seeds[0].key, "99999");
      EXPECT_EQ(cash.BankAccountName, QStringLiteral("Cassa contante"));
      // Clearing the one field that is meant to be filled lets a single comparison with a default
      // record cover all the others, including fields added to the struct later.
      BankAccountRecord rest = cash;
      rest.BankAccountName.clear();
      EXPECT_EQ(rest, BankAccountRecord{}); // balance 0, every other field empty or 0
      // The cash account differs here from the other seeded files, whose records carry
      // InsertOrReplace.
      EXPECT_EQ(entry.seeds[0].mode, isam::InsertOnly);
    } else if (prefix == "pr") {
      const auto counters = newFileSetCounters();
      ASSERT_EQ(entry.seeds.size(), counters.size());
      for (std::size_t i = 0; i < counters.size(); ++i) {
        // A fresh record for each pass, so nothing read for one counter can pass for the value of
        // the next.
        CounterRecord counter;
        ASSERT_TRUE(CounterRecord::fromRecord(entry.seeds[i].values, counter));
        EXPECT_EQ(entry.seeds[i].key, counters[i].name);
        EXPECT_EQ(counter.CounterValue, counters[i].value);
        EXPECT_EQ(counter.CounterText.toStdString(), counters[i].text);
        EXPECT_EQ(entry.seeds[i].mode, isam::InsertOrReplace);
      }
    } else {
      EXPECT_TRUE(entry.seeds.empty());
    }
  }
}

} // namespace
} // namespace zenfo
