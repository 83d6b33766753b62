// The restore window BACK2 and the restore under it: a backup comes back whole into a fresh
// data directory and over the files in use, the companies file as the operator chooses, and an
// archive with a folder part, a name that is not a data file's or not ASCII, a link, sizes beyond
// the disk or beyond any file of the program, a bomb, a damaged entry, a file that is not the data
// file of its name or holds more than the engine's schema, a text file without its form, more
// entries than the installation can hold files, or no data file at all writes nothing.
#include "backup_fixture.h"

#include "archives/ui/BACK2.h"
#include "archives/backup_job.h"
#include "archives/company_duplication.h"
#include "archives/program_file_names.h"
#include "archives/next_year.h"
#include "archives/backup_entry_limits.h"
#include "archives/restore_job.h"
#include "common/due_date_generation.h"
#include "common/data_file_images.h"
#include "common/system_error_text.h"
#include "common/work_session.h"
#include "journals/journal_revision.h"
#include "vat/protocol_renumbering.h"
#include "vat/register_state.h"
#include "isam/arriving_data_file.h"
#include "isam/file_check.h"
#include "isam/internal.h"
#include "isam/isam_test_util.h"
#include "support/data_seeding.h"
#include "support/expected_text.h"
#include "support/journal_book.h"
#include "support/planted_journal.h"
#include "support/scoped_home.h"

#include <QTemporaryFile>

#include <latch>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

