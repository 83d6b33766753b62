// A restore and an index rebuild take the companies they replace files of to themselves: refused,
// changing nothing, while another workstation (a real second process) has one of them open; a
// company taken so cannot be opened elsewhere meanwhile. Work folders left by a killed restore or
// backup go at the next one, and nothing else does.
#include "backup_fixture.h"

#include "archives/backup_job.h"
#include "archives/company_year_deletion.h"
#include "archives/index_rebuild.h"
#include "archives/restore_job.h"
#include "common/company_use.h"
#include "common/file_replacement.h"
#include "support/other_process.h"

#include <QTemporaryDir>

#include <sys/stat.h>
#include <utime.h>

namespace zenfo::test {
namespace {

// This workstation has the model company open (the fixture marks it).
class ExclusiveUseTest : public BackupTest {
 protected:
  QString backUp(bool commonFiles) {
    EXPECT_TRUE(runBackup({"Azienda modello", "2016", "copia", archiveFolder(), false, commonFiles}).done());
    const QString zip = archiveFolder() + "copia.zip";
    EXPECT_EQ(messages.prompts(), QStringList{"Operazione effettuata\nIl backup è stato salvato nel file " + zip});
    messages.clear();
    return zip;
  }
  // What the operator read last; a restore another workstation keeps out says so alone, before
  // it would ask for the confirmation.
  QString restore(const QString& zip, bool withCompanies) {
    messages.clear();
    messages.answerNext(AnswerYes);
    EXPECT_TRUE(runRestore(zip, withCompanies).closeWindow);
    const QStringList prompts = messages.prompts();
    if (prompts.value(0).startsWith("Il ripristino non è stato effettuato\n"))
      EXPECT_EQ(prompts.size(), 1) << prompts.join("|").toStdString();
    else
      EXPECT_EQ(prompts.value(0), "Gli archivi saranno sostituiti con quelli di backup. Confermare l'operazione?");
    return prompts.value(prompts.size() - 1);
  }
  QString rebuild() {
    messages.clear();
    runIndexRebuild(false, [](const QString&) {});
    return messages.prompts().value(0);
  }
};

// Another workstation that holds company `code` open until it is told to close it.
class OpenElsewhere {
 public:
  explicit OpenElsewhere(const QString& code) {
    child_ = runElsewhere([&] {
      if (markCompanyInUse(DataPath, code)) return 1;
      if (!opened_.give() || !close_.take()) return 2;
      return 0;
    });
    EXPECT_TRUE(opened_.take());
  }
  ~OpenElsewhere() { close(); }
  int close() {
    if (child_ <= 0) return exit_;
    close_.give();
    exit_ = exitCodeOf(child_);
    child_ = 0;
    return exit_;
  }

