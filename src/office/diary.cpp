#include "office/diary.h"

#include "common/archive_errors.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

// Where a search that could not read the diary is reported.
constexpr int16_t DiarySearchPosition = 2151;

const QDate& serialOrigin() {
  static const QDate origin(1899, 12, 30);
  return origin;
}

// The day a key names, or nullopt for a key without eight leading digits or with eight zeros.
[[nodiscard]] std::optional<int32_t> serialOfKey(const QString& key) {
  if (key.size() < 8) return std::nullopt;
  bool ok = false;
  const int32_t serial = key.left(8).toInt(&ok);
  for (int i = 0; i < 8; ++i)
    if (!key.at(i).isDigit()) return std::nullopt;
  if (!ok || serial == 0) return std::nullopt;
  return serial;
}

} // namespace

int32_t DaySerial(const QDate& date) { return int32_t(serialOrigin().daysTo(date)); }

QDate dateOfDaySerial(int32_t serial) { return serialOrigin().addDays(serial); }

QString diaryKey(int32_t serial, const QString& user) {
  return QStringLiteral("%1").arg(serial, 8, 10, QLatin1Char('0')) + user;
}

Read<AgendaRecord> readDiaryDay(int32_t serial, const QString& user) {
  return workingContext().table<AgendaRecord>().find(diaryKey(serial, user));
}

isam::Status storeDiaryDay(int32_t serial, const QString& user, const AgendaRecord& page) {
  const Table<AgendaRecord> diary = workingContext().table<AgendaRecord>();
  const QString key = diaryKey(serial, user);
  if (page.PlainText.isEmpty()) {
    const isam::Status status = diary.remove(key);
    return status == isam::NotFound ? isam::Status(isam::Ok) : status;
  }
  return diary.put(key, page, isam::InsertOrReplace);
}

std::optional<TextTooLong> diaryDayTooLong(const AgendaRecord& page) {
  return plainTextTooLong(workingContext().table<AgendaRecord>().storedLength(page), page.PlainText);
}

std::optional<DiaryHit> searchDiary(int32_t fromSerial, const QString& user, const QString& text, Direction direction) {
  if (text.isEmpty()) return std::nullopt;
  const Table<AgendaRecord> diary = workingContext().table<AgendaRecord>();
  const QString from = diaryKey(fromSerial, user);
  std::optional<KeyText> low, high;
  if (direction == Direction::Forward) {
    low = KeyText(from);
  } else {
    high = KeyText(from);
  }
  std::optional<DiaryHit> hit;
  const isam::Status status = diary.scan(Table<AgendaRecord>::primary, low, high, direction, [&](const Read<AgendaRecord>& read) {
    if (read.key == from || read.key.mid(8) != user) return true;
    const std::optional<int32_t> serial = serialOfKey(read.key);
    if (!serial) return true;
    const int position = read.record().PlainText.indexOf(text, 0, Qt::CaseInsensitive);
    if (position < 0) return true;
    hit = DiaryHit{*serial, read.record(), position};
    return false;
  });
  // A hit found before a failed read is still a page that holds the text; without one the search
  // says no more than that it could not look further.
  if (!hit) ReportArchiveError(status, OpRead, diary.archive(), DiarySearchPosition);
  return hit;
}

} // namespace zenfo
