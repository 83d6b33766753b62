// The diary's days: the serial number a day is kept under, the key of a day's page for one
// user, reading and storing a page and searching the stored pages for a text, each over the
// diary file "gg" of the working context (opened there on first use). No window is needed here.
#pragma once

#include "common/records/office_records.h"
#include "common/records/table.h"
#include "common/text_too_long.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace zenfo {

// The span the diary's scroll bar covers: 1 January 1995 to 31 December 2050.
inline constexpr int32_t FirstScrollDay = 34700;
inline constexpr int32_t LastScrollDay = 55153;

// Whole days since 30 December 1899, Gregorian calendar.
int32_t DaySerial(const QDate& date);
QDate dateOfDaySerial(int32_t serial);

// The serial in eight digits, then the user name.
QString diaryKey(int32_t serial, const QString& user);

// The page of a day as stored: not found for a day never written or emptied.
Read<AgendaRecord> readDiaryDay(int32_t serial, const QString& user);

// Stores the page of a day: an empty plain text deletes the day's record, so a day the operator
// empties stays empty. The engine's status (a record that was not there to delete is no failure).
isam::Status storeDiaryDay(int32_t serial, const QString& user, const AgendaRecord& page);

// The page, when its record cannot hold it; its plain text is what the operator counts.
[[nodiscard]] std::optional<TextTooLong> diaryDayTooLong(const AgendaRecord& page);

// A stored page holding the text looked for: its day, the page, and where the text first occurs
// in the page's plain text (from 0).
struct DiaryHit {
  int32_t serial = 0;
  AgendaRecord page;
  int position = 0;
};

// Looks for `text` (letter case ignored) in the plain text of the user's pages after (forward)
// or before (backward) the day `fromSerial`, never in that day itself. Pages of other users and
// keys that name no day (eight zeros, or no eight digits) are passed over. Nothing found, or a
// read that failed before a hit (reported), gives no hit.
[[nodiscard]]
std::optional<DiaryHit> searchDiary(int32_t fromSerial, const QString& user, const QString& text, Direction direction);

} // namespace zenfo
