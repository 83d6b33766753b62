// Reporting keyed-file failures: the beep, the status box, the error box (not for a close) and
// the activity-log entry.
#include "common/archive_errors.h"

#include "company_year_fixture.h"
#include "support/working_context.h"

namespace zenfo::test {
namespace {

using ArchiveErrors = CompanyYearTest;

TEST_F(ArchiveErrors, StatusZeroDoesNothing) {
  IsamStatus = 0;
  ReportArchiveError(IsamStatus, OpOpen, 5, 25);
  EXPECT_EQ(messages.beeps(), 0);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_FALSE(QFile::exists(activityLogName()));
}

TEST_F(ArchiveErrors, BoxesAndLogLineByStatusAndOperation) {
  const ShownMessage dos{"ERRORE DOS", 16, "Errore"};
  const ShownMessage full{"DISCO PIENO", 16, "Errore"};
  const ShownMessage memory{"OUT OF MEMORY", 16, "Zenfo"};
  const ShownMessage disk{"ERRORE DISCO", 16, "Errore"};
  const ShownMessage files{"TROPPI FILE APERTI", 16, "Errore"};
  const struct {
    int16_t status, operation, archive, position;
    std::vector<ShownMessage> boxes;
    QString logLine;
  } cases[] = {
      {13, OpOpen, 5, 25, {dos, errorBox(" 13", "apertura file", "iva vendite", " 25")},
       "Errore:  13 Operazione: apertura file Archivio: iva vendite Posizione:  25"},
      {12, OpOpen, 3, 1, {memory, errorBox(" 12", "apertura file", "azienda", " 1")},
       "Errore:  12 Operazione: apertura file Archivio: azienda Posizione:  1"},
      {14, OpWrite, 38, 21340, {disk, errorBox(" 14", "registrazione dati", "bilancio prev.", " 21340")},
       "Errore:  14 Operazione: registrazione dati Archivio: bilancio prev. Posizione:  21340"},
      {18, OpKill, 37, 7, {files, errorBox(" 18", "cancellazione archivi", "ritenute acconto", " 7")},
       "Errore:  18 Operazione: cancellazione archivi Archivio: ritenute acconto Posizione:  7"},
      // No status box of its own; codes without a name leave the name empty.
      {20, 0, 33, 3, {errorBox(" 20", "", "", " 3")}, "Errore:  20 Operazione:  Archivio:  Posizione:  3"},
      {-5, 8, 51, 9721, {errorBox("-5", "", "", " 9721")}, "Errore: -5 Operazione:  Archivio:  Posizione:  9721"},
      // A read that did not finish says why and what to do; any other operation or status does not.
      {7, OpRead, 37, 8541,
       {{"Errore:  7\rOperazione: lettura dati\rArchivio: ritenute acconto\rPosizione:  8541\r\rLettura non "
         "completata: l'archivio è stato tenuto occupato da un'altra postazione. Riprovare tra qualche istante.",
         48, "Errore durante operazione sugli archivi"}},
       "Errore:  7 Operazione: lettura dati Archivio: ritenute acconto Posizione:  8541"},
      {20, OpRead, 36, 8511,
       {{"Errore:  20\rOperazione: lettura dati\rArchivio: mov. cassa\rPosizione:  8511\r\rLettura non "
         "completata: l'archivio è danneggiato. Eseguire \"Ricostruzione indici archivi\".",
         48, "Errore durante operazione sugli archivi"}},
       "Errore:  20 Operazione: lettura dati Archivio: mov. cassa Posizione:  8511"},
      {7, OpWrite, 37, 8852, {errorBox(" 7", "registrazione dati", "ritenute acconto", " 8852")},
       "Errore:  7 Operazione: registrazione dati Archivio: ritenute acconto Posizione:  8852"},
      // A close shows at most the status box.
      {1, OpClose, 4, 89, {}, "Errore:  1 Operazione: chiusura file Archivio: progressivi Posizione:  89"},
      {11, OpClose, 9, 86, {full}, "Errore:  11 Operazione: chiusura file Archivio: codici iva Posizione:  86"},
      {11, OpOpen, 25, 36, {full, errorBox(" 11", "apertura file", "tt", " 36")},
       "Errore:  11 Operazione: apertura file Archivio: tt Posizione:  36"},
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

TEST_F(ArchiveErrors, LogEntriesAreFourLinesAppended) {
  IsamStatus = 13;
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
  IsamStatus = 13;
  ReportArchiveError(IsamStatus, OpOpen, 3, 1);
  EXPECT_TRUE(QFile::exists(DataPath + "--.isx"));
  EXPECT_EQ(logEntries().size(), 1);
}

TEST_F(ArchiveErrors, ALogThatCannotBeWrittenLosesTheEntrySilently) {
  useDataPath(dir.path() + "/missing/");
  IsamStatus = 14;
  ReportArchiveError(IsamStatus, OpWrite, 1, 2);
  EXPECT_EQ(messages.shown().size(), 2u); // the boxes show all the same
  EXPECT_FALSE(QFile::exists(activityLogName()));
}

} // namespace
} // namespace zenfo::test