 private:
  Turn opened_, close_;
  pid_t child_ = 0;
  int exit_ = -1;
};

TEST_F(ExclusiveUseTest, ARestoreAndARebuildWaitForTheCompanyToCloseElsewhere) {
  const QString zip = backUp(false);
  const auto pc = dump("2016", "AA", "pc");
  AccountRecord extra;
  extra.AccountName = "Conto dopo il backup";
  put("2016", "AA", "pc", "00999", extra.toRecord());

  OpenElsewhere other("AA");
  const auto before = snapshot();
  const QString busy = "L'azienda Azienda modello (codice AA) è aperta su un'altra postazione. Chiuderla su tutte "
                       "le altre postazioni e riprovare.";
  EXPECT_EQ(restore(zip, false),
            "Il ripristino non è stato effettuato\n" + busy + " Nessun archivio è stato modificato.");
  EXPECT_EQ(rebuild(), "La ricostruzione degli indici non è stata effettuata.\n" + busy);
  EXPECT_EQ(snapshot(), before);

  ASSERT_EQ(other.close(), 0);
  EXPECT_EQ(restore(zip, false), "Ripristino effettuato");
  EXPECT_EQ(dump("2016", "AA", "pc"), pc);
  EXPECT_EQ(rebuild(), "La ricostruzione degli indici è stata effettuata");
  expectYearFilesInUseOpen();
}

TEST_F(ExclusiveUseTest, AnotherCompanyOpenElsewhereKeepsOnlyWhatEveryCompanyShares) {
  const QString zip = backUp(true);
  OpenElsewhere other("AB");
  // The model company's own files come back; the common ones, and the rebuild of them, wait.
  EXPECT_EQ(restore(zip, false), "Ripristino effettuato");
  const auto before = snapshot();
  const QString busy = "L'azienda Rossi (codice AB) è aperta su un'altra postazione. Chiuderla su tutte le altre "
                       "postazioni e riprovare.";
  EXPECT_EQ(restore(zip, true), "Il ripristino non è stato effettuato\n" + busy + " Nessun archivio è stato modificato.");
  EXPECT_EQ(rebuild(), "La ricostruzione degli indici non è stata effettuata.\n" + busy);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(other.close(), 0);
}

TEST_F(ExclusiveUseTest, ACompanyTakenElsewhereCannotBeOpenedUntilItIsGivenBack) {
  Turn taken, giveBack;
  const pid_t child = runElsewhere([&] {
    const CompaniesTaken job(DataPath, {.codes = {"AB"}});
    if (job.refusal()) return 1;
    if (!taken.give() || !giveBack.take()) return 2;
    return 0;
  });
  ASSERT_TRUE(taken.take());
  EXPECT_EQ(markCompanyInUse(DataPath, "ab"),
            "L'azienda Rossi (codice AB) è in uso esclusivo su un'altra postazione, che ne sta ripristinando gli "
            "archivi o ricostruendo gli indici. Riprovare al termine dell'operazione.");
  // The refused choice keeps the company marked before; the taken one is held against a job too.
  const CompaniesTaken here(DataPath, {.every = true});
  EXPECT_TRUE(here.refusal().has_value());
  giveBack.give();
  EXPECT_EQ(exitCodeOf(child), 0);
  EXPECT_EQ(markCompanyInUse(DataPath, "AB"), std::nullopt);
}

TEST_F(ExclusiveUseTest, TheWorkstationsOwnCompanyStaysMarkedAfterItsOwnJob) {
  {
    const CompaniesTaken job(DataPath, {.every = true});
    ASSERT_FALSE(job.refusal().has_value());
  }
  // Given back shared: another workstation may open it, and still cannot take it.
  const pid_t child = runElsewhere([&] {
    const bool opens = !markCompanyInUse(DataPath, "AA");
    const CompaniesTaken job(DataPath, {.codes = {"AA"}});
    return opens && job.refusal() ? 0 : 1;
  });
  EXPECT_EQ(exitCodeOf(child), 0);
}

// Another workstation that opens a company only through the working context, as every window
// reaches it, and then, each time it is told, switches to the next of `codes` (none: it closes
// the company, and ends).
class ContextElsewhere {
 public:
  explicit ContextElsewhere(const QStringList& codes) {
    child_ = runElsewhere([&] {
      // The files the parent has open stay the parent's.
      workingContext().forget<AccountRecord>();
      workingContext().forget<CounterRecord>();
      workingContext().forget<YearStatusRecord>();
      for (qsizetype i = 0; i < codes.size(); ++i) {
        if (i > 0 && !next_.take()) return 1;
        const QString& code = codes[i];
        if (workingContext().switchTo(code, code.isEmpty() ? QString() : "2016", CompanyRecord{})) return 2;
        if (!turn_.give()) return 3;
      }
      return 0;
    });
    EXPECT_TRUE(turn_.take());
  }
  ~ContextElsewhere() { EXPECT_EQ(exitCodeOf(child_), 0); }
  void switchToNext() {
    next_.give();
    EXPECT_TRUE(turn_.take());
  }

