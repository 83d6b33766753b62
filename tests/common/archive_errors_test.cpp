// Reporting keyed-file failures: the beep, the one box that says why and what to do (for a close
// only when the system names the status) and the activity-log entry.
#include "common/archive_errors.h"

#include "company_year_fixture.h"
#include "support/working_context.h"

#include <QRegularExpression>
#include <QSet>

#include <cstdint>

namespace zenfo::test {
namespace {

using ArchiveErrors = CompanyYearTest;

TEST_F(ArchiveErrors, StatusZeroDoesNothing) {
  IsamStatus = isam::Ok;
  ReportArchiveError(IsamStatus, OpOpen, 5, 25);
  EXPECT_EQ(messages.beeps(), 0);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_FALSE(QFile::exists(activityLogName()));
}

// Every status the engine gives says why in words of its own and what to do about it (the build
// refuses a status without a reason); every other code says at least what to do.
TEST_F(ArchiveErrors, EveryStatusSaysWhyAndWhatToDo) {
  const QRegularExpression whatToDo(
      QStringLiteral("\\b(annotare|controllare|eseguire|chiudere|riprovare|liberare|rimetter\\w*|ripetere)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  for (int code = INT16_MIN; code <= INT16_MAX; ++code) {
    if (!archiveFailureReason(int16_t(code)).contains(whatToDo)) ADD_FAILURE() << "no advice for " << code;
  }
  const QString unexpected = archiveFailureReason(int16_t{-5});
  EXPECT_TRUE(unexpected.contains(u"rivolgersi all'assistenza"));
  QSet<QString> reasons{unexpected};
  const isam::StatusCode failures[] = {isam::NotFound,    isam::Duplicate,   isam::BadArgument, isam::DamagedMap,
                                   isam::BadHandle,   isam::FileExists,  isam::Busy,        isam::Locked,
                                   isam::DiskFull,    isam::OutOfMemory, isam::FileMissing, isam::IoError,
                                   isam::TooManyFiles, isam::Corrupt,    isam::Replaced,    isam::ReadOnly,
                                   isam::NoPermission, isam::NotConfirmed};
  for (const isam::StatusCode status : failures) {
    SCOPED_TRACE(status);
    EXPECT_FALSE(reasons.contains(archiveFailureReason(status))) << "a reason said for another status too";
    reasons.insert(archiveFailureReason(status));
  }
}

// One box for each failure: the system's own name of the status first where it has one, then the
// numbers and the reason; a close shows only a failure the system names.
TEST_F(ArchiveErrors, OneBoxAndALogLineByStatusAndOperation) {
  const QString title = "Errore durante operazione sugli archivi";
  const auto box = [&](const char* systemName, int style, const QString& numbers, int16_t status) {
    const QString named = systemName ? QString::fromUtf8(systemName) + "\r\r" : QString();
    return ShownMessage{named + numbers + "\r\r" + archiveFailureReason(status), style, title};
  };
  const struct {
    int16_t status, operation, archive, position;
    std::vector<ShownMessage> boxes;
    QString logLine;
  } cases[] = {
      {13, OpOpen, 5, 25, {box("ERRORE DOS", 16, "Errore:  13\rOperazione: apertura file\rArchivio: iva vendite\rPosizione:  25", 13)},
       "Errore:  13 Operazione: apertura file Archivio: iva vendite Posizione:  25"},
      {12, OpOpen, 3, 1, {box("OUT OF MEMORY", 16, "Errore:  12\rOperazione: apertura file\rArchivio: azienda\rPosizione:  1", 12)},
       "Errore:  12 Operazione: apertura file Archivio: azienda Posizione:  1"},
      {14, OpWrite, 38, 21340,
       {box("ERRORE DISCO", 16, "Errore:  14\rOperazione: registrazione dati\rArchivio: bilancio prev.\rPosizione:  21340", 14)},
       "Errore:  14 Operazione: registrazione dati Archivio: bilancio prev. Posizione:  21340"},
      {18, OpKill, 37, 7,
       {box("TROPPI FILE APERTI", 16, "Errore:  18\rOperazione: cancellazione archivi\rArchivio: ritenute acconto\rPosizione:  7", 18)},
       "Errore:  18 Operazione: cancellazione archivi Archivio: ritenute acconto Posizione:  7"},
      {4, OpOpen, 1, 1305, {box(nullptr, 48, "Errore:  4\rOperazione: apertura file\rArchivio: piano conti\rPosizione:  1305", 4)},
       "Errore:  4 Operazione: apertura file Archivio: piano conti Posizione:  1305"},
      // Codes without a name leave the name empty.
      {20, 0, 33, 3, {box(nullptr, 48, "Errore:  20\rOperazione: \rArchivio: \rPosizione:  3", 20)},
       "Errore:  20 Operazione:  Archivio:  Posizione:  3"},
      {-5, 8, 51, 9721, {box(nullptr, 48, "Errore: -5\rOperazione: \rArchivio: \rPosizione:  9721", -5)},
       "Errore: -5 Operazione:  Archivio:  Posizione:  9721"},
      {7, OpRead, 37, 8541, {box(nullptr, 48, "Errore:  7\rOperazione: lettura dati\rArchivio: ritenute acconto\rPosizione:  8541", 7)},
       "Errore:  7 Operazione: lettura dati Archivio: ritenute acconto Posizione:  8541"},
      {1, OpClose, 4, 89, {}, "Errore:  1 Operazione: chiusura file Archivio: progressivi Posizione:  89"},
      {11, OpClose, 9, 86, {box("DISCO PIENO", 16, "Errore:  11\rOperazione: chiusura file\rArchivio: codici iva\rPosizione:  86", 11)},
       "Errore:  11 Operazione: chiusura file Archivio: codici iva Posizione:  86"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logLine.toStdString());
    QFile::remove(activityLogName());
    messages.clear();
    IsamStatus = c.status;
    ReportArchiveError(IsamStatus, c.operation, c.archive, c.position);
    EXPECT_EQ(IsamStatus, c.status);
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(messages.shown(), c.boxes);
    EXPECT_EQ(logEntries(), QStringList{c.logLine});
  }
}

// One failure, one box: the read of a file whose open failed, and a second try at opening it, go
// to the activity log alone; a failure of another archive or status, or a read that fails with no
// failed open before it, shows.
TEST_F(ArchiveErrors, WhatFollowsAFailedOpenIsLoggedWithoutASecondBox) {
  ReportArchiveError(isam::FileMissing, OpOpen, 1, 1305);
  ReportArchiveError(isam::FileMissing, OpRead, 1, 65);
  ReportArchiveError(isam::FileMissing, OpOpen, 1, 1305);
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{errorBox(" 13", "apertura file", "piano conti", " 1305")});

  ReportArchiveError(isam::FileMissing, OpRead, 5, 25);
  ReportArchiveError(isam::Corrupt, OpRead, 1, 65);
  ReportArchiveError(isam::Busy, OpRead, 4, 56);
  ReportArchiveError(isam::Busy, OpRead, 4, 56);
  EXPECT_EQ(messages.beeps(), 5);
  EXPECT_EQ(messages.prompts().size(), 5);
  EXPECT_EQ(logEntries().size(), 7);
}

TEST_F(ArchiveErrors, LogEntriesAreFourLinesAppended) {
  IsamStatus = isam::FileMissing;
  ReportArchiveError(IsamStatus, OpOpen, 5, 25);
  ActivityLogLine = QStringLiteral("Effettuato backup ROSSI SRL");
  setActivityLogTimeForTests(QTime(18, 4, 0));
  AppendActivityLog();
  EXPECT_EQ(activityLogName(), DataPath + "2016AB--.isx");
  EXPECT_EQ(logBytes(), QByteArray("---------------\r\n"
                                   "20/01/2016 09:30:05\r\n"
                                   "Errore:  13 Operazione: apertura file Archivio: iva vendite Posizione:  25\r\n"
                                   "---------------\r\n"
                                   "---------------\r\n"
                                   "20/01/2016 18:04:00\r\n"
                                   "Effettuato backup ROSSI SRL\r\n"
                                   "---------------\r\n"));
}

TEST_F(ArchiveErrors, BeforeACompanyIsChosenTheLogIsInTheDataDirectory) {
  useCompanyYear(QString(), QString());
  IsamStatus = isam::FileMissing;
  ReportArchiveError(IsamStatus, OpOpen, 3, 1);
  EXPECT_TRUE(QFile::exists(DataPath + "--.isx"));
  EXPECT_EQ(logEntries().size(), 1);
}

TEST_F(ArchiveErrors, ALogThatCannotBeWrittenLosesTheEntrySilently) {
  useDataPath(dir.path() + "/missing/");
  IsamStatus = isam::IoError;
  ReportArchiveError(IsamStatus, OpWrite, 1, 2);
  EXPECT_EQ(messages.shown().size(), 1u); // the box shows all the same
  EXPECT_FALSE(QFile::exists(activityLogName()));
}

} // namespace
} // namespace zenfo::test
