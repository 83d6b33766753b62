#include "common/startup_services.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/first_value.h"
#include "common/forms/outcome.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "common/whole_file.h"
#include "common/working_context.h"
#include "platform/seam.h"

#include <QDir>

namespace zenfo {

namespace {

Seam<std::function<void()>> backupWindowOpener;
Seam<std::function<void()>> mainWindowMaximiser;

void askForBackup(const QString& question) {
  if (mainWindowMaximiser) mainWindowMaximiser.get()();
  if (ShowMessage(question, 36, QStringLiteral("Attenzione")) == AnswerYes && backupWindowOpener) backupWindowOpener.get()();
}

} // namespace

void MakeDataFolders() {
  QDir dir;
  // What a save killed in these folders staged goes now: a print has a name of its own every
  // time, so no later save of its name would ever take it away.
  sweepStagedFiles(DataPath);
  for (const char* folder : {"Temp", "Immagini", "Spesometro", "CU2015", "CU2015/Dati"}) {
    dir.mkdir(DataPath + QLatin1String(folder));
    sweepStagedFiles(DataPath + QLatin1String(folder));
  }
}

void setBackupWindowOpener(std::function<void()> opener) { backupWindowOpener.set(std::move(opener)); }

void setMainWindowMaximiser(std::function<void()> maximise) { mainWindowMaximiser.set(std::move(maximise)); }

void BackupReminder() {
  QString stored;
  const bool read = readFirstValue(DataPath + WorkYear + CompanyCode + QStringLiteral("BK.DAT"), stored);
  const QDate backup = dateFromText(stored);
  const QDate today = dateFromText(TodayText);
  if (!read || !backup.isValid() || !today.isValid()) {
    askForBackup(QStringLiteral("Il backup degli archivi non è stato mai effettuato.") +
                 QStringLiteral(" Effettuarlo ora?"));
    return;
  }
  if (backup.daysTo(today) < ParamReadRecord.BackupReminderDays) return;
  askForBackup(QStringLiteral("L'ultimo backup degli archivi è stato effettuato il ") + stored +
               QStringLiteral(". Effettuarlo ora?"));
}

void CloseDown() {
  Hourglass pointer;

  workingContext().close<CompanyRecord>(85);
  workingContext().close<VatCodeRecord>(86);
  workingContext().close<YearStatusRecord>(87);
  workingContext().close<AccountRecord>(88);
  workingContext().close<CounterRecord>(89);

  // Written whole under a temporary name and renamed into place, so a failure leaves the last
  // good "www" rather than half a line; the operator is told, since the next start then offers
  // the company that file still names.
  QString error;
  if (!saveWholeFile(DataPath + QStringLiteral("www"), CompanyReadRecord.CompanyName.toUtf8() + "\r\n", error))
    ShowMessage(error, 16, ErrorTitle);
}

} // namespace zenfo