 private:
  Turn turn_, next_;
  pid_t child_ = 0;
};

TEST_F(ExclusiveUseTest, ACompanyOpenedThroughTheContextElsewhereKeepsRestoreRebuildAndDeletionOut) {
  const QString zip = backUp(false);
  const auto busy = [](const QString& code) {
    return "L'azienda " + QString(code == "AA" ? "Azienda modello" : "Rossi") + " (codice " + code + ")" +
           " è aperta su un'altra postazione. Chiuderla su tutte le altre postazioni e riprovare.";
  };
  {
    ContextElsewhere other({"AA", "AB", ""});
    const auto before = snapshot();
    EXPECT_EQ(restore(zip, false), "Il ripristino non è stato effettuato\n" + busy("AA") +
                                       " Nessun archivio è stato modificato.");
    EXPECT_EQ(rebuild(), "La ricostruzione degli indici non è stata effettuata.\n" + busy("AA"));
    EXPECT_EQ(snapshot(), before);

    // Switching gives the company back and marks the next one: the year of that one is kept.
    other.switchToNext();
    EXPECT_EQ(restore(zip, false), "Ripristino effettuato");
    const Outcome refused = deleteCompanyYear("AB", "2016");
    EXPECT_FALSE(refused.done());
    EXPECT_EQ(refused.message, "L'anno non è stato cancellato.\n" + busy("AB"));
    EXPECT_TRUE(exists("2016", "AB", "ct"));

    // Closing the company (switching to none) gives it back too.
    other.switchToNext();
  }
  EXPECT_TRUE(deleteCompanyYear("AB", "2016").done());
  EXPECT_FALSE(exists("2016", "AB", "ct"));
}

// The lock file taken away or made into something else: nothing is marked or taken, the reason
// is Italian, and nothing is made outside the data folder.
TEST_F(ExclusiveUseTest, ALockFileThatIsNotThePlainFileInPlaceIsRefused) {
  QTemporaryDir outside;
  const QString lockFile = companyUseFileName(DataPath);
  const QString reasonStart = "Non è possibile usare il file " + lockFile +
                              ", che segna le aziende in uso sulle postazioni: ";
  struct Case {
    const char* what;
    std::function<void()> make;
    QString why;
  };
  const Case cases[] = {
      {"a link to nothing", [&] { QFile::link(outside.filePath("creato"), lockFile); }, "è un collegamento simbolico."},
      {"a link to a file",
       [&] {
         QFile other(outside.filePath("altro"));
         ASSERT_TRUE(other.open(QIODevice::WriteOnly));
         QFile::link(outside.filePath("altro"), lockFile);
       },
       "è un collegamento simbolico."},
      {"a folder", [&] { QDir().mkdir(lockFile); }, "è una cartella."},
      {"a pipe", [&] { ::mkfifo(QFile::encodeName(lockFile).constData(), 0666); }, "non è un file ordinario."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unmarkCompanyInUse();
    QFile::remove(lockFile);
    QDir().rmdir(lockFile);
    c.make();
    EXPECT_EQ(markCompanyInUse(DataPath, "AA"), reasonStart + c.why);
    const CompaniesTaken job(DataPath, {.every = true});
    EXPECT_EQ(job.refusal(), reasonStart + c.why);
    EXPECT_FALSE(QFileInfo::exists(outside.filePath("creato")));
  }
  QFile::remove(lockFile);
  QDir().rmdir(lockFile);
  ASSERT_EQ(markCompanyInUse(DataPath, "AA"), std::nullopt);

  // Deleted or replaced while this workstation holds its locks on it: another workstation making
  // a new one would see none of them, so this one refuses to go on as if nothing happened.
  const QString moved = reasonStart +
                        "è stato cancellato o sostituito mentre il programma era in uso, e le aziende aperte sulle "
                        "postazioni non si possono più riconoscere. Chiudere il programma su tutte le postazioni e "
                        "riavviarlo.";
  const auto expectRefused = [&] {
    EXPECT_EQ(markCompanyInUse(DataPath, "AB"), moved);
    const CompaniesTaken job(DataPath, {.codes = {"AB"}});
    EXPECT_EQ(job.refusal(), moved);
  };
  ASSERT_TRUE(QFile::remove(lockFile));
  expectRefused();
  writeFile(".aziende-in-uso", "");
  expectRefused();
  unmarkCompanyInUse();
  EXPECT_EQ(markCompanyInUse(DataPath, "AA"), std::nullopt);
}

class LeftOverWorkFolders : public ExclusiveUseTest {
 protected:
  void makeFolder(const QString& name, qint64 ageSeconds = 0) {
    ASSERT_TRUE(QDir(DataPath).mkpath(name + "/sotto"));
    writeFile(name + "/sotto/2016aapc.ISD", "resto");
    if (ageSeconds > 0) {
      const time_t then = time(nullptr) - ageSeconds;
      const utimbuf times{then, then};
      ASSERT_EQ(::utime(QFile::encodeName(DataPath + name).constData(), &times), 0);
    }
  }
  // The work folder a restore killed while it extracted left behind.
  QString killedRestore(const QString& zip) {
    const QStringList before = entriesFrom(".lavoro-");
    const pid_t child = runElsewhere([&] {
      restoreBackupArchive(zip, DataPath, true, [](int) { ::_exit(7); });
      return 0;
    });
    EXPECT_EQ(exitCodeOf(child), 7);
    QStringList left = entriesFrom(".lavoro-");
    for (const QString& name : before) left.removeAll(name);
    EXPECT_EQ(left.size(), 1);
    return left.value(0);
  }
};

TEST_F(LeftOverWorkFolders, GoAtTheNextRestoreOrBackupAndNothingElseDoes) {
  const QString zip = backUp(false);
  struct Job {
    const char* name;
    std::function<void()> run;
  };
  const Job jobs[] = {
      {"backup", [&] { backUp(false); }},
      {"restore", [&] { EXPECT_EQ(restore(zip, false), "Ripristino effettuato"); }},
  };
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.name);
    const QString killed = killedRestore(zip);
    makeFolder(".lavoro-Vecchi", 3600); // a previous version's, without a marker
    const QStringList kept = {".lavoro-Nuova1", ".lavoro-abcdefg", ".lavoroABCDEF", "lavoro-ABCDEF", "altro"};
    makeFolder(".lavoro-Nuova1"); // without a marker, just made: a job may be making its marker
    for (const QString& name : kept.mid(1)) makeFolder(name);
    // A job running on another workstation holds its own.
    Turn made, finish;
    QString live;
    const pid_t child = runElsewhere([&] {
      const WorkFolder folder(DataPath);
      if (!folder.isValid() || !made.give() || !finish.take()) return 1;
      return 0;
    });
    ASSERT_TRUE(made.take());
    for (const QString& name : entriesFrom(".lavoro-"))
      if (name != killed && !kept.contains(name) && name != ".lavoro-Vecchi") live = name;
    ASSERT_FALSE(live.isEmpty());

    job.run();
    QStringList expected = kept;
    expected << live;
    for (const QString& name : expected) EXPECT_TRUE(QFileInfo(DataPath + name).isDir()) << name.toStdString();
    for (const QString& name : {killed, QString(".lavoro-Vecchi")})
      EXPECT_FALSE(QFileInfo::exists(DataPath + name)) << name.toStdString();

    finish.give();
    EXPECT_EQ(exitCodeOf(child), 0);
    EXPECT_FALSE(QFileInfo::exists(DataPath + live));
    for (const QString& name : kept) ASSERT_TRUE(QDir(DataPath + name).removeRecursively());
  }
}

} // namespace
} // namespace zenfo::test