namespace zenfo::test {
namespace {

class RestoreTest : public BackupTest {
 protected:
  QString backUp(const QString& company, bool wholeDirectory = false) {
    messages.clear();
    EXPECT_TRUE(runBackup({company, "2016", "copia", archiveFolder(), wholeDirectory}).done());
    const QString zip = archiveFolder() + "copia.zip";
    EXPECT_EQ(messages.prompts(), QStringList{"Operazione effettuata\nIl backup è stato salvato nel file " + zip});
    messages.clear();
    return zip;
  }
  Form* openWindow(const QString& zip) {
    QPointer<Form> w = zenfo::openWindow("BACK2", [] { return new BACK2; }, OpenMode::Child);
    activateWindow(w);
    w->setText("text1", zip);
    return w;
  }
  // The model company backed up and restored into `fresh`: done, its chart as the one in use. The
  // folder's path.
  QString restoredInto(const QTemporaryDir& fresh) {
    const QString zip = backUp("Azienda modello");
    const QString freshPath = fresh.path() + u'/';
    const RestoreOutcome outcome = restoreBackupArchive(zip, freshPath, true);
    EXPECT_EQ(outcome.result, RestoreDone) << outcome.entry.toStdString();
    EXPECT_EQ(dumpDataFile(freshPath + "2016aapc"), dump("2016", "AA", "pc"));
    return freshPath;
  }
  // Writes `count` accounts with notes that fill several pages into the chart of 2016 AA, then
  // removes those `removed` picks (by number) in one unit.
  void removeAccountsWithLongNotes(int count, const std::function<bool(int)>& removed);
  static std::map<QString, std::vector<std::string>> dumps(const QString& dataPath, const QStringList& logicalNames) {
    std::map<QString, std::vector<std::string>> out;
    for (const QString& name : logicalNames) out[QFileInfo(name).fileName()] = dumpDataFile(dataPath + QFileInfo(name).fileName());
    return out;
  }
};

TEST_F(RestoreTest, ABackupComesBackIdenticalInAFreshDataDirectory) {
  loadBook(testSourceFolder(__FILE__).filePath("books/registrations.book"));
  const QString zip = backUp("Azienda modello");
  const QStringList files = keyedFilesOf("2016", "AA");
  ASSERT_TRUE(files.contains(fileName("2016", "AA", "Kra")));
  QTemporaryDir fresh;
  const QString freshPath = fresh.path() + u'/';
  const RestoreOutcome outcome = restoreBackupArchive(zip, freshPath, true);
  EXPECT_EQ(outcome.result, RestoreDone) << outcome.entry.toStdString() << " " << outcome.detail.toStdString();
  const auto original = dumps(DataPath, files);
  EXPECT_EQ(dumps(freshPath, files), original);
  for (const char* prefix : {"pc", "pr", "ct", "Kra", "iv", "ia"})
    EXPECT_FALSE(original.at(QFileInfo(fileName("2016", "AA", prefix)).fileName()).empty()) << prefix;
  EXPECT_EQ(fileBytes(freshPath + "2016AABK.DAT"), "01/01/2016\r\n");
  // Nothing but the data files: the work folders are gone.
  EXPECT_EQ(QDir(freshPath).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

TEST_F(RestoreTest, RestoringOverTheFilesInUseBringsBackTheirContentAndLogsIt) {
  openInUse<VatCodeRecord>();
  const QString zip = backUp("Azienda modello");
  const auto before = dump("2016", "AA", "pc");
  AccountRecord extra;
  extra.AccountName = "Conto aggiunto";
  put("2016", "AA", "pc", "00999", extra.toRecord());
  ASSERT_NE(dump("2016", "AA", "pc"), before);

  QPointer<Form> w = openWindow(zip);
  EXPECT_TRUE(w->isChecked("Check1"));
  messages.answerNext(AnswerYes);
  click(*w, "command2");
  EXPECT_EQ(messages.shown(),
            (std::vector<ShownMessage>{{"Gli archivi saranno sostituiti con quelli di backup. Confermare l'operazione?",
                                        292, "Attenzione"},
                                       {"Ripristino effettuato", 64, ""}}));
  EXPECT_TRUE(isClosed(w));
  EXPECT_EQ(dump("2016", "AA", "pc"), before);
  expectYearFilesInUseOpen();
  EXPECT_TRUE(logText().contains("Effettuato ripristino dati (con dataz) " + zip + "\r\n"));
  for (const char* name : {"tmpdataz.ISD", "tmpdataz.ISM"}) EXPECT_TRUE(QFileInfo::exists(DataPath + name)) << name;
}

// The restore reads its name as the backup reads the one it writes: the archive the backup made
// in "~/Backup", as it advises, comes back named from the home folder, by a relative name or by
// its full path, and a missing one is told by the full path looked at.
TEST_F(RestoreTest, TheNameIsReadAsTheBackupReadsTheOneItWrites) {
  const QString home = archiveFolder() + "casa";
  ASSERT_TRUE(QDir().mkpath(home));
  const ScopedHome homeFolder(home);
  const QString name = "Backup archivi Azienda modello 2016";
  const QString zip = home + "/Backup/" + name + ".zip";
  messages.answerNext(AnswerYes);  // "crearla?"
  EXPECT_TRUE(runBackup({"Azienda modello", "2016", name, "~/Backup", false}).done());
  ASSERT_EQ(messages.prompts().last(), "Operazione effettuata\nIl backup è stato salvato nel file " + zip);
  const QString confirm = "Gli archivi saranno sostituiti con quelli di backup. Confermare l'operazione?";
  for (const QString& typed : {"~/Backup/" + name + ".zip", "Backup/" + name + ".zip", zip}) {
    SCOPED_TRACE(typed.toStdString());
    messages.clear();
    QPointer<Form> w = openWindow(typed);
    messages.answerNext(AnswerYes);
    click(*w, "command2");
    EXPECT_EQ(messages.prompts(), (QStringList{confirm, "Ripristino effettuato"}));
    EXPECT_TRUE(logText().contains("Effettuato ripristino dati (con dataz) " + zip + "\r\n"));
  }
  const QString notDone = "Il ripristino non è stato effettuato\n";
  for (const auto& [typed, told] : std::vector<std::pair<QString, QString>>{
           {"Backup/manca.zip", notDone + "Il file \"" + home + "/Backup/manca.zip\" non esiste. Scegliere il file di un "
                                "backup e ripetere il ripristino."},
           {"E:\\Backup\\" + name + ".zip", notDone + "L'unità E: non c'è su questo computer. Indicare il percorso "
                                         "completo di una cartella (per esempio ~/Backup) e ripetere l'operazione."},
       }) {
    messages.clear();
    QPointer<Form> w = openWindow(typed);
    click(*w, "command2");
    EXPECT_EQ(messages.prompts(), QStringList{told});
  }
}

TEST_F(RestoreTest, WithoutTheCompaniesBoxTheCommonFilesOfBeforeStay) {
  const QString zip = backUp("Azienda modello", true);
  putCompany("AC", usedCompany("Nuova dopo il backup"));
  const auto vatCodesInArchive = dumpDataFile(DataPath + "civa");
  VatCodeRecord vat;
  vat.VatDescription = "Aggiunta dopo il backup";
  putRecord({DataPath + "civa", "civa"}, "99", vat);
  const auto vatCodesOfNow = dumpDataFile(DataPath + "civa");
  for (const bool withCompanies : {false, true}) {
    QPointer<Form> w = openWindow(zip);
    w->setChecked("Check1", withCompanies);
    messages.answerNext(AnswerYes);
    click(*w, "command2");
    EXPECT_EQ(company("AC").CompanyName, withCompanies ? "" : "Nuova dopo il backup");
    EXPECT_EQ(dumpDataFile(DataPath + "civa"), withCompanies ? vatCodesInArchive : vatCodesOfNow);
    EXPECT_TRUE(logText().contains(QString("Effettuato ripristino dati (%1 dataz) ").arg(withCompanies ? "con" : "senza") +
                                   zip));
  }
}

TEST_F(RestoreTest, ACompanyYearArchiveWithTheCommonFilesFillsAnEmptyDataFolder) {
  messages.clear();
  EXPECT_TRUE(runBackup({"Azienda modello", "2016", "copia", archiveFolder(), false, true}).done());
  ASSERT_EQ(messages.prompts(),
            QStringList{"Operazione effettuata\nIl backup è stato salvato nel file " + archiveFolder() + "copia.zip"});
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

// The backup of a whole data folder of several companies comes back whole into an empty folder:
// an installation's own files are never more than it can hold.
TEST_F(RestoreTest, AWholeFolderBackupOfSeveralCompaniesComesBackWhole) {
  ASSERT_TRUE(createNewCompany({"2016", "Verdi", "", "", ""}).done());
  ASSERT_TRUE(createNewCompany({"2017", "Bianchi", "", "", ""}).done());
  const QString zip = backUp("Azienda modello", true);
  QTemporaryDir fresh;
  const QString freshPath = fresh.path() + u'/';
  const RestoreOutcome outcome = restoreBackupArchive(zip, freshPath, true);
  ASSERT_EQ(outcome.result, RestoreDone) << outcome.entry.toStdString();
  const auto bareNames = [](const QStringList& paths) {
    QStringList names;
    for (const QString& path : paths) names << QFileInfo(path).fileName();
    return names;
  };
  const QStringList inPlace = bareNames(dataDirectoryFiles(DataPath));
  EXPECT_EQ(bareNames(dataDirectoryFiles(freshPath)), inPlace);
  EXPECT_EQ(companyCodesOnDisk(freshPath), companyCodesOnDisk(DataPath));
  EXPECT_GE(companyCodesOnDisk(freshPath).size(), 3);
  EXPECT_EQ(dumpDataFile(freshPath + "2017adpc"), dumpDataFile(DataPath + "2017adpc"));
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
  click(*w, "command2");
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
    makeZip(zip, {{"2016aact.ISD", fileBytes(DataPath + "2016aact.ISD")}, {bad, "x"}});
    const auto before = snapshot();
    const RestoreOutcome outcome = restoreBackupArchive(zip, DataPath, true);
    EXPECT_EQ(outcome.result, RestoreRefusedEntry) << bad.toStdString();
    EXPECT_EQ(outcome.entry, bad);
    EXPECT_EQ(outcome.refusal, refusal) << bad.toStdString();
    EXPECT_EQ(snapshot(), before) << bad.toStdString();
  }
  // Two entries for one disk file are refused too.
  makeZip(archiveFolder() + "doppio.zip",
          {{"2016aact.ISD", fileBytes(DataPath + "2016aact.ISD")}, {"2016AACT.ISD", fileBytes(DataPath + "2016aact.ISD")}});
  const RestoreOutcome twice = restoreBackupArchive(archiveFolder() + "doppio.zip", DataPath, true);
  EXPECT_EQ(twice.result, RestoreRefusedEntry);
  EXPECT_EQ(twice.entry, "2016AACT.ISD");
  EXPECT_EQ(twice.refusal, Repeated);

  // Through the window not even the saved companies file of an earlier restore changes.
  writeFile("tmpdataz.ISD", "di un ripristino precedente");
  writeFile("tmpdataz.ISM", "di un ripristino precedente");
  makeZip(archiveFolder() + "cattivo.zip", {{"2016aact.ISD", fileBytes(DataPath + "2016aact.ISD")}, {"../x", "x"}});
  const auto before = snapshot();
  QPointer<Form> w = openWindow(archiveFolder() + "cattivo.zip");
  messages.answerNext(AnswerYes);
  const QString logBefore = logText();
  click(*w, "command2");
  EXPECT_EQ(messages.shown().back(),
            (ShownMessage{"Il ripristino non è stato effettuato\nIl file \"../x\" del backup è stato rifiutato: il "
                          "nome contiene una cartella o un'unità. Nessun archivio è stato modificato.",
                          48, ""}));
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(logText(), logBefore);
  EXPECT_EQ(fileBytes(DataPath + "2016aact.ISD").left(6), QByteArray("SQLite"));
  expectYearFilesInUseOpen();
}

// The bytes of a zip archive, changed in place where a header or an entry's content stands.
class ZipBytes {
 public:
  explicit ZipBytes(const QString& path) : path_(path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    bytes_ = file.readAll();
  }
  ~ZipBytes() {
    QFile file(path_);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes_);
  }
  // The uncompressed size every header of a one-entry archive declares.
  void declareSize(quint32 size) {
    for (const auto& [signature, at] : {std::pair{QByteArray("PK\x03\x04", 4), 22}, {QByteArray("PK\x01\x02", 4), 24}}) {
      const qsizetype header = bytes_.indexOf(signature);
      ASSERT_GE(header, 0);
      for (int i = 0; i < 4; ++i) bytes_[header + at + i] = char((size >> (8 * i)) & 0xFF);
    }
  }
  // Every occurrence of `from`, in the names of both headers or in a stored entry's content.
  void replace(const QByteArray& from, const QByteArray& to) {
    ASSERT_EQ(from.size(), to.size());
    ASSERT_TRUE(bytes_.contains(from));
    bytes_.replace(from, to);
  }
  void cut(qsizetype size) { bytes_.truncate(size); }
  // Marks the name of a one-entry archive as UTF-8 in both headers.
  void markNameUtf8() {
    for (const auto& [signature, at] : {std::pair{QByteArray("PK\x03\x04", 4), 7}, {QByteArray("PK\x01\x02", 4), 9}}) {
      const qsizetype header = bytes_.indexOf(signature);
      ASSERT_GE(header, 0);
      bytes_[header + at] = char(bytes_[header + at] | 0x08);
    }
  }
  // The archive's comment, after the end record of its directory.
  void comment(const QByteArray& text) {
    const qsizetype end = bytes_.lastIndexOf(QByteArray("PK\x05\x06", 4));
    ASSERT_EQ(end + 22, bytes_.size()) << "an archive without a comment";
    bytes_[end + 20] = char(text.size() & 0xFF);
    bytes_[end + 21] = char(text.size() >> 8);
    bytes_ += text;
  }
  qsizetype size() const { return bytes_.size(); }

 private:
  QString path_;
  QByteArray bytes_;
};

// A copy of the model company's chart data file, changed by `sql` run on it and then by `damage`
// on its bytes, given where the root page of the index "ix1" (the account names) begins, the page
// size and the bytes each page reserves at its end.
QByteArray changedChart(const std::string& sql,
                        const std::function<void(QByteArray&, qsizetype page, int pageSize, int reserved)>& damage = {},
                        const std::function<void(sqlite3*)>& onDatabase = {}) {
  QTemporaryDir dir;
  const QString copy = dir.filePath("2016aapc.ISD");
  EXPECT_TRUE(QFile::copy(DataPath + "2016aapc.ISD", copy));
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName()),
            SQLITE_OK);
  isam::detail::registerEngineSql(db);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  if (onDatabase) onDatabase(db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'ix1'", -1, &st, nullptr);
  const qsizetype root = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  QFile file(copy);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  if (damage) {
    const int pageSize = (quint8(bytes[16]) << 8 | quint8(bytes[17])) == 1 ? 65536 : quint8(bytes[16]) << 8 | quint8(bytes[17]);
    EXPECT_GT(root, 1);
    EXPECT_LE(root * pageSize, bytes.size());
    damage(bytes, (root - 1) * pageSize, pageSize, quint8(bytes[20]));
  }
  return bytes;
}

// Crafted archives, each refused for its reason before anything changes: the data folder byte
// for byte as it was, the companies file saved by an earlier restore ("tmpdataz") and the
// activity log included, nothing left behind.
TEST_F(RestoreTest, DamagedOrHostileArchivesAreRefusedAndChangeNothing) {
  const QString good = backUp("Azienda modello", true);
  const QByteArray chart = fileBytes(DataPath + "2016aapc.ISD");
  const QByteArray chartMap = fileBytes(DataPath + "2016aapc.ISM");
  writeFile("tmpdataz.ISD", "di un ripristino precedente");
  writeFile("tmpdataz.ISM", "di un ripristino precedente");
  const qint64 freeSpace = setRestoreFreeSpaceForTests(qint64(48) << 20);
  const QString zip = archiveFolder() + "cattivo.zip";
  const auto quoted = [](const QString& name) { return "\"" + name + "\""; };
  const QString notExtracted = " del backup non è stato estratto per intero. Nessun archivio è stato modificato.";
  const QString notDataFile = " del backup non è un archivio di dati valido. Nessun archivio è stato modificato.";
  const QString chartNotDataFile = "Il file \"2016aapc.ISD\"" + notDataFile;
  const QString beyondItsKind = "la dimensione dichiarata supera quella che un file del programma di quel tipo può avere";
  const QString packedLikeABomb = "è compresso più di quanto un file del programma possa esserlo";
  const QString notADataFile = "il contenuto non è quello di un archivio di dati";
  // The chart's header over 24 MiB of pages in use that are all zeros.
  const auto zerosBehindAHeader = [&] {
    QByteArray bytes = chart.left(100) + QByteArray((24 << 20) - 100, '\0');
    const int pageSize = quint8(bytes[16]) << 8 | quint8(bytes[17]);
    const quint32 pages = quint32((24 << 20) / pageSize);
    for (int i = 0; i < 4; ++i) {
      bytes[28 + i] = char(pages >> (24 - 8 * i));
      bytes[36 + i] = 0;
    }
    return bytes;
  };
  // The chart's pages, then zeros up to 24 MiB or 12 MiB, the header declaring every page after
  // the first `inUse` free, page 1's sum made to hold again as a crafted archive would.
  const auto zerosDeclaredFree = [&](int megabytes, quint32 inUse) {
    QByteArray bytes = chart + QByteArray((megabytes << 20) - chart.size(), '\0');
    const int pageSize = quint8(bytes[16]) << 8 | quint8(bytes[17]);
    const quint32 pages = quint32(bytes.size() / pageSize);
    for (int i = 0; i < 4; ++i) {
      bytes[28 + i] = char(pages >> (24 - 8 * i));
      bytes[36 + i] = char((pages - inUse) >> (24 - 8 * i));
    }
    isam::detail::stampPageChecksum(reinterpret_cast<unsigned char*>(bytes.data()), size_t(pageSize));
    return bytes;
  };
  // "civa<control>.ISD", the name marked as UTF-8 or not (read as the DOS code page).
  const auto controlInName = [&](char control, bool markedUtf8) {
    makeZip(zip, {{"civaQ.ISD", "x"}});
    ZipBytes bytes(zip);
    bytes.replace("civaQ.ISD", QByteArray("civa") + control + ".ISD");
    if (markedUtf8) bytes.markNameUtf8();
  };
  const quint32 chartPages = quint32(chart.size() / (quint8(chart[16]) << 8 | quint8(chart[17])));
  const QString noDataFiles = "Il file " + quoted(zip) + " non contiene archivi di dati. Nessun archivio è stato modificato.";
  const auto chartArchive = [&](const QByteArray& isd, std::vector<std::pair<QString, QByteArray>> more = {}) {
    more.insert(more.begin(), {{"2016aapc.ISD", isd}, {"2016aapc.ISM", chartMap}});
    makeZip(zip, more);
  };
  const QString tooLarge = "I file del backup occupano più dello spazio libero nella cartella dei dati " +
                           quoted(DataPath) + ". Nessun archivio è stato modificato.";
  const auto refused = [&](const QString& entry, const QString& why) {
    return "Il file " + quoted(entry) + " del backup è stato rifiutato: " + why +
           ". Nessun archivio è stato modificato.";
  };
  // Files outside the data folder that a hostile archive may name: one in the folder above it,
  // one elsewhere.
  QTemporaryFile victimAbove(QDir(DataPath).absoluteFilePath("../zenfo-vittima-XXXXXX"));
  ASSERT_TRUE(victimAbove.open());
  victimAbove.write("sopra la cartella dei dati");
  victimAbove.flush();
  const QString victimElsewhere = archiveFolder() + "vittima.txt";
  QFile elsewhere(victimElsewhere);
  ASSERT_TRUE(elsewhere.open(QIODevice::WriteOnly));
  elsewhere.write("altrove");
  elsewhere.close();
  const auto victims = [&] { return std::pair{fileBytes(victimAbove.fileName()), fileBytes(victimElsewhere)}; };
  const auto victimsBefore = victims();
  const QByteArray vatCodes = fileBytes(DataPath + "civa.ISD");
  const QByteArray vatCodesMap = fileBytes(DataPath + "civa.ISM");
  const QString pendingJournal =
      "è il giornale delle modifiche di un archivio e non è vuoto, come è solo mentre l'archivio viene scritto";
  // The VAT codes with a hot journal naming `super` as its super-journal, which SQLite would
  // delete on playing the journal back.
  const auto journalNaming = [&](const QString& super) {
    const std::string journal =
        plantedjournal::plantedJournal(vatCodes.toStdString(), QFile::encodeName(super).toStdString());
    makeZip(zip, {{"civa.ISD", vatCodes},
                  {"civa.ISM", vatCodesMap},
                  {"civa.ISF", QByteArray(journal.data(), qsizetype(journal.size()))}});
  };
  // The chart and the activity logs of 3,000 company-years without data files; `hidden`: behind
  // an archive comment that ends in an empty directory's end record, which a reader looking for
  // the last one takes for the archive's.
  const auto manyLogs = [&](bool hidden) {
    std::vector<std::pair<QString, QByteArray>> logs;
    for (int year = 1000; year < 4000; ++year) logs.emplace_back(QString("%1ZZ--.isx").arg(year), "riga\r\n");
    chartArchive(chart, std::move(logs));
    if (hidden) ZipBytes(zip).comment(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
  };
  const QString tooManyEntries =
      "Il file " + quoted(zip) +
      " contiene più file di quanti un'installazione del programma ne possa avere per le aziende e gli anni di cui "
      "contiene gli archivi o che sono già nella cartella dei dati. Nessun archivio è stato modificato.";
  // A year's files as another year's or company's: copies of the ones in place of 2016 AA.
  const auto copiesOf = [&](const QString& owner, const QStringList& prefixes) {
    std::vector<std::pair<QString, QByteArray>> out;
    for (const QString& prefix : prefixes)
      for (const char* extension : {".ISD", ".ISM"})
        out.emplace_back(owner + prefix + extension, fileBytes(DataPath + "2016aa" + prefix + extension));
    return out;
  };
  // The counters of 2016 AA, their "iv" set below zero.
  const auto countersBelowZero = [&] {
    QTemporaryDir dir;
    for (const char* extension : {".ISD", ".ISM"})
      EXPECT_TRUE(QFile::copy(DataPath + "2016aapr" + extension, dir.filePath(QString("2016aapr") + extension)));
    CounterRecord below;
    below.CounterValue = -1;
    putRecord(DataFileRef(dir.filePath("2016aapr"), "pr"), "iv", below);
    return fileBytes(dir.filePath("2016aapr.ISD"));
  };
  // Every file a year holds (its status, counters, chart, journals...), and all but one of them.
  QStringList wholeYear;
  for (const std::string_view prefix : filesEveryYearHolds()) wholeYear << QString::fromLatin1(prefix.data(), qsizetype(prefix.size()));
  const auto allBut = [&](const QString& prefix) {
    QStringList out = wholeYear;
    out.removeAll(prefix);
    return out;
  };
  const QString onlyWholeYears = ": un anno si ripristina solo con tutti i suoi archivi. Nessun archivio è stato modificato.";
  struct Case {
    const char* what;
    std::function<void()> make;
    int result;
    QString reason;
    qint64 freeSpace = qint64(48) << 20;
    bool withCommonFiles = true;
    bool bomb = false; // what the restore may write is bounded by the archive's size
    bool nothingExtracted = false; // refused before any entry is written
  };
  const std::vector<Case> cases = {
      {"a journal at rest naming a file elsewhere as its super-journal", [&] { journalNaming(victimElsewhere); },
       RestoreRefusedEntry, refused("civa.ISF", pendingJournal)},
      {"a journal at rest naming a file above the data folder", [&] { journalNaming(victimAbove.fileName()); },
       RestoreRefusedEntry, refused("civa.ISF", pendingJournal)},
      {"a journal at rest naming the companies file in use", [&] { journalNaming(DataPath + "dataz.ISD"); },
       RestoreRefusedEntry, refused("civa.ISF", pendingJournal)},
      {"a journal at rest naming the archive itself", [&] { journalNaming(zip); }, RestoreRefusedEntry,
       refused("civa.ISF", pendingJournal)},
      {"a data file whose text is UTF-16",
       [&] {
         QTemporaryDir dir;
         ASSERT_TRUE(isamtest::copyInEncoding((DataPath + "2016aapc.ISD").toStdString(),
                                              dir.filePath("2016aapc.ISD").toStdString(), "UTF-16le"));
         chartArchive(fileBytes(dir.filePath("2016aapc.ISD")));
       },
       RestoreNotDataFile, chartNotDataFile},
      {"a data file that is not one, its empty journal first in the archive",
       [&] { makeZip(zip, {{"civa.ISF", ""}, {"civa.ISD", QByteArray("non sono un archivio").leftJustified(4096, ' ')}, {"civa.ISM", chartMap}}); },
       RestoreRefusedEntry, refused("civa.ISD", notADataFile)},
      {"a name of 65,531 characters", [&] { makeZip(zip, {{QString(65531, u'a'), "x"}}); }, RestoreRefusedEntry,
       refused(QString(64, u'a') + QChar(0x2026), "non è il nome di un archivio del programma")},
      {"a name with a control character", [&] { controlInName('\x01', false); }, RestoreRefusedEntry,
       refused("civa\x01.ISD", "il nome contiene caratteri di controllo")},
      {"a name marked as UTF-8 with an escape", [&] { controlInName('\x1b', true); }, RestoreRefusedEntry,
       refused("civa\x1b.ISD", "il nome contiene caratteri di controllo")},
      {"a name marked as UTF-8 with a unit separator", [&] { controlInName('\x1f', true); }, RestoreRefusedEntry,
       refused("civa\x1f.ISD", "il nome contiene caratteri di controllo")},
      {"a data file with a trigger that empties it at the next write",
       [&] { chartArchive(changedChart("CREATE TRIGGER wipe AFTER UPDATE ON records BEGIN DELETE FROM records; END")); },
       RestoreNotDataFile, chartNotDataFile},
      {"a data file whose index column disagrees with its record",
       [&] {
         chartArchive(changedChart("UPDATE records SET i1 = 'Nome che non e nel conto' WHERE k = (SELECT min(k) FROM records)"));
       },
       RestoreNotDataFile, chartNotDataFile},
      {"a data file with a view", [&] { chartArchive(changedChart("CREATE VIEW conti AS SELECT k FROM records")); },
       RestoreNotDataFile, chartNotDataFile},
      // Data files are judged on several threads at once: the one named is still the first in the
      // restore's order, whichever was found out first.
      {"two data files not what their names say",
       [&] {
         chartArchive(changedChart("CREATE VIEW conti AS SELECT k FROM records"),
                      {{"2016aatt.ISD", chart}, {"2016aatt.ISM", chartMap}});
       },
       RestoreNotDataFile, chartNotDataFile},
      {"a data file with a table of its own",
       [&] { chartArchive(changedChart("CREATE TABLE payload(x BLOB); INSERT INTO payload VALUES(zeroblob(100000))")); },
       RestoreNotDataFile, chartNotDataFile},
      {"a data file with an index page zeroed",
       [&] {
         chartArchive(changedChart("", [](QByteArray& bytes, qsizetype page, int pageSize, int) {
           bytes.replace(page, pageSize, QByteArray(pageSize, '\0'));
         }));
       },
       RestoreNotDataFile, chartNotDataFile},
      {"a data file with a byte flipped in an index entry",
       [&] {
         chartArchive(changedChart("", [](QByteArray& bytes, qsizetype page, int pageSize, int reserved) {
           bytes[page + pageSize - reserved - 1] = char(bytes[page + pageSize - reserved - 1] ^ 0x01);
         }));
       },
       RestoreNotDataFile, chartNotDataFile},
      {"a name with the Kelvin sign, which folds to a K",
       [&] { makeZip(zip, {{QString::fromUtf8("2016AA\u212Ara.ISD"), chart}}); }, RestoreRefusedEntry,
       refused(QString::fromUtf8("2016AA\u212Ara.ISD"), "il nome contiene caratteri non ASCII")},
      {"an activity log beyond what the program writes",
       [&] { chartArchive(chart, {{"2016AA--.isx", QByteArray(17 << 20, '\0')}}); }, RestoreRefusedEntry,
       refused("2016AA--.isx", beyondItsKind)},
      {"a backup-date file beyond a date",
       [&] { chartArchive(chart, {{"2016AABK.DAT", "01/01/2016\r\n" + QByteArray(300, ' ')}}); }, RestoreRefusedEntry,
       refused("2016AABK.DAT", beyondItsKind)},
      {"a backup-date file without a date", [&] { chartArchive(chart, {{"2016AABK.DAT", "31/02/2016\r\n"}}); },
       RestoreNotTextFile, "Il file \"2016AABK.DAT\" del backup non contiene una data. Nessun archivio è stato modificato."},
      {"an activity log of zeros",
       [&] { chartArchive(chart, {{"2016AA--.isx", "---------------\r\n" + QByteArray(512 << 10, '\0')}}); },
       RestoreNotTextFile,
       "Il file \"2016AA--.isx\" del backup non è fatto di righe di testo. Nessun archivio è stato modificato."},
      {"a bomb: zeros under a data file's name", [&] { makeZip(zip, {{"2016aapc.ISD", QByteArray(24 << 20, '\0')}}); },
       RestoreRefusedEntry, refused("2016aapc.ISD", notADataFile)},
      // A data file's packing says nothing (long uniform texts pack as tight): its pages do.
      {"a bomb: zeros behind a data file's header", [&] { makeZip(zip, {{"2016aapc.ISD", zerosBehindAHeader()}}); },
       RestoreNotDataFile, chartNotDataFile, qint64(96) << 20, true, true},
      {"a bomb: all but four pages declared free", [&] { chartArchive(zerosDeclaredFree(24, 4)); },
       RestoreNotDataFile, chartNotDataFile, qint64(96) << 20, true, true},
      {"a bomb: an activity log of one letter repeated",
       [&] { chartArchive(chart, {{"2016AA--.isx", QByteArray(4 << 20, 'a') + "\r\n"}}); }, RestoreRefusedEntry,
       refused("2016AA--.isx", packedLikeABomb)},
      {"a bomb: zeros declared free after the chart's own pages, in a file whose pages carry sums",
       [&] { chartArchive(zerosDeclaredFree(12, chartPages)); }, RestoreNotDataFile, chartNotDataFile,
       qint64(48) << 20, true, true},
      {"a bomb: a size declared beyond any map",
       [&] {
         makeZip(zip, {{"2016aapc.ISM", QByteArray("keylength=5")}});
         ZipBytes(zip).declareSize(0xFFFFFFF0u);
       },
       RestoreRefusedEntry, refused("2016aapc.ISM", beyondItsKind)},
      {"a backup larger than the free space",
       [&] {
         QFile::remove(zip);
         ASSERT_TRUE(QFile::copy(good, zip));
       },
       RestoreTooLarge, tooLarge, qint64(16) << 20},
      {"an empty archive",
       [&] {
         QFile file(zip);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
         file.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
       },
       RestoreNoDataFiles, noDataFiles},
      {"an archive of text files only", [&] { makeZip(zip, {{"2016AABK.DAT", "01/01/2016\r\n"}}); }, RestoreNoDataFiles,
       noDataFiles},
      {"thousands of activity logs, each of a company-year of its own, beside one year's chart", [&] { manyLogs(false); },
       RestoreTooManyEntries, tooManyEntries},
      {"thousands of activity logs behind a comment that ends like the archive's directory", [&] { manyLogs(true); },
       RestoreTooManyEntries, tooManyEntries},
      {"only the common files, which the operator left out",
       [&] { makeZip(zip, {{"civa.ISD", chart}, {"civa.ISM", chartMap}, {"2016AABK.DAT", "01/01/2016\r\n"}}); },
       RestoreOnlyCommonFiles,
       "Il file " + quoted(zip) +
           " contiene solo archivi dell'elenco aziende e delle scelte iniziali, che non sono stati scelti per il "
           "ripristino. Nessun archivio è stato modificato.",
       qint64(48) << 20, false},
      {"a bomb that lies: more bytes than declared",
       [&] {
         makeZip(zip, {{"2016aapc.ISD", chart + QByteArray(4 << 20, '\0')}});
         ZipBytes(zip).declareSize(quint32(chart.size()));
       },
       RestoreCannotExtract, "Il file \"2016aapc.ISD\"" + notExtracted},
      {"a symbolic link",
       [&] {
         makeZip(zip, {{"civa.ISD", "/etc/passwd"}});
         int error = 0;
         zip_t* z = zip_open(QFile::encodeName(zip).constData(), 0, &error);
         ASSERT_NE(z, nullptr);
         ASSERT_EQ(zip_file_set_external_attributes(z, 0, 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16), 0);
         ASSERT_EQ(zip_close(z), 0);
       },
       RestoreRefusedEntry, refused("civa.ISD", "non è un file ordinario (è un collegamento, una cartella o un file speciale)")},
      {"a name ending in a line feed", [&] { makeZip(zip, {{"civa.ISD\n", "x"}}); }, RestoreRefusedEntry,
       refused("civa.ISD\n", "il nome contiene caratteri di controllo")},
      // The zip library hands the NUL over as a blank.
      {"a name with a NUL",
       [&] {
         makeZip(zip, {{"civa.ISDQQ", "x"}});
         ZipBytes(zip).replace("civa.ISDQQ", QByteArray("civa.ISD\0Q", 10));
       },
       RestoreRefusedEntry, refused("civa.ISD Q", "non è il nome di un archivio del programma")},
      {"a data file that is not one", [&] { makeZip(zip, {{"civa.ISD", QByteArray("non sono un archivio").leftJustified(4096, ' ')}, {"civa.ISM", chartMap}}); },
       RestoreRefusedEntry, refused("civa.ISD", notADataFile)},
      {"another data file under the name",
       [&] { makeZip(zip, {{"civa.ISD", chart}, {"civa.ISM", chartMap}}); },
       RestoreNotDataFile, "Il file \"civa.ISD\"" + notDataFile},
      // Files of one schema: the layout (the meta rows) tells them apart before anything is written.
      {"the bank accounts under the VAT codes' name, a file of the same schema",
       [&] { makeZip(zip, {{"civa.ISD", fileBytes(DataPath + "2016aacc.ISD")}}); }, RestoreNotDataFile,
       "Il file \"civa.ISD\"" + notDataFile, qint64(48) << 20, true, false, true},
      {"the bank accounts under the VAT codes' name, beside the VAT codes' map",
       [&] { makeZip(zip, {{"civa.ISD", fileBytes(DataPath + "2016aacc.ISD")}, {"civa.ISM", vatCodesMap}}); },
       RestoreNotDataFile, "Il file \"civa.ISD\"" + notDataFile, qint64(48) << 20, true, true},
      {"a chart whose key length is not the chart's",
       [&] { makeZip(zip, {{"2016aapc.ISD", changedChart("UPDATE meta SET value = '6' WHERE name = 'keylength'")}}); },
       RestoreNotDataFile, chartNotDataFile, qint64(48) << 20, true, false, true},
      {"a chart whose template is another of the same schema",
       [&] {
         makeZip(zip, {{"2016aapc.ISD", changedChart("UPDATE meta SET value = substr(value, 1, length(value) - 1) || '#' "
                                                     "WHERE name = 'template'")}});
       },
       RestoreNotDataFile, chartNotDataFile, qint64(48) << 20, true, false, true},
      // Longer than this version writes, and no record of the chart's template.
      {"a chart holding a long record that does not decode",
       [&] {
         makeZip(zip, {{"2016aapc.ISD", changedChart("UPDATE records SET d = randomblob(" +
                                                     std::to_string(isam::kLongestRecord + 4096) +
                                                     ") WHERE k = (SELECT min(k) FROM records)")}});
       },
       RestoreNotDataFile, chartNotDataFile, qint64(48) << 20, true, false, true},
      {"a data file cut short", [&] { makeZip(zip, {{"2016aapc.ISD", chart.left(chart.size() / 2)}, {"2016aapc.ISM", chartMap}}); },
       RestoreRefusedEntry, refused("2016aapc.ISD", notADataFile)},
      {"a map without its data file", [&] { makeZip(zip, {{"civa.ISM", chartMap}}); }, RestoreNotDataFile,
       "Il file \"civa.ISM\"" + notDataFile},
      {"a bad checksum",
       [&] {
         int error = 0;
         zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
         ASSERT_NE(z, nullptr);
         static const char content[] = "contenuto da guastare";
         const zip_int64_t index =
             zip_file_add(z, "2016AABK.DAT", zip_source_buffer(z, content, sizeof content - 1, 0), ZIP_FL_ENC_UTF_8);
         ASSERT_GE(index, 0);
         ASSERT_GE(zip_file_add(z, "2016aapc.ISM", zip_source_buffer(z, chartMap.constData(), zip_uint64_t(chartMap.size()), 0),
                                ZIP_FL_ENC_UTF_8),
                   0);
         ASSERT_EQ(zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0), 0);
         ASSERT_EQ(zip_close(z), 0);
         ZipBytes(zip).replace("guastare", "guastarE");
       },
       RestoreCannotExtract, "Il file \"2016AABK.DAT\"" + notExtracted},
      {"a truncated backup",
       [&] {
         QFile::remove(zip);
         ASSERT_TRUE(QFile::copy(good, zip));
         ZipBytes bytes(zip);
         bytes.cut(bytes.size() / 2);
       },
       RestoreCannotOpen,
       "Il file " + quoted(zip) + " è un archivio zip danneggiato o incompleto. Nessun archivio è stato modificato: "
       "ripetere il ripristino da un'altra copia del backup."},
      {"no file of that name", [&] { QFile::remove(zip); }, RestoreCannotOpen,
       "Il file " + quoted(zip) + " non esiste. Scegliere il file di un backup e ripetere il ripristino."},
      {"a text file",
       [&] {
         QFile file(zip);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
         ASSERT_EQ(file.write("Backup archivi Azienda modello 2016\r\n"), 37);
       },
       RestoreCannotOpen,
       "Il file " + quoted(zip) +
           " non è un archivio zip, quindi non è un backup del programma. Scegliere il file di un backup e ripetere il "
           "ripristino."},

      {"a data file with sixteen bytes reserved in every page",
       [&] {
         chartArchive(changedChart("", {}, [](sqlite3* db) {
           int bytes = 16;
           EXPECT_EQ(sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &bytes), SQLITE_OK);
           EXPECT_EQ(sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr), SQLITE_OK);
         }));
       },
       RestoreNotDataFile, chartNotDataFile},
      {"a counters file below zero for the journals it numbers",
       [&] {
         std::vector<std::pair<QString, QByteArray>> entries = copiesOf("2031aa", wholeYear);
         for (auto& [name, bytes] : entries)
           if (name == "2031aapr.ISD") bytes = countersBelowZero();
         makeZip(zip, entries);
       },
       RestoreNotOneMoment,
       "I file del backup non sono una copia di un solo momento degli archivi: il progressivo iv dell'anno 2031 vale "
       "-1, meno di zero, e l'archivio \"iv\" non ha registrazioni. Nessun archivio è stato modificato."},
      {"a whole year of 9999, which the program never lists", [&] { makeZip(zip, copiesOf("9999AA", wholeYear)); },
       RestoreRefusedEntry,
       refused("9999AA" + wholeYear.front() + ".ISD",
               "appartiene all'anno 9999, che il programma non gestisce (i suoi anni vanno dal 1990 al 2050)")},
      {"copies of a whole data file under years never opened, with their activity logs",
       [&] {
         std::vector<std::pair<QString, QByteArray>> entries;
         for (int year = 2031; year <= 2050; ++year) {
           const QString owner = QString("%1QQ").arg(year);
           for (auto& entry : copiesOf(owner, {"si"})) entries.push_back(entry);
           entries.emplace_back(owner + "--.isx", QByteArray("la stessa riga\r\n").repeated(64));
         }
         makeZip(zip, entries);
       },
       RestoreNotWholeYear,
       "Il file \"2031QQsi.ISD\" del backup appartiene all'anno 2031 dell'azienda QQ, di cui né il backup né la "
       "cartella dei dati contengono l'archivio \"2031qqct.ISD\"" + onlyWholeYears,
       qint64(48) << 20, true, false, true},
      {"a lone counters file of a year the folder lacks", [&] { makeZip(zip, copiesOf("2031AA", {"pr"})); },
       RestoreNotWholeYear,
       "Il file \"2031AApr.ISD\" del backup appartiene all'anno 2031 dell'azienda AA, di cui né il backup né la "
       "cartella dei dati contengono l'archivio \"2031aact.ISD\"" + onlyWholeYears,
       qint64(48) << 20, true, false, true},
      {"a year-status file alone", [&] { makeZip(zip, copiesOf("2031AA", {"ct"})); }, RestoreNotWholeYear,
       "Il file \"2031AAct.ISD\" del backup appartiene all'anno 2031 dell'azienda AA, di cui né il backup né la "
       "cartella dei dati contengono l'archivio \"2031aapr.ISD\"" + onlyWholeYears,
       qint64(48) << 20, true, false, true},
      {"a year of its status and counters alone, which the company choice would offer and fail to open",
       [&] { makeZip(zip, copiesOf("2031AA", {"ct", "pr"})); }, RestoreNotWholeYear,
       "Il file \"2031AAct.ISD\" del backup appartiene all'anno 2031 dell'azienda AA, di cui né il backup né la "
       "cartella dei dati contengono l'archivio \"2031aapc.ISD\"" + onlyWholeYears,
       qint64(48) << 20, true, false, true},
      {"a year without its chart", [&] { makeZip(zip, copiesOf("2031AA", allBut("pc"))); }, RestoreNotWholeYear,
       "Il file \"2031AAct.ISD\" del backup appartiene all'anno 2031 dell'azienda AA, di cui né il backup né la "
       "cartella dei dati contengono l'archivio \"2031aapc.ISD\"" + onlyWholeYears,
       qint64(48) << 20, true, false, true},
      {"a whole year of a company that no companies file lists", [&] { makeZip(zip, copiesOf("2016ZZ", wholeYear)); },
       RestoreUnknownCompany,
       "Il file \"2016ZZct.ISD\" del backup appartiene a un'azienda che non compare né nell'elenco aziende del backup "
       "né in quello della cartella dei dati. Nessun archivio è stato modificato.",
       qint64(48) << 20, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    setRestoreFreeSpaceForTests(c.freeSpace);
    const auto before = snapshot();
    const QString logBefore = logText();
    messages.clear();
    messages.answerNext(AnswerYes);
    EXPECT_TRUE(runRestore(zip, c.withCommonFiles).closeWindow);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().back(),
              (ShownMessage{"Il ripristino non è stato effettuato\n" + c.reason, 48, ""}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(restoreBackupArchive(zip, DataPath, c.withCommonFiles).result, c.result);
    if (c.bomb) {
      EXPECT_LE(bytesExtractedByLastRestore(), 4 * QFileInfo(zip).size());
    }
    if (c.nothingExtracted) {
      EXPECT_EQ(bytesExtractedByLastRestore(), 0);
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(logText(), logBefore);
    EXPECT_EQ(victims(), victimsBefore);
  }
  expectYearFilesInUseOpen();
  EXPECT_EQ(fileBytes(DataPath + "tmpdataz.ISD"), "di un ripristino precedente");

  // The good backup still comes back, the companies file of before saved as "tmpdataz".
  const QByteArray companies = fileBytes(DataPath + "dataz.ISD");
  setRestoreFreeSpaceForTests(qint64(48) << 20);
  messages.clear();
  messages.answerNext(AnswerYes);
  EXPECT_TRUE(runRestore(good, true).closeWindow);
  EXPECT_EQ(messages.shown().back(), (ShownMessage{"Ripristino effettuato", 64, ""}));
  EXPECT_EQ(fileBytes(DataPath + "tmpdataz.ISD"), companies);
  setRestoreFreeSpaceForTests(freeSpace);
}

// Accounts whose notes fill several pages, keyed by `key` of their index.
template <typename Key>
SeedRows accountsWithLongNotes(int count, Key key) {
  SeedRows rows;
  for (int i = 0; i < count; ++i) {
    AccountRecord account;
    account.AccountName = QString("Conto %1").arg(i);
    account.Notes = QString(400, QChar(u'a' + i % 26));
    rows.emplace_back(key(i).toStdString(), account.toRecord());
  }
  return rows;
}

void RestoreTest::removeAccountsWithLongNotes(int count, const std::function<bool(int)>& removed) {
  const SeedRows rows = accountsWithLongNotes(count, [](int i) { return QString::number(30000 + i); });
  putValueRows(yearFile("2016", "AA", "pc"), rows);
  int32_t handle = 0;
  ASSERT_EQ(datafiles::open(fileName("2016", "AA", "pc"), handle), isam::Ok);
  {
    const Table<AccountRecord> chart("pc", handle);
    WorkSession session;
    ASSERT_TRUE(session.begin(chart));
    for (int i = 0; i < count; ++i) {
      if (removed(i)) {
        ASSERT_EQ(chart.remove(rows[size_t(i)].first), isam::Ok);
      }
    }
    ASSERT_EQ(session.commit(), isam::Ok);
  }
  EXPECT_EQ(datafiles::close(handle), 0);
}

// The engine's SQLite zeroes what is deleted: a data file that once held many records packs
// like zeros, and is no bomb for all that.
TEST_F(RestoreTest, ADataFileOfMostlyFreePagesComesBack) {
  const SeedRows rows = accountsWithLongNotes(4000, [](int i) { return QString("9%1").arg(i, 4, 10, QChar(u'0')); });
  putValueRows(yearFile("2016", "AA", "pc"), rows);
  const std::string isd = (DataPath + "2016aapc.ISD").toStdString();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(isd.c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName()), SQLITE_OK);
  isam::detail::registerEngineSql(db);
  EXPECT_EQ(sqlite3_exec(db, "DELETE FROM records WHERE k >= '90000'", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close_v2(db);
  ASSERT_GT(QFileInfo(DataPath + "2016aapc.ISD").size(), 2 << 20);
  QTemporaryDir fresh;
  restoredInto(fresh);
}

// The engine zeroes what it frees whatever the SQLite build's default: records deleted under a
// build that would leave them on the free pages back up and come back, free pages and all.
TEST_F(RestoreTest, AFileWithFreedPagesComesBackWhateverTheBuildsDefault) {
  const isamtest::PragmasAtOpen otherBuild(isamtest::PragmasAtOpen::otherBuild());
  constexpr int Accounts = 300;
  removeAccountsWithLongNotes(Accounts, [](int i) { return i < Accounts * 2 / 3; });
  const QByteArray onDisk = fileBytes(DataPath + "2016aapc.ISD");
  const std::optional<isam::DeclaredPages> declared = isam::declaredPages(onDisk.constData(), size_t(onDisk.size()));
  ASSERT_TRUE(declared);
  ASSERT_GT(declared->freePages, 0u) << "the deletions left free pages";

  QTemporaryDir fresh;
  const QString freshPath = restoredInto(fresh);
  EXPECT_EQ(fileBytes(freshPath + "2016aapc.ISD"), onDisk) << "the file came back as it was, its free pages with it";
}

// How many times the chart's data file packs in the archive `zip` (0 when it cannot be read).
zip_uint64_t chartPacking(const QString& zip) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &error);
  if (archive == nullptr) return 0;
  zip_stat_t stat;
  const bool found = zip_stat(archive, "2016aapc.ISD", 0, &stat) == 0 && stat.comp_size > 0;
  zip_discard(archive);
  return found ? stat.size / stat.comp_size : 0;
}

// `zip` restores into an empty folder and over `dataPath`, the chart among its files and every
// data file equal record by record to `source`.
void expectRestoredWhole(const QString& zip, const std::map<QString, std::vector<std::string>>& source,
                         const QString& dataPath) {
  QTemporaryDir fresh;
  for (const QString& target : {fresh.path() + u'/', dataPath}) {
    SCOPED_TRACE(target.toStdString());
    const RestoreOutcome outcome = restoreBackupArchive(zip, target, true);
    ASSERT_EQ(outcome.result, RestoreDone) << outcome.entry.toStdString() << " " << int(outcome.refusal);
    const auto restored = everyDataFile(target);
    ASSERT_TRUE(restored.contains("2016aapc"));
    for (const auto& [name, records] : restored) EXPECT_EQ(records, source.at(name)) << name.toStdString();
  }
}

// Records may hold long runs of one character, which pack far tighter than ordinary books: a
// chart whose account names are 3,000 to 3,500 copies of one letter and whose notes are 20,000,
// written through the engine, is backed up by the program and comes back whole into an empty
// folder and over itself.
TEST_F(RestoreTest, RecordsOfLongUniformTextsComeBack) {
  SeedRows rows;
  for (int i = 0; i < 300; ++i) {
    AccountRecord account;
    account.AccountName = QString(3000 + i % 500, QChar(u'A' + i % 26));
    account.Notes = QString(20000, QChar(u'A' + i % 26));
    rows.emplace_back(QString::number(30000 + i).toStdString(), account.toRecord());
  }
  putValueRows(yearFile("2016", "AA", "pc"), rows);
  const QString zip = backUp("Azienda modello");
  EXPECT_GT(chartPacking(zip), 100u) << "the chart packs tighter than ordinary books";

  const auto source = everyDataFile(DataPath);
  expectRestoredWhole(zip, source, DataPath);
}

// The first page of every data file the program makes holds the engine's whole schema for its
// layout, the own index of the due dates' matched scan included, and its meta rows lie whole on a
// leaf of their own: a restore compares both before writing the file.
TEST_F(RestoreTest, EveryDataFileHoldsItsSchemaOnItsFirstPageAndItsMetaRowsOnALeaf) {
  int32_t handle = 0;
  ASSERT_EQ(datafiles::open(fileName("2016", "AA", "sd"), handle), isam::Ok);
  std::vector<DocumentDueDate> found;
  const isam::Status scanned =
      findDocumentDueDates(Table<DueDateRecord>("sd", handle), "C00001", "1", "01/01/2016", DueSelection::All, found);
  EXPECT_EQ(datafiles::close(handle), 0);
  EXPECT_TRUE(scanned == isam::Ok || scanned == isam::NotFound) << scanned;
  EXPECT_TRUE(fileBytes(DataPath + "2016aasd.ISD").contains("CREATE INDEX ax")) << "the scan made its own index";
  QStringList checked;
  for (const QString& path : dataDirectoryFiles(DataPath)) {
    if (!path.endsWith(".ISD")) continue;
    const DataFileInfo* layout = findDataFile(parseProgramFileName(QFileInfo(path).fileName()).prefix.toStdString());
    ASSERT_NE(layout, nullptr) << path.toStdString();
    const std::string bytes = fileBytes(path).toStdString();
    const std::string templateText(layout->templateText);
    isam::ArrivingDataFile judged(bytes.size(), isam::longestPayloadOf(templateText, layout->keyLength));
    EXPECT_TRUE(judged.take(bytes.data(), bytes.size()) && judged.whole() && judged.holdsLayout(templateText, layout->keyLength))
        << path.toStdString();
    checked << QFileInfo(path).fileName();
  }
  for (const char* name : {"dataz.ISD", "2016aapc.ISD", "2016aasd.ISD"}) EXPECT_TRUE(checked.contains(name)) << name;
}

// A restore judges the files it brings on several threads at once: each answers exactly what one
// thread answers, for every data file of the installation judged against its own layout and
// against another file's, in every round meeting the engine's schema caches empty as the first
// restore after a start does.
TEST_F(RestoreTest, EveryDataFileIsJudgedOnManyThreadsAsOnOne) {
  struct Judged {
    std::string name, bytes, templateText;
    int keyLength = 0;
  };
  std::vector<Judged> files;
  for (const QString& path : dataDirectoryFiles(DataPath)) {
    if (!path.endsWith(".ISD")) continue;
    const DataFileInfo* layout = findDataFile(parseProgramFileName(QFileInfo(path).fileName()).prefix.toStdString());
    ASSERT_NE(layout, nullptr) << path.toStdString();
    files.push_back({QFileInfo(path).fileName().toStdString(), fileBytes(path).toStdString(),
                     std::string(layout->templateText), layout->keyLength});
  }
  ASSERT_GT(files.size(), 20u);
  // Case k: file k/2 against its own layout (even k) or the next file's (odd k). Its pages are
  // taken first; its layout is then judged against the schema the engine works out for it.
  const auto layoutOf = [&](size_t k) -> const Judged& { return files[(k / 2 + k % 2) % files.size()]; };
  const auto arrive = [&](size_t k) {
    const Judged& file = files[k / 2];
    auto judged = std::make_unique<isam::ArrivingDataFile>(
        file.bytes.size(), std::vector<isam::FileLayout>{{layoutOf(k).templateText, layoutOf(k).keyLength}}, 1 << 20);
    bool taken = true;
    for (size_t at = 0; taken && at < file.bytes.size(); at += 4096)
      taken = judged->take(file.bytes.data() + at, std::min<size_t>(4096, file.bytes.size() - at));
    return taken && judged->whole() ? std::move(judged) : nullptr;
  };
  const auto judgeLayout = [&](size_t k, isam::ArrivingDataFile* judged) {
    const Judged& layout = layoutOf(k);
    if (!judged || !judged->holdsLayout(layout.templateText, layout.keyLength)) return false;
    while (judged->rowsToReread())
      if (!judged->takeAgain(files[k / 2].bytes.data(), files[k / 2].bytes.size())) return false;
    return judged->holdsLayout(layout.templateText, layout.keyLength);
  };
  const size_t cases = files.size() * 2;
  std::vector<char> alone(cases);
  for (size_t k = 0; k < cases; ++k) alone[k] = judgeLayout(k, arrive(k).get());
  EXPECT_GT(std::count(alone.begin(), alone.end(), 1), ptrdiff_t(files.size()) - 1) << "the files pass their own layouts";
  const size_t threads = std::max(8u, std::thread::hardware_concurrency());
  for (int round = 0; round < 25; ++round) {
    isam::detail::forgetWorkedOutSchemas();
    std::vector<std::vector<char>> answers(threads, std::vector<char>(cases));
    std::latch arrived{ptrdiff_t(threads)};
    std::vector<std::thread> running;
    for (size_t t = 0; t < threads; ++t)
      running.emplace_back([&, t] {
        std::vector<std::unique_ptr<isam::ArrivingDataFile>> judged;
        for (size_t k = 0; k < cases; ++k) judged.push_back(arrive(k));
        // Every thread meets the empty caches at once, on the same files.
        arrived.arrive_and_wait();
        for (size_t k = 0; k < cases; ++k) answers[t][k] = judgeLayout(k, judged[k].get());
      });
    for (std::thread& thread : running) thread.join();
    for (size_t t = 0; t < threads; ++t)
      for (size_t k = 0; k < cases; ++k)
        ASSERT_EQ(answers[t][k], alone[k]) << "round " << round << ", thread " << t << ": " << files[k / 2].name
                                           << (k % 2 ? " against another layout" : "");
  }
}

// A read the disk refuses while the files a restore wrote are read back for their check is the
// disk's: the restore is not done, the folder stays as it was, and the operator reads that the
// disk would not read the file back, not that the backup is no valid data file.
TEST_F(RestoreTest, AReadTheDiskRefusesWhileTheWrittenFilesAreCheckedIsToldAsTheDisks) {
  const QString zip = backUp("Azienda modello");
  const auto before = everyDataFile(DataPath);
  // A data file written into the restore's work folder, the chart and then the sales journal
  // (which the check of the set's counters reads as well): the reads from the `from`-th on fail.
  std::string refused = "2016aapc.ISD";
  std::atomic<int> reads{0}, from{0};
  const auto previous = isam::detail::setDiskFault([&](isam::detail::DiskCall call, const std::string& file) {
    const bool written = file.ends_with("/" + refused) && file != (DataPath + refused.c_str()).toStdString();
    return call == isam::detail::DiskCall::Read && written && reads++ >= from ? EIO : 0;
  });
  for (const char* file : {"2016aapc.ISD", "2016aaiv.ISD"}) {
    refused = file;
    // How many times a whole restore reads it: the last reads are those of the last check.
    reads = 0;
    from = std::numeric_limits<int>::max();
    ASSERT_EQ(restoreBackupArchive(zip, DataPath, true).result, RestoreDone);
    const int all = reads;
    ASSERT_GT(all, 8);
    std::map<int, int> results;
    for (const int first : {0, 1, 2, 4, 8, all / 2, all - 3, all - 2, all - 1}) {
      SCOPED_TRACE(refused + ": reads refused from the " + std::to_string(first) + "th");
      reads = 0;
      from = first;
      const RestoreOutcome outcome = restoreBackupArchive(zip, DataPath, true);
      ++results[outcome.result];
      if (outcome.result != RestoreDone) {
        EXPECT_EQ(outcome.result, RestoreCannotReadBack) << outcome.detail.toStdString();
        EXPECT_EQ(outcome.entry.toStdString(), refused);
        EXPECT_EQ(outcome.systemError, EIO);
      }
      EXPECT_EQ(everyDataFile(DataPath), before);
    }
    EXPECT_GT(results[RestoreCannotReadBack], 3) << refused << ": the reads were refused during the checks";
  }
  refused = "2016aapc.ISD";

  // The words, through the window's procedure.
  reads = 0;
  from = 8;
  messages.clear();
  messages.answerNext(AnswerYes);
  EXPECT_TRUE(runRestore(zip, true).closeWindow);
  isam::detail::setDiskFault(previous);
  ASSERT_FALSE(messages.shown().empty());
  EXPECT_EQ(messages.shown().back(),
            (ShownMessage{"Il ripristino non è stato effettuato\nIl file \"2016aapc.ISD\" estratto dal backup non ha "
                          "potuto essere riletto dal disco per il controllo: " + systemErrorText(EIO) +
                              ". Il backup non risulta danneggiato. Nessun archivio è stato modificato. " +
                              whatToDoAfter(EIO, {.kind = FailedAccess::Reading, .chosen = false,
                                                  .repeat = QStringLiteral("il ripristino")}),
                          48, ""}));
  EXPECT_EQ(everyDataFile(DataPath), before);
}

// The operations that write a counter, free or renumber a key, delete a registration, open a year
// or duplicate a company, one after another as an operator would: after each, the company-year
// backup and the whole-folder backup come back into a fresh folder equal to the source.
TEST_F(RestoreTest, EveryBackupComesBackAfterTheOperationsThatMoveCountersAndKeys) {
  loadBook(testSourceFolder(__FILE__).filePath("books/registrations.book"));
  struct Operation {
    const char* what;
    std::function<void()> run;
  } operations[] = {
      {"prot1 set by hand below the highest protocol",
       [] { EXPECT_EQ(storeCounterValue(PurchaseProtocolCounter, 0, 1335, 1336), StoreResult::Stored); }},
      {"a protocol freed", [] { EXPECT_TRUE(FreeProtocolNumber("1").done()); }},
      {"a register printed for good",
       [] { EXPECT_EQ(storeRegisterState(PurchaseRegisterCounter, {7, "03"}, 0), StoreResult::Stored); }},
      {"a registration deleted",
       [] {
         const LoadedRegistration loaded = LoadRegistrationForRevision(salesInvoiceProfile(), "00000002");
         ASSERT_TRUE(loaded.found());
         EXPECT_TRUE(deleteRegistration(loaded).done());
       }},
      {"the next year opened", [] { EXPECT_TRUE(OpenNextYear("2017").done()); }},
      {"the company duplicated", [] { EXPECT_TRUE(duplicateCompany("Copia").done()); }},
  };
  for (const Operation& operation : operations) {
    SCOPED_TRACE(operation.what);
    operation.run();
    const auto source = everyDataFile(DataPath);
    for (const bool wholeDirectory : {false, true}) {
      SCOPED_TRACE(wholeDirectory ? "whole folder" : "company-year");
      const QString zip = backUp("Azienda modello", wholeDirectory);
      QTemporaryDir fresh;
      const QString freshPath = fresh.path() + u'/';
      const RestoreOutcome outcome = restoreBackupArchive(zip, freshPath, true);
      ASSERT_EQ(outcome.result, RestoreDone) << outcome.entry.toStdString() << " " << outcome.detail.toStdString();
      const auto restored = everyDataFile(freshPath);
      for (const auto& [name, records] : restored) {
        EXPECT_EQ(records, source.at(name)) << name.toStdString();
      }
      if (wholeDirectory) {
        EXPECT_EQ(restored, source);
      }
    }
  }
  // The operations did what they do: the protocol moved past prot1, the registration went.
  EXPECT_EQ(counterValue("prot1"), 0);
  EXPECT_TRUE(exists("2017", "AA", "pr"));
}

// A file the engine emptied of most of its records keeps their room as free pages: the backup
// writes it compacted, and it comes back with every record. The file as it stands on disk, zipped
// with its free pages as earlier versions' backups were, comes back too: free pages pack like
// zeros, and are no bomb for that.
TEST_F(RestoreTest, AFileEmptiedByDeletionsComesBackFromItsBackup) {
  removeAccountsWithLongNotes(60000, [](int i) { return i % 1000 != 0; }); // a few stay
  const QByteArray onDisk = fileBytes(DataPath + "2016aapc.ISD");
  const std::optional<isam::DeclaredPages> declared = isam::declaredPages(onDisk.constData(), size_t(onDisk.size()));
  ASSERT_TRUE(declared);
  ASSERT_GT(qint64(declared->freePages) * declared->pageSize, qint64(20) << 20) << "the deletions left the room free";

  QTemporaryDir fresh;
  const QString freshPath = restoredInto(fresh);
  EXPECT_LT(QFileInfo(freshPath + "2016aapc.ISD").size(), onDisk.size() / 4);
  // The source stays as it was: a backup only reads the files in use.
  EXPECT_EQ(fileBytes(DataPath + "2016aapc.ISD"), onDisk);

  const QString byHand = archiveFolder() + "a_mano.zip";
  makeZip(byHand, {{"2016aapc.ISD", onDisk}, {"2016aapc.ISM", fileBytes(DataPath + "2016aapc.ISM")}});
  const std::vector<std::string> records = dump("2016", "AA", "pc");
  const RestoreOutcome outcome = restoreBackupArchive(byHand, DataPath, true);
  ASSERT_EQ(outcome.result, RestoreDone) << outcome.entry.toStdString() << " " << int(outcome.refusal);
  EXPECT_EQ(fileBytes(DataPath + "2016aapc.ISD"), onDisk) << "the file came back as it was, its free pages with it";
  EXPECT_EQ(dump("2016", "AA", "pc"), records);
}

// Records longer than this version writes, stored as versions before the limit stored them (a
// long paste into an account's notes): the program backs them up, and the backup comes back whole
// into an empty folder and over the folder itself.
TEST_F(RestoreTest, RecordsEarlierVersionsStoredLongerThanThisOneWritesComeBack) {
  put("2016", "AA", "pc", "30001", AccountRecord{}.toRecord());
  put("2016", "AA", "pc", "30002", AccountRecord{}.toRecord());
  const DataFileInfo* chart = findDataFile("pc");
  ASSERT_NE(chart, nullptr);
  isam::Template tmpl;
  ASSERT_TRUE(isam::Template::parse(std::string(chart->templateText), tmpl));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(DataPath + "2016aapc.ISD").constData(), &db, SQLITE_OPEN_READWRITE,
                            isam::detail::vfsName()),
            SQLITE_OK);
  isam::detail::registerEngineSql(db);
  for (const auto& [key, length] : {std::pair{"30001", isam::kLongestRecord + 1}, std::pair{"30002", size_t(5) << 20}}) {
    // Notes that make the stored record exactly `length` bytes.
    AccountRecord account;
    account.AccountName = "Conto con note lunghe";
    std::string stored;
    for (qsizetype notes = qsizetype(length) - 1000; stored.size() != length; notes += qsizetype(length) - qsizetype(stored.size())) {
      account.Notes = QString(notes, u'n');
      stored = isam::detail::encodeRecord(tmpl, account.toRecord());
    }
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE records SET d = ?1, i1 = ?2 WHERE k = ?3", -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_blob(st, 1, stored.data(), int(stored.size()), SQLITE_TRANSIENT);
    const std::string name = account.AccountName.toStdString();
    sqlite3_bind_text(st, 2, name.data(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, key, -1, SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  const auto source = everyDataFile(DataPath);
  const QString zip = backUp("Azienda modello");
  expectRestoredWhole(zip, source, DataPath);
}

// A chart written without page sums, as earlier versions wrote it, whose records hold long runs
// of one letter: it packs far tighter than a hundredfold, and comes back over the folder.
TEST_F(RestoreTest, AFileWithoutSumsOfLongUniformTextsComesBack) {
  const DataFileInfo* chart = findDataFile("pc");
  ASSERT_NE(chart, nullptr);
  QTemporaryDir made;
  const std::string logical = QFile::encodeName(made.filePath("2016aapc")).toStdString();
  isam::detail::setPageChecksums(false);
  ASSERT_EQ(VmxCreate(logical, chart->keyLength, 0, 0, 0, std::string(chart->templateText)), 0);
  int32_t handle = 0;
  ASSERT_EQ(VmxOpen(logical, 0, 3, handle, ""), 0);
  for (int i = 0; i < 300; ++i) {
    AccountRecord account;
    account.AccountName = QString(3000, QChar(u'A' + i % 26));
    account.Notes = QString(20000, QChar(u'A' + i % 26));
    EXPECT_EQ(VmxPut(handle, std::to_string(30000 + i), account.toRecord(), 0), 0);
  }
  EXPECT_EQ(VmxClose(handle), 0);
  isam::detail::setPageChecksums(true);
  const QByteArray isd = fileBytes(made.filePath("2016aapc.ISD"));
  ASSERT_EQ(quint8(isd[20]), 0) << "no page carries a sum";
  const QString zip = archiveFolder() + "senza_somme.zip";
  makeZip(zip, {{"2016aapc.ISD", isd}, {"2016aapc.ISM", fileBytes(made.filePath("2016aapc.ISM"))}});
  EXPECT_GT(chartPacking(zip), 150u) << "packed tighter than a hundredfold";
  const std::vector<std::string> records = dumpDataFile(made.filePath("2016aapc"));
  const RestoreOutcome outcome = restoreBackupArchive(zip, DataPath, true);
  ASSERT_EQ(outcome.result, RestoreDone) << outcome.entry.toStdString() << " " << int(outcome.refusal);
  EXPECT_EQ(dump("2016", "AA", "pc"), records);
}

// Names that fold onto the program's only under Unicode's rules (the long s onto "s", the Kelvin
// sign onto "k") are the operator's files, never twins of the program's: a valid restore of the
// files they look like leaves them byte for byte. A twin in ASCII goes aside as before.
TEST_F(RestoreTest, FilesNamedLikeTheProgramsOnlyInUnicodeStay) {
  const QString zip = backUp("Azienda modello", true);
  const QStringList operators{QString::fromUtf8("civa.I\u017fD"), QString::fromUtf8("dataz.I\u017fD"),
                              QString::fromUtf8("2016aa\u212ara.ISD"), QString::fromUtf8("2016aapc.I\u017fM")};
  for (const QString& name : operators) writeFile(name, ("del titolare: " + name).toUtf8());
  writeFile("2016AAPC.ISM", "un gemello");
  messages.clear();
  messages.answerNext(AnswerYes);
  EXPECT_TRUE(runRestore(zip, true).closeWindow);
  EXPECT_EQ(messages.shown().back(), (ShownMessage{"Ripristino effettuato", 64, ""}));
  for (const QString& name : operators) EXPECT_EQ(fileBytes(DataPath + name), ("del titolare: " + name).toUtf8()) << name.toStdString();
  EXPECT_FALSE(QFileInfo::exists(DataPath + "2016AAPC.ISM"));
}

// The bytes of the files in the restore's work folders, as the disk holds them now.
qint64 workFolderBytes() {
  qint64 total = 0;
  QDirIterator folders(DataPath, {".lavoro-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  while (folders.hasNext()) {
    QDirIterator files(folders.next(), QDir::Files | QDir::Hidden);
    while (files.hasNext()) total += QFileInfo(files.next()).size();
  }
  return total;
}

// Small archives that unpack to much: pages of junk behind a data file's header, in the format
// without sums and with sums computed as anyone can, pages shaped as overflow or free pages with
// junk behind, small data files packed tighter than the program's, data files of made-up years,
// and a hundred thousand tiny entries named as data files of made-up years. Each is refused
// having written no more than a small multiple of the archive's own size, by the restore's own
// count and on disk, and nothing in place changes.
TEST_F(RestoreTest, ArchivesThatUnpackToMuchAreRefusedEarly) {
  const QByteArray chart = fileBytes(DataPath + "2016aapc.ISD");
  const QByteArray chartMap = fileBytes(DataPath + "2016aapc.ISM");
  const int pageSize = quint8(chart[16]) << 8 | quint8(chart[17]);
  const auto setNumber = [](QByteArray& bytes, int at, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (24 - 8 * i));
  };
  // The chart's first page, then pages that each start with 64 bytes of noise and hold zeros
  // after: packed some fiftyfold, less than a data file's pages in use may be. `form` says what
  // the first bytes of each page are made to look like.
  enum class Form { Nothing, Overflow, FreeListed, FreeUnlisted };
  const auto junk = [&](int megabytes, bool sums, Form form = Form::Nothing) {
    const quint32 pages = quint32((qint64(megabytes) << 20) / pageSize);
    QByteArray bytes = chart.left(pageSize);
    bytes[20] = char(sums ? 12 : 0);
    setNumber(bytes, 28, pages);
    const bool free = form == Form::FreeListed || form == Form::FreeUnlisted;
    setNumber(bytes, 32, form == Form::FreeListed ? 2 : 0);
    setNumber(bytes, 36, free ? pages - 1 : 0);
    bytes.reserve(qsizetype(pages) * pageSize);
    quint32 noise = 12345;
    for (quint32 page = 2; page <= pages; ++page) {
      QByteArray one(pageSize, '\0');
      for (int i = 0; i < 64; ++i) one[i] = char((noise = noise * 1103515245u + 12345u) >> 16);
      switch (form) {
        case Form::Nothing: one[0] = char(0xFF); break; // no kind of page starts so
        case Form::Overflow: setNumber(one, 0, page < pages ? page + 1 : 0); break;
        case Form::FreeUnlisted: setNumber(one, 0, 0); break;
        case Form::FreeListed:
          if (page == 2) {
            // The one trunk, listing every other page as free (3 MiB of pages fit one trunk's list).
            one.fill('\0');
            setNumber(one, 4, pages - 2);
            for (quint32 leaf = 3; leaf <= pages; ++leaf) setNumber(one, int(8 + 4 * (leaf - 3)), leaf);
          }
          break;
      }
      bytes += one;
    }
    if (sums)
      for (quint32 page = 1; page <= pages; ++page)
        isam::detail::stampPageChecksum(reinterpret_cast<unsigned char*>(bytes.data()) + qsizetype(page - 1) * pageSize,
                                        size_t(pageSize), page);
    return bytes;
  };
  // The chart's first page declaring `kib` KiB of pages, every one in use, and zeros after.
  const auto packedTight = [&](int kib) {
    QByteArray bytes = chart.left(pageSize) + QByteArray((kib << 10) - pageSize, '\0');
    setNumber(bytes, 28, quint32((kib << 10) / pageSize));
    setNumber(bytes, 36, 0);
    isam::detail::stampPageChecksum(reinterpret_cast<unsigned char*>(bytes.data()), size_t(pageSize), 1);
    return bytes;
  };
  // Each of these files of 2016 AA (which is whole in place) as `bytes`, with the chart's map.
  const auto yearFilesAs = [&](const QByteArray& bytes) {
    std::vector<std::pair<QString, QByteArray>> entries;
    for (const DataFileInfo& file : dataFiles())
      if (file.scope == FileScope::Year && file.prefix != "pc") {
        const QString name = "2016aa" + QString::fromLatin1(file.prefix.data(), qsizetype(file.prefix.size()));
        entries.emplace_back(name + ".ISD", bytes);
      }
    return entries;
  };
  // Two hundred made-up years of a company: copies of the year-status file, the counters and the
  // chart of 2016 AA, whole sets by their names, more entries than the folder's years allow.
  const auto madeUpYears = [&](const QString& company) {
    std::vector<std::pair<QString, QByteArray>> entries;
    for (int year = 1801; year <= 2000; ++year)
      for (const char* prefix : {"ct", "pr", "pc"}) {
        const QString base = QString("%1%2%3").arg(year).arg(company, prefix);
        QByteArray bytes = fileBytes(DataPath + "2016aa" + prefix + ".ISD");
        entries.emplace_back(base + ".ISD", bytes);
        entries.emplace_back(base + ".ISM", fileBytes(DataPath + "2016aa" + prefix + ".ISM"));
      }
    return entries;
  };
  // A valid database of a table of its own: rows of a thousand times one letter and a few bytes of
  // their own, which pack some fortyfold.
  const auto otherSchema = [&] {
    QTemporaryDir dir;
    const QString path = dir.filePath("altro.db");
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "PRAGMA page_size = 4096; CREATE TABLE t(x TEXT); "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                           "INSERT INTO t SELECT replace(hex(zeroblob(500)), '0', 'a') || hex(randomblob(16)) FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    return fileBytes(path);
  };
  const QString zip = archiveFolder() + "gonfio.zip";
  const auto asChart = [&](const QByteArray& isd) { makeZip(zip, {{"2016aapc.ISD", isd}, {"2016aapc.ISM", chartMap}}); };
  // The chart of 2016 AA holding 300 more accounts of long runs of one letter, changed by `sql`,
  // as the archive's chart: many times larger than the archive.
  SeedRows uniform;
  for (int i = 0; i < 300; ++i) {
    AccountRecord account;
    account.AccountName = QString(3000, QChar(u'A' + i % 26));
    account.Notes = QString(20000, QChar(u'A' + i % 26));
    uniform.emplace_back(QString::number(30000 + i).toStdString(), account.toRecord());
  }
  putValueRows(yearFile("2016", "AA", "pc"), uniform);
  const auto longUniform = [&](const std::string& sql,
                               const std::function<void(QByteArray&, qsizetype page, int pageSize, int reserved)>& damage = {}) {
    const QByteArray changed = changedChart(sql, damage);
    asChart(changed);
    EXPECT_GT(changed.size(), 40 * QFileInfo(zip).size()) << "written whole, the file would cost many times the archive";
  };
  // `sql` run while the index of account names is left out of the schema, so that SQLite does not
  // keep it: its rows stay those of the records before.
  const auto withNamesUnkept = [](const std::string& sql) {
    return "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET tbl_name = 'meta', sql = replace(sql, 'records(i1, k)', "
           "'meta(name, value)') WHERE name = 'ix1'; PRAGMA writable_schema = RESET; " +
           sql +
           "; PRAGMA writable_schema = ON; UPDATE sqlite_schema SET tbl_name = 'records', sql = replace(sql, 'meta(name, "
           "value)', 'records(i1, k)') WHERE name = 'ix1'; PRAGMA writable_schema = RESET";
  };
  // The cell pointers `a` and `b` of the page of the index of account names exchanged, its sum
  // made to hold again.
  const auto namesExchanged = [](int a, int b) {
    return [a, b](QByteArray& bytes, qsizetype page, int pageSize, int) {
      const qsizetype pointers = page + (bytes[page] == 2 ? 12 : 8);
      ASSERT_GT(quint8(bytes[page + 3]) << 8 | quint8(bytes[page + 4]), std::max(a, b));
      const QByteArray first = bytes.mid(pointers + 2 * a, 2);
      bytes.replace(pointers + 2 * a, 2, bytes.mid(pointers + 2 * b, 2));
      bytes.replace(pointers + 2 * b, 2, first);
      isam::detail::stampPageChecksum(reinterpret_cast<unsigned char*>(bytes.data() + page), size_t(pageSize),
                                      uint32_t(page / pageSize + 1));
    };
  };
  // The index of account names changed on its root page by `change` (given where the page
  // begins and where its cell pointers do), the page's sum made to hold again.
  const auto namesRootChanged = [](const std::function<void(QByteArray&, qsizetype page, qsizetype pointers)>& change) {
    return [change](QByteArray& bytes, qsizetype page, int pageSize, int) {
      change(bytes, page, page + (bytes[page] == 2 ? 12 : 8));
      isam::detail::stampPageChecksum(reinterpret_cast<unsigned char*>(bytes.data() + page), size_t(pageSize),
                                      uint32_t(page / pageSize + 1));
    };
  };
  const auto cellOf = [](const QByteArray& bytes, qsizetype page, qsizetype pointers, int i) {
    return page + (quint8(bytes[pointers + 2 * i]) << 8 | quint8(bytes[pointers + 2 * i + 1]));
  };
  const std::string highest = "(SELECT max(k) FROM records)", lowest = "(SELECT min(k) FROM records WHERE k >= '30000')";
  const qint64 freeSpace = setRestoreFreeSpaceForTests(qint64(8) << 30);
  struct Case {
    const char* what;
    std::function<void()> make;
    int result;
    EntryRefusal refusal = EntryRefusal::None;
  } cases[] = {
      {"junk pages without sums", [&] { asChart(junk(96, false)); }, RestoreNotDataFile},
      {"junk pages with sums", [&] { asChart(junk(96, true)); }, RestoreNotDataFile},
      {"junk pages shaped as a chain of overflow pages, with sums", [&] { asChart(junk(96, true, Form::Overflow)); }, RestoreNotDataFile},
      {"junk pages shaped as a chain of overflow pages, without sums", [&] { asChart(junk(96, false, Form::Overflow)); }, RestoreNotDataFile},
      {"junk pages declared free, no trunk listing them", [&] { asChart(junk(16, true, Form::FreeUnlisted)); }, RestoreNotDataFile},
      {"junk pages declared free and listed by a trunk", [&] { asChart(junk(3, true, Form::FreeListed)); }, RestoreNotDataFile},
      {"a valid database of another schema", [&] { asChart(otherSchema()); }, RestoreNotDataFile},
      {"small data files of a first page and zeros", [&] { makeZip(zip, yearFilesAs(packedTight(512))); }, RestoreNotDataFile},
      // Pages whole and rows of long uniform texts, which pack some two hundredfold: a row the
      // engine would not write is refused before any of the file is.
      {"long uniform records, the last of which does not decode",
       [&] { longUniform("UPDATE records SET d = CAST(d || x'00' AS BLOB) WHERE k = (SELECT max(k) FROM records)"); }, RestoreNotDataFile},
      {"long uniform records, the first of which does not decode where its cell holds it",
       [&] { longUniform("UPDATE records SET d = CAST(x'00' || d AS BLOB) WHERE k = (SELECT min(k) FROM records)"); }, RestoreNotDataFile},
      {"long uniform records, one of whose index columns is a blob of its bytes",
       [&] { longUniform("UPDATE records SET i7 = CAST(i7 AS BLOB) WHERE k = (SELECT max(k) FROM records)"); }, RestoreNotDataFile},
      {"long uniform records, one of whose keys is a blob of its bytes",
       [&] { longUniform("UPDATE records SET k = CAST(k AS BLOB) WHERE k = (SELECT max(k) FROM records)"); }, RestoreNotDataFile},
      {"long uniform records, one of whose keys is longer than the chart's",
       [&] { longUniform("UPDATE records SET k = k || '0' WHERE k = (SELECT max(k) FROM records)"); }, RestoreNotDataFile},
      {"long uniform records, one of which is stored as a text, its key and last index value no longer than a key",
       [&] { longUniform("UPDATE records SET k = 'Z', d = CAST(d AS TEXT), i13 = 'Z' WHERE k = (SELECT max(k) FROM records)"); },
       RestoreNotDataFile},
      // Rows each the engine's, in trees whole, out of order or not those of their records: refused
      // before the file is written, however many times the archive it would take.
      {"long uniform records, two rows of the index of account names exchanged in their page",
       [&] { longUniform("", namesExchanged(0, 1)); }, RestoreNotDataFile},
      {"long uniform records, a row of the index of account names made the one before it",
       [&] {
         longUniform("", namesRootChanged([&](QByteArray& bytes, qsizetype page, qsizetype pointers) {
           // The rows' cells of one size: the second's bytes made the first's, its child kept.
           const qsizetype skip = bytes[page] == 2 ? 4 : 0;
           const qsizetype first = cellOf(bytes, page, pointers, 0) + skip, second = cellOf(bytes, page, pointers, 1) + skip;
           ASSERT_EQ(bytes[first], bytes[second]) << "two payloads of one length";
           ASSERT_GT(bytes[first], 0) << "of one byte's length";
           bytes.replace(second, 1 + bytes[first], bytes.mid(first, 1 + bytes[first]));
         }));
       },
       RestoreNotDataFile},
      {"long uniform records, two children of the index of account names' root exchanged",
       [&] {
         longUniform("", namesRootChanged([&](QByteArray& bytes, qsizetype page, qsizetype pointers) {
           ASSERT_EQ(bytes[page], 2) << "the root is an inner page";
           const qsizetype cell = cellOf(bytes, page, pointers, 0);
           const QByteArray left = bytes.mid(cell, 4);
           bytes.replace(cell, 4, bytes.mid(page + 8, 4));
           bytes.replace(page + 8, 4, left);
         }));
       },
       RestoreNotDataFile},
      {"long uniform records, an index row of no record",
       [&] { longUniform(withNamesUnkept("DELETE FROM records WHERE k = " + highest)); }, RestoreNotDataFile},
      {"long uniform records, a record without its index row",
       [&] {
         longUniform(withNamesUnkept("CREATE TEMP TABLE one AS SELECT * FROM records WHERE k = " + highest +
                                     "; UPDATE one SET k = '39999'; INSERT INTO records SELECT * FROM one"));
       },
       RestoreNotDataFile},
      {"long uniform records, the keys of two records of other names exchanged, their index not",
       [&] {
         longUniform(withNamesUnkept("CREATE TEMP TABLE two AS SELECT " + lowest + " AS a, " + highest +
                                     " AS b; UPDATE records SET k = '39998' WHERE k = (SELECT a FROM two); UPDATE records SET k = "
                                     "(SELECT a FROM two) WHERE k = (SELECT b FROM two); UPDATE records SET k = (SELECT b FROM two) "
                                     "WHERE k = '39998'"));
       },
       RestoreNotDataFile},
      {"long uniform records under the meta rows of a file of another key length",
       [&] { longUniform("UPDATE meta SET value = '6' WHERE name = 'keylength'"); }, RestoreNotDataFile},
      {"the data files of made-up years of a company no companies file lists, which raise no bound",
       [&] { makeZip(zip, madeUpYears("QQ")); }, RestoreTooManyEntries},
      {"a hundred thousand ten-byte data files of made-up years",
       [&] {
         int error = 0;
         zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
         ASSERT_NE(z, nullptr);
         static const char tenBytes[] = "0123456789";
         for (int i = 0; i < 100000; ++i) {
           const QByteArray name = QStringLiteral("%1%2%3iv.ISD")
                                       .arg(i % 10000, 4, 10, QChar(u'0'))
                                       .arg(QChar(u'A' + i / 10000 % 26))
                                       .arg(QChar(u'A' + i / 260000))
                                       .toLatin1();
           ASSERT_GE(zip_file_add(z, name.constData(), zip_source_buffer(z, tenBytes, 10, 0), 0), 0);
         }
         ASSERT_EQ(zip_close(z), 0);
       },
       RestoreTooManyEntries},
      {"a data file shorter than a header", [&] { asChart(chart.left(60)); },
       RestoreRefusedEntry, EntryRefusal::NotADataFile},
      {"a data file of no whole number of pages",
       [&] { asChart(chart + QByteArray(512, '\0')); },
       RestoreRefusedEntry, EntryRefusal::NotADataFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const auto before = snapshot();
    qint64 onDisk = 0;
    const RestoreOutcome outcome =
        restoreBackupArchive(zip, DataPath, true, [&](int) { onDisk = std::max(onDisk, workFolderBytes()); });
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.refusal, c.refusal);
    EXPECT_LE(bytesExtractedByLastRestore(), 4 * QFileInfo(zip).size());
    EXPECT_LE(onDisk, 4 * QFileInfo(zip).size());
    EXPECT_EQ(snapshot(), before);
  }
  setRestoreFreeSpaceForTests(freeSpace);
}

// A byte of a record's value changed: the pages still make a whole database whose records all
// decode, so only the pages' checksums can tell.
TEST_F(RestoreTest, ADataFileWithAValueChangedInARecordIsRefused) {
  AccountRecord account;
  account.AccountName = "Conto con nota";
  account.Notes = "Nota da guastare";
  put("2016", "AA", "pc", "00998", account.toRecord());
  QByteArray chart = fileBytes(DataPath + "2016aapc.ISD");
  ASSERT_EQ(quint8(chart[20]), 12) << "each page keeps twelve bytes for its checksum, which binds its number";
  ASSERT_TRUE(chart.contains("guastare"));
  chart.replace("guastare", "guastarE");
  const QString zip = archiveFolder() + "cattivo.zip";
  makeZip(zip, {{"2016aapc.ISD", chart}, {"2016aapc.ISM", fileBytes(DataPath + "2016aapc.ISM")}});
  const auto before = snapshot();
  const RestoreOutcome outcome = restoreBackupArchive(zip, DataPath, true);
  EXPECT_EQ(outcome.result, RestoreNotDataFile);
  EXPECT_EQ(outcome.entry, "2016aapc.ISD");
  EXPECT_EQ(snapshot(), before);
}

// Text files named in another case come back under the program's own names, over its own files
// and not beside them (twins an older restore left go), so the program's next backup of the
// company restores as well; those of a
// company-year without data files, in the archive or in place, are left out (else their
// company's code would count as taken).
TEST_F(RestoreTest, TextFilesComeBackUnderTheProgramsNamesAndOnlyForYearsWithDataFiles) {
  // Left beside the program's own by a restore of before.
  writeFile("2016aa--.ISX", "di un ripristino precedente\r\n");
  writeFile("2016aabk.dat", "01/01/2016\r\n");
  const QString zip = archiveFolder() + "minuscole.zip";
  const QByteArray chart = fileBytes(DataPath + "2016aapc.ISD");
  const QByteArray chartMap = fileBytes(DataPath + "2016aapc.ISM");
  // Lines of letters, 6 MiB of them, packed no tighter than a busy year's log.
  QByteArray busyLog;
  for (quint32 seed = 1; busyLog.size() < (6 << 20); busyLog += "\r\n")
    for (int i = 0; i < 78; ++i) busyLog += char('a' + ((seed = seed * 1103515245u + 12345u) >> 16) % 26);
  makeZip(zip, {{"2016aapc.ISD", chart},
                {"2016aapc.ISM", chartMap},
                {"2016aa--.ISX", "dall'archivio\r\n"},
                {"2016aabk.dat", "02/02/2016\r\n"},
                {"2017ZZ--.isx", "di nessun anno\r\n"},
                {"2017ZZBK.DAT", "01/01/2017\r\n"},
                {"2015AB--.isx", busyLog}});
  // The log of no year would not fit beside the files that come back: passed over, it takes no room.
  const qint64 freeSpace = setRestoreFreeSpaceForTests(qint64(36) << 20);
  messages.answerNext(AnswerYes);
  EXPECT_TRUE(runRestore(zip, true).closeWindow);
  setRestoreFreeSpaceForTests(freeSpace);
  ASSERT_EQ(messages.shown().back(), (ShownMessage{"Ripristino effettuato", 64, ""}));
  // The files of no company-year are passed over unread: only what comes back is written.
  EXPECT_EQ(bytesExtractedByLastRestore(), chart.size() + chartMap.size() + qsizetype(sizeof "dall'archivio\r\n") - 1 +
                                               qsizetype(sizeof "02/02/2016\r\n") - 1);
  EXPECT_EQ(entriesFrom("2016AA--"), QStringList{"2016AA--.isx"});
  EXPECT_EQ(entriesFrom("2016AABK"), QStringList{"2016AABK.DAT"});
  EXPECT_TRUE(logText().startsWith("dall'archivio\r\n"));
  EXPECT_EQ(entriesFrom("2017ZZ"), QStringList{});
  EXPECT_EQ(entriesFrom("2015AB"), QStringList{});
  EXPECT_FALSE(companyCodesOnDisk(DataPath).contains("ZZ"));
  EXPECT_EQ(fileBytes(DataPath + "2016AABK.DAT"), "02/02/2016\r\n");
  const QString again = backUp("Azienda modello", true);
  messages.answerNext(AnswerYes);
  EXPECT_TRUE(runRestore(again, true).closeWindow);
  EXPECT_EQ(messages.shown().back(), (ShownMessage{"Ripristino effettuato", 64, ""}));
}

// The previous version's files carry no page sums: its backups come back whole, the files
// gaining their sums.
TEST_F(RestoreTest, ABackupOfThePreviousVersionComesBackWhole) {
  QTemporaryDir dir;
  isam::detail::setPageChecksums(false); // the previous version
  const bool copied = isamtest::copyInEncoding((DataPath + "2016aapc.ISD").toStdString(),
                                               dir.filePath("2016aapc.ISD").toStdString(), "UTF-8");
  isam::detail::setPageChecksums(true);
  ASSERT_TRUE(copied);
  const QByteArray old = fileBytes(dir.filePath("2016aapc.ISD"));
  ASSERT_EQ(quint8(old[20]), 0) << "no bytes reserved for sums";
  const QString zip = archiveFolder() + "precedente.zip";
  std::vector<std::pair<QString, QByteArray>> entries{{"2016aapc.ISD", old},
                                                      {"2016aapc.ISF", ""},
                                                      {"2016aapc.ISM", fileBytes(DataPath + "2016aapc.ISM")},
                                                      {"2016AA--.isx", "riga\r\n"},
                                                      {"2016AABK.DAT", "01/01/2016\r\n"}};
  // The rest of the year's set, and the companies file that lists it.
  QStringList bases{"dataz"};
  for (const std::string_view prefix : filesEveryYearHolds())
    if (prefix != "pc") bases << "2016aa" + QString::fromLatin1(prefix.data(), qsizetype(prefix.size()));
  for (const QString& base : bases)
    for (const char* extension : {".ISD", ".ISM"}) entries.emplace_back(base + extension, fileBytes(DataPath + base + extension));
  makeZip(zip, entries);
  QTemporaryDir fresh;
  const QString freshPath = fresh.path() + u'/';
  const RestoreOutcome outcome = restoreBackupArchive(zip, freshPath, true);
  ASSERT_EQ(outcome.result, RestoreDone) << outcome.entry.toStdString();
  EXPECT_EQ(dumpDataFile(freshPath + "2016aapc"), dump("2016", "AA", "pc"));
  EXPECT_EQ(fileBytes(freshPath + "2016AABK.DAT"), "01/01/2016\r\n");
}

// Whatever is thrown while an archive is read and checked (here from the progress shown) ends
// the restore as a refusal does: the program goes on, the data folder as it was, no work folder
// left behind.
TEST_F(RestoreTest, AnErrorThrownWhileTheArchiveIsReadChangesNothing) {
  const QString zip = backUp("Azienda modello", true);
  const auto before = snapshot();
  const RestoreOutcome outcome =
      restoreBackupArchive(zip, DataPath, true, [](int) { throw std::runtime_error("lettura interrotta"); });
  EXPECT_EQ(outcome.result, RestoreInterrupted);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(RestoreTest, NotAnArchiveAndNoConfirmationChangeNothing) {
  writeFile("nonzip.zip", "questo non è uno zip");
  const auto before = snapshot();
  EXPECT_EQ(restoreBackupArchive(DataPath + "nonzip.zip", DataPath, true).result, RestoreCannotOpen);
  EXPECT_EQ(snapshot(), before);

  QPointer<Form> w = openWindow("");
  click(*w, "command2");
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(messages.prompts().isEmpty());
  EXPECT_EQ(focusedControl(*w), "text1");
  // An archive that is refused is told so before the question, which is never asked.
  w->setText("text1", DataPath + "nonzip.zip");
  click(*w, "command2");
  EXPECT_EQ(messages.prompts(), QStringList{"Il ripristino non è stato effettuato\nIl file \"" + DataPath +
                                            "nonzip.zip\" non è un archivio zip, quindi non è un backup del programma. "
                                            "Scegliere il file di un backup e ripetere il ripristino."});
  EXPECT_EQ(snapshot(), before);

  const QString zip = backUp("Azienda modello", true);
  const auto beforeAnswer = snapshot();
  messages.clear();
  w = openWindow(zip);
  click(*w, "command2");  // the question's preset answer is "NO"
  EXPECT_EQ(messages.prompts(),
            QStringList{"Gli archivi saranno sostituiti con quelli di backup. Confermare l'operazione?"});
  EXPECT_FALSE(isClosed(w));
  EXPECT_EQ(snapshot(), beforeAnswer);
}

// No packing tells a data file from a bomb (a page of one long uniform text packs as tight as the
// free pages of zeros an earlier version's backup carried): a data file is judged by its header,
// with sums or without, and its pages as they arrive. The other files pack at most a hundredfold
// from 1 MiB on.
TEST(BackupEntryLimits, DataFilesAreJudgedByTheirHeaderAndOtherFilesByTheirPacking) {
  constexpr quint32 Pages = 1000;
  constexpr quint64 Size = quint64(Pages) * 4096;
  for (const int reserve : {0, int(isam::detail::reserveOf(isam::detail::SumKind::Place))}) {
    SCOPED_TRACE(reserve);
    QByteArray header(100, '\0');
    header.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    header[16] = 0x10;
    header[18] = header[19] = 1;
    header[20] = char(reserve);
    for (int i = 0; i < 4; ++i) header[28 + i] = char(Pages >> (24 - 8 * i));
    for (const quint64 packed : {Size / 10, Size / 203, Size / 1000})
      EXPECT_EQ(packingOf("2016aapc.ISD", Size, packed, header), Packing::Plausible) << packed;
    EXPECT_EQ(packingOf("2016aapc.ISD", Size + 4096, Size / 10, header), Packing::NotADataFile);
    QByteArray allFree = header;
    for (int i = 0; i < 4; ++i) allFree[36 + i] = char(Pages >> (24 - 8 * i));
    EXPECT_EQ(packingOf("2016aapc.ISD", Size, Size / 10, allFree), Packing::NotADataFile);
  }
  // A data file as large as the engine grows one is taken, past SQLite's lock byte at 1 GiB too.
  for (const quint64 size : {(quint64(1) << 30) + 4096 * 7, quint64(isam::kLargestDataFile)})
    EXPECT_TRUE(canBeDataFile("2016aapc.ISD", size)) << size;
  EXPECT_FALSE(canBeDataFile("2016aapc.ISD", isam::kLargestDataFile + 4096));
  constexpr quint64 Log = quint64(4) << 20;
  EXPECT_EQ(packingOf("2016AA--.ISX", Log, Log / 100, {}), Packing::Plausible);
  EXPECT_EQ(packingOf("2016AA--.ISX", Log, Log / 101, {}), Packing::Bomb);
  EXPECT_EQ(packingOf("2016AA--.ISX", quint64(1) << 20, 1, {}), Packing::Plausible);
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
           {"civa.ISD\n", None, "", "", ""},      // the whole name, not up to a final line feed
           {"2016AABK.DAT\n", None, "", "", ""},
           {"www", None, "", "", ""},
           {"..", None, "", "", ""},
           {"2016AA\u212Ara.ISD", None, "", "", ""},  // the Kelvin sign, which folds to "k"
           {"2016AAB\u212A.DAT", None, "", "", ""},
           {"1990aapc.ISD", KeyedFile, "1990", "aa", "pc"},  // the first and last working years
           {"2050AA--.isx", TextFile, "2050", "AA", "--.isx"},
           {"1989aapc.ISD", None, "", "", ""},  // years the program never lists
           {"2051AABK.DAT", None, "", "", ""},
           {"0000aapc.ISD", None, "", "", ""},
           {"9999AA--.isx", None, "", "", ""},
       }) {
    const ProgramFileName parsed = parseProgramFileName(QString::fromUtf8(c.name));
    EXPECT_EQ(parsed.kind, c.kind) << c.name;
    EXPECT_EQ(parsed.year, QLatin1String(c.year)) << c.name;
    EXPECT_EQ(parsed.company, QLatin1String(c.company)) << c.name;
    EXPECT_EQ(parsed.prefix, QLatin1String(c.prefix)) << c.name;
  }
  EXPECT_EQ(programDiskName("2016AAPC.isd"), "2016aapc.ISD");
  EXPECT_EQ(programDiskName("2016AABK.DAT"), "2016AABK.DAT");
  EXPECT_EQ(programDiskName("2016aabk.dat"), "2016AABK.DAT");
  EXPECT_EQ(programDiskName("2016aa--.ISX"), "2016AA--.isx");
  EXPECT_EQ(programDiskName("--.ISX"), "--.isx");
  for (const auto& [name, year] : std::vector<std::pair<QString, QString>>{
           {"0000aapc.ISD", "0000"}, {"9999AABK.DAT", "9999"}, {"2051aaKra.ISM", "2051"}, {"2050aapc.ISD", ""}, {"civa.ISD", ""}})
    EXPECT_EQ(yearNotWorked(name), year) << name.toStdString();
}

} // namespace
} // namespace zenfo::test
