// The diary's rules over a real "gg": day numbers, storing a day, searching the stored days.
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"
#include "common/working_context.h"
#include "office/diary.h"
#include "support/temp_folders.h"
#include "support/working_context.h"
#include "support/stored_record.h"

#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

// Serials count days from 30 December 1899: 1 March 1900 is 2 + 31 + 28 = 61. The leap days of
// 2000 and 2024, and the year 2100, which has none, pin the calendar at its uneven spots.
TEST(DaySerialTest, CountsWholeDaysBothWays) {
  const struct {
    QDate date;
    int32_t serial;
  } cases[] = {
      {QDate(1899, 12, 30), 0},     {QDate(1900, 3, 1), 61},      {QDate(1995, 1, 1), 34700},
      {QDate(2000, 1, 1), 36526},   {QDate(2000, 2, 29), 36585},  {QDate(2001, 1, 1), 36892},
      {QDate(2016, 1, 1), 42370},   {QDate(2024, 2, 29), 45351},  {QDate(2050, 12, 31), 55153},
      {QDate(2100, 3, 1), 73110},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaySerial(c.date), c.serial) << c.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(dateOfDaySerial(c.serial), c.date) << c.serial;
  }
  // The serial fills eight digits with leading zeros, so keys compared as text sort by day first
  // and by user within the day.
  EXPECT_EQ(diaryKey(42370, "amministratore"), "00042370amministratore");
}

class DiaryFileTest : public ::testing::Test {
 protected:
  DiaryFileTest() { EXPECT_EQ(datafiles::create(*findDataFile("gg"), dataFileName("gg")), 0); }

  // The working context's diary, which the rules open on first use.
  Table<AgendaRecord> diary() const { return workingContext().table<AgendaRecord>(); }
  // Writes straight to the table, without storeDiaryDay, so the search test doesn't depend on the
  // storing rules. The ASSERT returns from this helper only; a test goes on after a failed put.
  void put(const QString& key, const QString& plain) {
    ASSERT_EQ(diary().put(key, AgendaRecord{{}, plain, "<p>" + plain + "</p>"}, isam::InsertOrReplace), 0);
  }

  WorkingContextGuard context;
  TempFolders folders;
};

TEST_F(DiaryFileTest, StoringADayWritesBothTextsAndAnEmptyDayHasNoRecord) {
  const AgendaRecord page{{}, "Ciao", "<p>Ciao</p>"};
  EXPECT_EQ(storeDiaryDay(42370, "amministratore", page), 0);
  EXPECT_EQ(storedRecord(diary().find("00042370amministratore")), page);

  const AgendaRecord changed{{}, "Ciao a tutti", "<p>Ciao a tutti</p>"};
  EXPECT_EQ(storeDiaryDay(42370, "amministratore", changed), 0);
  EXPECT_EQ(storedRecord(diary().find("00042370amministratore")), changed);

  // Empty texts delete the record: the key stored twice above must now be missing, not present
  // with blank fields.
  EXPECT_EQ(storeDiaryDay(42370, "amministratore", AgendaRecord{}), 0);
  EXPECT_EQ(diary().find("00042370amministratore").status(), isam::NotFound);
  // A day emptied that never had a page is no failure either.
  EXPECT_EQ(storeDiaryDay(42371, "amministratore", AgendaRecord{}), 0);
}

TEST_F(DiaryFileTest, SearchesFindTheNextOrPreviousDayOfTheUserHoldingTheText) {
  // Key 0 stands for no day, mario is another user, and amministratorex begins with the searched
  // name, so matching the user by prefix would wrongly hit day 42390.
  put("00000000amministratore", "riunione di prima");
  put("00042370amministratore", "Riunione con il Commercialista");
  put("00042372mario", "riunione");
  put("00042375amministratore", "nulla da fare");
  put("00042380amministratore", "la riunione annuale");
  put("00042390amministratorex", "riunione");

  // position is the zero-based offset in the plain text, not in the HTML: in "la riunione annuale"
  // the word annuale starts at 12, where the opening paragraph tag would make it 15.
  const struct {
    int32_t from;
    const char* text;
    Direction direction;
    std::optional<int32_t> day;
    int position;
  } cases[] = {
      {42370, "RIUNIONE", Direction::Forward, 42380, 3},    // never the day shown
      {42360, "commercialista", Direction::Forward, 42370, 16},
      {42371, "Annuale", Direction::Forward, 42380, 12},
      {42380, "riunione", Direction::Forward, std::nullopt, 0},  // other users' pages passed over
      {42380, "riunione", Direction::Backward, 42370, 0},
      {42390, "NULLA", Direction::Backward, 42375, 0},
      {42370, "riunione", Direction::Backward, std::nullopt, 0},  // the key of no day passed over
      {42370, "assente", Direction::Forward, std::nullopt, 0},
      {42370, "", Direction::Forward, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const auto hit = searchDiary(c.from, "amministratore", c.text, c.direction);
    SCOPED_TRACE(std::to_string(c.from) + " " + c.text);
    ASSERT_EQ(hit.has_value(), c.day.has_value());
    // Rows with no day end here, so their position of 0 is a filler that isn't compared. The
    // ASSERT above ensures that neither optional is read while empty.
    if (!hit) continue;
    EXPECT_EQ(hit->serial, *c.day);
    EXPECT_EQ(hit->position, c.position);
    EXPECT_EQ(hit->page, storedRecord(diary().find(diaryKey(*c.day, "amministratore"))));
  }
}

} // namespace
} // namespace zenfo::test
