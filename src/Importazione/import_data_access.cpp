#include "Importazione/import_data_access.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/records/data_files.h"

#include <QDate>

namespace zenfo {

namespace {

// The leading number of a date text: the digits it begins with, if any.
[[nodiscard]] std::optional<int> leadingNumber(const QString& text) {
  qsizetype n = 0;
  while (n < text.size() && text[n].isDigit()) ++n;
  if (n == 0) return std::nullopt;
  return text.left(n).toInt();
}

bool isWideRangeDate(const QString& text) {
  if (text.size() != 10 || text[2] != u'/' || text[5] != u'/') return false;
  for (const int i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (!text[i].isDigit()) return false;
  const int year = text.mid(6, 4).toInt();
  if (year < 1850 || year > 2100) return false;
  return QDate(year, text.mid(3, 2).toInt(), text.left(2).toInt()).isValid();
}

// Opens the year's file of records R into its shared handle, closing what that handle held.
template <class R>
isam::Status openYearFile(int16_t archive, int16_t position) {
  workingContext().letGo<R>();
  const isam::Status status = workingContext().openQuietly<R>();
  // Through the shared report, which knows the reads of a file that did not open for its failure.
  ReportArchiveError(status, OpOpen, archive, position);
  return status;
}

} // namespace

void showArchiveStatus(isam::Status status, int16_t operation, int16_t archive, int16_t position) {
  if (status == 0) return;
  beep();
  const ArchiveErrorBox box = archiveErrorBox(status, operation, archive, position);
  ShowMessage(box.prompt, box.style, box.title);
}

void ShowArchiveError(int16_t operation, int16_t archive, int16_t position) {
  showArchiveStatus(IsamStatus, operation, archive, position);
}

void installToolArchiveErrorReport() { setArchiveErrorReporter(showArchiveStatus); }

bool CheckDateInWideRange(QString& text) {
  if (text == QLatin1String("__/__/__") || text == QLatin1String("__/__/____") || leadingNumber(text).value_or(0) == 0)
    text.clear();
  if (isWideRangeDate(text)) return true;
  beep();
  ShowMessage(QStringLiteral("La data inserita non è valida"), 48, QStringLiteral("Errore"));
  return false;
}

void OpenAccountFile() { IsamStatus = openYearFile<AccountRecord>(1, 23); }
void OpenCounterFile() { IsamStatus = openYearFile<CounterRecord>(4, 25); }

isam::Status openImportYearFiles() {
  const isam::Status accounts = openYearFile<AccountRecord>(1, 23);
  const isam::Status counters = openYearFile<CounterRecord>(4, 25);
  return accounts != isam::Ok ? accounts : counters;
}

void closeImportYearFiles() {
  workingContext().letGo<AccountRecord>();
  workingContext().letGo<CounterRecord>();
}

} // namespace zenfo
