// The working folders, the backup reminder at exit and the close-down.
#include "common/startup_services.h"

#include "common/data_file_access.h"
#include "common/whole_file.h"
#include "company_year_fixture.h"
#include "support/data_seeding.h"
#include "common/working_context.h"

#include <cerrno>

namespace zenfo::test {
namespace {

// Drives the services that run around a session: the backup question, the maximising of the main
// window, the closing of the data files and the making of the data folders. Each test prepares
// files under DataPath or values in the shared working context, calls one service, then reads the
// outcome from the recorded messages, the beeps, the log and the folder itself. Messages and beeps
// add up within a test, so a check made after several calls covers them all unless the messages
// were cleared.
class StartupServices : public CompanyYearTest {
protected:
  void writeBackupDate(const QByteArray& content) {
    QFile file(DataPath + "2016ABBK.DAT");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  // An absent file gives "(missing)", so it can't be mistaken for an empty one.
  QByteArray www() const {
    QFile file(DataPath + "www");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
};

const QString NeverMade = QStringLiteral("Il backup degli archivi non è stato mai effettuato. Effettuarlo ora?");
QString madeOn(const char* date) {
  return QStringLiteral("L'ultimo backup degli archivi è stato effettuato il ") + date + ". Effettuarlo ora?";
}

// The question comes when the days since the last backup reach the limit. The cases fit a current
// day of 20/01/2016: a backup of 10/01 is 10 days old, so a limit of 10 asks and 11 doesn't. A
// date that can't be read, or doesn't exist such as 31/02, counts as no backup at all.
TEST_F(StartupServices, BackupReminderAsksWhenTheLastBackupIsOldOrUnknown) {
  const struct {
    const char* content; // nullptr: no file
    int days;
    QString question; // empty: none
  } cases[] = {
      {"10/01/2016\r\n", 10, madeOn("10/01/2016")},
      {"10/01/2016\r\n", 11, ""},
      {"10/01/2016,altro\r\n", 10, madeOn("10/01/2016")},
      {"20/01/2016\r\n", 0, madeOn("20/01/2016")},
      {"25/01/2016\r\n", 1, ""}, // a clock set back: not old
      {"25/01/2016\r\n", 0, ""},
      {nullptr, 10, NeverMade},
      {"", 10, NeverMade},
      {"mai\r\n", 10, NeverMade},
      {"31/02/2016\r\n", 10, NeverMade},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.content ? c.content : "(no file)") + " / " + std::to_string(c.days));
    // The nullptr case relies on this removal, or it would read the date left by the case before.
    QFile::remove(DataPath + "2016ABBK.DAT");
    // An empty string is not nullptr: it leaves an existing file with no date in it.
    if (c.content) writeBackupDate(c.content);
    workingContext().editParameters().BackupReminderDays = int16_t(c.days);
    messages.clear();
    BackupReminder();
    if (c.question.isEmpty())
      EXPECT_TRUE(messages.shown().empty());
    else
      EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{c.question, 36, "Attenzione"}}));
  }
}

TEST_F(StartupServices, OnlyYesOpensTheBackupWindow) {
  int opened = 0;
  messages.answerNext(AnswerYes); // no window set yet: nothing opens
  BackupReminder();
  setBackupWindowOpener([&] { ++opened; });
  messages.answerNext(AnswerNo);
  BackupReminder();
  EXPECT_EQ(opened, 0);
  messages.answerNext(AnswerYes);
  BackupReminder();
  EXPECT_EQ(opened, 1);
}

TEST_F(StartupServices, TheMainWindowComesUpMaximisedBeforeTheQuestion) {
  std::vector<size_t> shownBefore;
  // Noting the message count at each call proves two things at once: a single 0 means one call,
  // made before any question.
  setMainWindowMaximiser([&] { shownBefore.push_back(messages.shown().size()); });
  QFile::remove(DataPath + "2016ABBK.DAT");
  BackupReminder();
  EXPECT_EQ(shownBefore, std::vector<size_t>{0});
  EXPECT_EQ(messages.shown().size(), 1u);
}

TEST_F(StartupServices, CloseDownClosesTheFiveFilesAndRemembersTheCompany) {
  for (const char* global : {"dataz", "civa"}) {
    ASSERT_EQ(datafiles::create(*findDataFile(global), dataFileName(global)), 0);
  }
  openInUse<CompanyRecord>();
  openInUse<VatCodeRecord>();
  openInUse<YearStatusRecord>();
  openInUse<AccountRecord>();
  ASSERT_TRUE(messages.shown().empty());
  // Closed behind the context's back, the handle there stays non-zero, so CloseDown tries it again
  // and gets the error 5 logged below.
  EXPECT_EQ(VmxClose(workingContext().handleOf<VatCodeRecord>()), 0); // its close will fail: the others are closed all the same

  CloseDown();
  const WorkingContext& context = workingContext();
  for (int32_t handle : {context.handleOf<CompanyRecord>(), context.handleOf<VatCodeRecord>(),
                         context.handleOf<YearStatusRecord>(), context.handleOf<AccountRecord>(),
                         context.handleOf<CounterRecord>()})
    EXPECT_EQ(handle, 0);
  // One failed close gives one beep and one log entry, with no message to answer.
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(logEntries(), QStringList{"Errore:  5 Operazione: chiusura file Archivio: codici iva Posizione:  86"});
  EXPECT_EQ(www(), QByteArray("ROSSI SRL\r\n"));

  // The name is changed only in memory: CloseDown takes it from the context.
  workingContext().editCompany().CompanyName = QStringLiteral("Bianchi & Figli S.n.c.");
  CloseDown(); // nothing left open: nothing to report, "www" replaced
  // Still the beep of the first call; the second added none.
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(www(), QByteArray("Bianchi & Figli S.n.c.\r\n"));
}

// Not written, "www" would offer the company it held before at the next start: the operator is
// told which file, and the files are closed all the same.
TEST_F(StartupServices, ACompanyThatCannotBeRememberedIsTold) {
  // A folder of that name makes opening "www" for writing fail with EISDIR, whatever the user's
  // permissions.
  ASSERT_TRUE(QDir(DataPath).mkdir("www"));
  CloseDown();
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].prompt, fileWriteFailure(DataPath + "www", EISDIR));
  EXPECT_EQ(messages.shown()[0].style, 16);
  EXPECT_EQ(workingContext().handleOf<CompanyRecord>(), 0);
}

TEST_F(StartupServices, DataFoldersAreMadeOnceAndFailuresPassedOver) {
  MakeDataFolders();
  for (const char* folder : {"Temp", "Immagini", "Spesometro", "CU2015", "CU2015/Dati"})
    EXPECT_TRUE(QFileInfo(DataPath + folder).isDir()) << folder;
  // Folders already there are no error, so a repeated call stays silent.
  MakeDataFolders();
  EXPECT_TRUE(messages.shown().empty());

  // A file where "Immagini" should be: the folders after it are still made.
  QDir(DataPath).removeRecursively();
  // The removal took DataPath itself too, and the blocking file needs it back.
  QDir().mkpath(DataPath);
  QFile blocker(DataPath + "Immagini");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  MakeDataFolders();
  EXPECT_TRUE(QFileInfo(DataPath + "CU2015/Dati").isDir());
  EXPECT_FALSE(QFileInfo(DataPath + "Immagini").isDir());
}

} // namespace
} // namespace zenfo::test
