// The restore window BACK2 and the restore under it: a backup comes back whole into a fresh
// data directory and over the files in use, the companies file as the operator chooses, and an
// archive with a folder part or a name that is not a data file's writes nothing.
#include "backup_fixture.h"

#include "archives/ui/BACK2.h"
#include "archives/backup_job.h"
#include "archives/company_duplication.h"
#include "archives/program_file_names.h"

namespace zenfo::test {
namespace {

class RestoreTest : public BackupTest {
 protected:
  QString backUp(const QString& company, bool wholeDirectory = false) {
    messages.clear();
    runBackup({company, "2016", "copia", archiveFolder(), wholeDirectory});
    EXPECT_EQ(messages.prompts(), QStringList{"Operazione effettuata"});
    messages.clear();
    return archiveFolder() + "copia.zip";
  }
  Form* openWindow(const QString& zip) {
    QPointer<Form> w = zenfo::openWindow("BACK2", [] { return new BACK2; }, OpenMode::Child);
    ActivateWindow(w);
    w->setText("text1", zip);
    return w;
  }
  static std::map<QString, std::vector<std::string>> dumps(const QString& dataPath, const QStringList& logicalNames) {
    std::map<QString, std::vector<std::string>> out;
    for (const QString& name : logicalNames) out[QFileInfo(name).fileName()] = dumpDataFile(dataPath + QFileInfo(name).fileName());
    return out;
  }
};

TEST_F(RestoreTest, ABackupComesBackIdenticalInAFreshDataDirectory) {
  const QString zip = backUp("Azienda modello");
  const QStringList files = keyedFilesOf("2016", "AA");
  ASSERT_TRUE(files.contains(fileName("2016", "AA", "Kra")));
  QTemporaryDir fresh;
  const QString freshPath = fresh.path() + u'/';
  const RestoreOutcome outcome = restoreBackupArchive(zip, freshPath, true);
  EXPECT_EQ(outcome.result, RestoreDone) << outcome.entry.toStdString();
  const auto original = dumps(DataPath, files);
  EXPECT_EQ(dumps(freshPath, files), original);
  for (const char* prefix : {"pc", "pr", "ct", "Kra"})
    EXPECT_FALSE(original.at(QFileInfo(fileName("2016", "AA", prefix)).fileName()).empty()) << prefix;
  EXPECT_EQ(fileBytes(freshPath + "2016AABK.DAT"), "01/01/2016\r\n");
  // Nothing but the data files: the work folders are gone.
  EXPECT_EQ(QDir(freshPath).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

TEST_F(RestoreTest, RestoringOverTheFilesInUseBringsBackTheirContentAndLogsIt) {
  openDataFile("civa", VatCodeFile, 1);
  const QString zip = backUp("Azienda modello");
  const auto before = dump("2016", "AA", "pc");
  AccountRecord extra;
  extra.AccountName = "Conto aggiunto";
  put("2016", "AA", "pc", "00999", extra.toRecord());
  ASSERT_NE(dump("2016", "AA", "pc"), before);

  QPointer<Form> w = openWindow(zip);
  EXPECT_TRUE(w->isChecked("Check1"));
  messages.answerNext(AnswerYes);
  Click(*w, "command2");
  EXPECT_EQ(messages.shown(),
            (std::vector<ShownMessage>{{"Gli archivi saranno sostituiti con quelli di backup. Confermare l'operazione?",
                                        292, "Attenzione"},
                                       {"Ripristino effettuato", 64, ""}}));
  EXPECT_TRUE(IsClosed(w));
  EXPECT_EQ(dump("2016", "AA", "pc"), before);
  expectYearFilesInUseOpen();
  EXPECT_TRUE(logText().contains("Effettuato ripristino dati (con dataz) " + zip + "\r\n"));
  for (const char* name : {"tmpdataz.ISD", "tmpdataz.ISM"}) EXPECT_TRUE(QFileInfo::exists(DataPath + name)) << name;
}

TEST_F(RestoreTest, WithoutTheCompaniesBoxTheCommonFilesOfBeforeStay) {
  const QString zip = backUp("Azienda modello", true);
  putCompany("AC", usedCompany("Nuova dopo il backup"));
  const auto vatCodesInArchive = dumpDataFile(DataPath + "civa");
  VatCodeRecord vat;
  vat.VatDescription = "Aggiunta dopo il backup";
  int32_t civa = 0;
  ASSERT_EQ(VmxOpen((DataPath + "civa").toStdString(), 0, 3, civa, dataFilePassword()), 0);
  ASSERT_EQ(VmxPut(civa, "99", vat.toRecord(), isam::InsertOrReplace), 0);
  VmxClose(civa);
  const auto vatCodesOfNow = dumpDataFile(DataPath + "civa");
  for (const bool withCompanies : {false, true}) {
    QPointer<Form> w = openWindow(zip);
    w->setChecked("Check1", withCompanies);
    messages.answerNext(AnswerYes);
    Click(*w, "command2");
    EXPECT_EQ(company("AC").CompanyName, withCompanies ? "" : "Nuova dopo il backup");
    EXPECT_EQ(dumpDataFile(DataPath + "civa"), withCompanies ? vatCodesInArchive : vatCodesOfNow);
    EXPECT_TRUE(logText().contains(QString("Effettuato ripristino dati (%1 dataz) ").arg(withCompanies ? "con" : "senza") +
                                   zip));
  }
}

TEST_F(RestoreTest, ACompanyYearArchiveWithTheCommonFilesFillsAnEmptyDataFolder) {
  messages.clear();
  runBackup({"Azienda modello", "2016", "copia", archiveFolder(), false, true});
  ASSERT_EQ(messages.prompts(), QStringList{"Operazione effettuata"});
  QTemporaryDir fresh;
  const QString freshPath = fresh.path() + u'/';
  EXPECT_EQ(restoreBackupArchive(archiveFolder() + "copia.zip", freshPath, true).result, RestoreDone);
  for (const char* common : {"civa", "cpag", "dataz", "param"}) {
    const auto restored = dumpDataFile(freshPath + common);
    EXPECT_FALSE(restored.empty()) << common;
    EXPECT_EQ(restored, dumpDataFile(DataPath + common)) << common;
  }
  EXPECT_EQ(dumpDataFile(freshPath + "2016aapc"), dump("2016", "AA", "pc"));
}

// A restore brings back an older company list: the company made since then keeps its files on
// disk, the operator is told its code, and new companies and copies take other codes.
TEST_F(RestoreTest, ACompanyLeftWithoutAnEntryKeepsItsFilesAndItsCode) {
  const QString zip = backUp("Azienda modello", true);
  ASSERT_TRUE(createNewCompany({"2016", "Verdi", "", "", ""}).done());
  ASSERT_EQ(company("AC").CompanyName, "Verdi");
  const auto filesOfAC = [] {
    std::map<std::string, std::string> out;
    for (const auto& [name, digest] : snapshot())
      if (parseProgramFileName(QString::fromStdString(name)).company.compare("AC", Qt::CaseInsensitive) == 0)
        out[name] = digest;
    return out;
  };
  const auto orphaned = filesOfAC();
  ASSERT_TRUE(orphaned.count("2016acpc.ISD"));

  QPointer<Form> w = openWindow(zip);
  messages.answerNext(AnswerYes);
  Click(*w, "command2");
  EXPECT_EQ(messages.shown().back(),
            (ShownMessage{"Ripristino effettuato\nI file delle aziende con codice AC restano nella cartella dei dati ma "
                          "non compaiono nell'elenco aziende ripristinato: sono stati conservati e questi codici non "
                          "saranno usati per le nuove aziende.",
                          64, ""}));
  EXPECT_EQ(company("AC").CompanyName, "");
  EXPECT_EQ(CompanyReadRecord.CompanyName, "Azienda modello");

  EXPECT_TRUE(createNewCompany({"2016", "Bianchi", "", "", ""}).done());
  EXPECT_EQ(company("AD").CompanyName, "Bianchi");
  EXPECT_TRUE(duplicateCompany("Copia").done());
  EXPECT_EQ(company("AE").CompanyName, "Copia");
  EXPECT_EQ(company("AC").CompanyName, "");
  EXPECT_EQ(filesOfAC(), orphaned);
}

TEST_F(RestoreTest, ArchivesWithFoldersOrStrangeNamesWriteNothing) {
  const QByteArray bytes = fileBytes(DataPath + "dataz.ISD");
  using enum EntryRefusal;
  for (const auto& [bad, refusal] : std::vector<std::pair<QString, EntryRefusal>>{
           {"../x", FolderPart}, {"sub/dataz.ISD", FolderPart}, {"/etc/dataz.ISD", FolderPart},
           {"..\\dataz.ISD", FolderPart}, {"leggimi.txt", NotProgramFile}, {"temppc.ISD", NotProgramFile},
           {"2016AAxx.ISD", NotProgramFile}, {"Zenfo9-Redidaduzodi", NotProgramFile}}) {
    const QString zip = archiveFolder() + "cattivo.zip";
    // The good entry first: it must not be written either.
    makeZip(zip, {{"2016aact.ISD", "sovrascritto"}, {bad, "x"}});
    const auto before = snapshot();
    const RestoreOutcome outcome = restoreBackupArchive(zip, DataPath, true);
    EXPECT_EQ(outcome.result, RestoreRefusedEntry) << bad.toStdString();
    EXPECT_EQ(outcome.entry, bad);
    EXPECT_EQ(outcome.refusal, refusal) << bad.toStdString();
    EXPECT_EQ(snapshot(), before) << bad.toStdString();
  }
  // Two entries for one disk file are refused too.
  makeZip(archiveFolder() + "doppio.zip", {{"2016aact.ISD", "a"}, {"2016AACT.ISD", "b"}});
  const RestoreOutcome twice = restoreBackupArchive(archiveFolder() + "doppio.zip", DataPath, true);
  EXPECT_EQ(twice.result, RestoreRefusedEntry);
  EXPECT_EQ(twice.entry, "2016AACT.ISD");
  EXPECT_EQ(twice.refusal, Repeated);

  // Through the window not even the saved companies file of an earlier restore changes.
  writeFile("tmpdataz.ISD", "di un ripristino precedente");
  writeFile("tmpdataz.ISM", "di un ripristino precedente");
  makeZip(archiveFolder() + "cattivo.zip", {{"2016aact.ISD", "sovrascritto"}, {"../x", "x"}});
  const auto before = snapshot();
  QPointer<Form> w = openWindow(archiveFolder() + "cattivo.zip");
  messages.answerNext(AnswerYes);
  const QString logBefore = logText();
  Click(*w, "command2");
  EXPECT_EQ(messages.shown().back(),
            (ShownMessage{"Il ripristino non è stato effettuato 2\nIl file \"../x\" del backup è stato rifiutato: il "
                          "nome contiene una cartella o un'unità. Nessun archivio è stato modificato.",
                          48, ""}));
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(logText(), logBefore);
  EXPECT_EQ(fileBytes(DataPath + "2016aact.ISD").left(6), QByteArray("SQLite"));
  expectYearFilesInUseOpen();
}

TEST_F(RestoreTest, NotAnArchiveAndNoConfirmationChangeNothing) {
  writeFile("nonzip.zip", "questo non è uno zip");
  const auto before = snapshot();
  EXPECT_EQ(restoreBackupArchive(DataPath + "nonzip.zip", DataPath, true).result, RestoreCannotOpen);
  EXPECT_EQ(snapshot(), before);

  QPointer<Form> w = openWindow("");
  Click(*w, "command2");
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(messages.prompts().isEmpty());
  EXPECT_EQ(FocusedControl(*w), "text1");
  w->setText("text1", DataPath + "nonzip.zip");
  Click(*w, "command2");  // the question's preset answer is "NO"
  EXPECT_FALSE(IsClosed(w));
  EXPECT_EQ(snapshot(), before);
}

TEST(ProgramFileNames, OnlyTheProgramsOwnFilesAreKnown) {
  struct Case {
    const char* name;
    ProgramFileKind kind;
    const char* year;
    const char* company;
    const char* prefix;
  };
  using enum ProgramFileKind;
  for (const Case& c : std::vector<Case>{
           {"dataz.ISD", KeyedFile, "", "", "dataz"},
           {"civa.ISM", KeyedFile, "", "", "civa"},
           {"gg.ISF", KeyedFile, "", "", "gg"},
           {"aaba.ISD", KeyedFile, "", "aa", "ba"},
           {"CInx.ISD", KeyedFile, "", "CI", "nx"},
           {"2016aapc.ISD", KeyedFile, "2016", "aa", "pc"},
           {"2016AAKra.ISM", KeyedFile, "2016", "AA", "Kra"},
           {"2016AABK.DAT", TextFile, "2016", "AA", "BK.DAT"},
           {"2016AA--.isx", TextFile, "2016", "AA", "--.isx"},
           {"--.isx", TextFile, "", "", "--.isx"},
           {"BK.DAT", None, "", "", ""},
           {"temppc.ISD", None, "", "", ""},
           {"tmpdataz.ISD", None, "", "", ""},
           {"aapc.ISD", None, "", "", ""},      // a year file without its year
           {"2016aaba.ISD", None, "", "", ""},  // a company file under a year
           {"dataz.ISX", None, "", "", ""},
           {"www", None, "", "", ""},
           {"..", None, "", "", ""},
       }) {
    const ProgramFileName parsed = parseProgramFileName(QLatin1String(c.name));
    EXPECT_EQ(parsed.kind, c.kind) << c.name;
    EXPECT_EQ(parsed.year, QLatin1String(c.year)) << c.name;
    EXPECT_EQ(parsed.company, QLatin1String(c.company)) << c.name;
    EXPECT_EQ(parsed.prefix, QLatin1String(c.prefix)) << c.name;
  }
  EXPECT_EQ(programDiskName("2016AAPC.isd"), "2016aapc.ISD");
  EXPECT_EQ(programDiskName("2016AABK.DAT"), "2016AABK.DAT");
}

} // namespace
} // namespace zenfo::test
