#include "common/printed_period_guards.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/records/table.h"
#include "common/working_context.h"

#include <optional>

namespace zenfo {

namespace {

// The counter's text, its read reported (read, "progressivi", 56). A counter the file does not
// hold gives an empty text: no print state is known, so nothing warns. A read that failed gives
// nothing at all: the print state is unknown, not empty.
[[nodiscard]] std::optional<QString> printedUpTo(const char* counter) {
  const Read<CounterRecord> read = workingContext().table<CounterRecord>().find(counter);
  ReportArchiveError(read.status(), OpRead, 4, 56);
  if (read) return read.record().CounterText;
  if (read.status() == isam::NotFound) return QString();
  return std::nullopt;
}

void warn(const QString& text) {
  beep();
  ShowMessage(text, 48, QStringLiteral("ATTENZIONE"));
}

} // namespace

// A date that is not a date falls into no period: the date check has already said so.
bool CheckJournalPrinted(const QString& date) {
  const std::optional<QString> printed = printedUpTo("giornale");
  if (!printed) return false;
  if (!printed->isEmpty() && isValidDateText(date, DateYearRule::AnyYear) && DateToKey(date) <= *printed)
    warn(QStringLiteral("Il giornale di contabilità è stato stampato al ") + DigitsToDate(KeyToDigits(*printed)));
  return true;
}

bool CheckPurchaseRegisterPrinted(const QString& date) {
  const std::optional<QString> printed = printedUpTo("regia1");
  if (!printed) return false;
  if (printed->isEmpty() || !isValidDateText(date, DateYearRule::AnyYear) || date.mid(3, 2) > *printed) return true;
  const int month = printed->toInt();
  warn(QStringLiteral("Il registro iva acquisti è stato stampato al mese di ") +
       (month >= 1 && month <= 12 ? MonthNames[std::size_t(month)] : QString()));
  return true;
}

} // namespace zenfo
