// A backup is one moment of the books: taken while another workstation registers documents over
// several files, every archive restores into a set whose counters, journal and due dates agree;
// and a set that does not agree is refused by the restore before anything is replaced.
#include "backup_fixture.h"

#include "archives/backup_job.h"
#include "archives/backup_set_agreement.h"
#include "archives/restore_job.h"
#include "common/counters.h"
#include "common/records/due_date_record.h"
#include "common/records/journal_records.h"
#include "common/work_session.h"
#include "support/data_seeding.h"
#include "support/other_process.h"

#include <chrono>
#include <set>

namespace zenfo::test {
namespace {

const QString Supplier = QStringLiteral("00061");

class BackupMoment : public BackupTest {
 protected:
  static DataFileRef fileIn(const QString& dataPath, std::string_view prefix) {
    return {dataFileNameFor(dataPath, "2016", "AA", prefix), prefix};
  }
  // One purchase document as a registration writes it, in one unit: the journal line, its typed
  // line, its due date and the four counters. The numbers follow the counters as they stand.
  static bool registerDocument(const Table<CounterRecord>& counters, const Table<PurchaseJournalRecord>& journal,
                               const Table<DueDateRecord>& dues, const Table<EntryLineRecord>& typed) {
    WorkSession session;
    if (!session.begin(counters, journal, dues, typed)) return false;
    auto next = [&](const char* name) -> int32_t {
      const Read<CounterRecord> read = counters.find(name);
      CounterRecord counter = read ? read.record() : CounterRecord{};
      ++counter.CounterValue;
      return counters.put(name, counter, isam::InsertOrReplace) == isam::Ok ? counter.CounterValue : -1;
    };
    const int32_t line = next("iv"), protocol = next("prot1"), due = next("scafornrd"), typedLine = next("dati");
    if (std::min({line, protocol, due, typedLine}) < 0) return false;
    const QString document = QStringLiteral("D%1").arg(protocol);
    PurchaseJournalRecord invoice;
    invoice.ProtocolNumber = QString::number(protocol).rightJustified(5, u'0');
    invoice.DocumentNumber = document;
    invoice.DocumentDate = "10/05/2016";
    invoice.RegistrationDate = "10/05/2016";
    invoice.PartyKey = Supplier;
    invoice.TaxableAmount = 280;
    invoice.RegistrationNumber = QString::number(line).rightJustified(8, u'0');
    DueDateRecord dueDate;
    dueDate.InvoiceNumber = document;
    dueDate.InvoiceDate = "20160510";
    dueDate.PartyKey = Supplier;
    dueDate.DueAmount = 341.60;
    dueDate.DueDate = "20160630";
    dueDate.PartyDueKey = Supplier + dueDate.DueDate;
    EntryLineRecord typedRecord;
    typedRecord.RegistrationNumber = invoice.RegistrationNumber;
    typedRecord.AccountNameText = document;
    return journal.put(counterKey("iv", line), invoice, isam::InsertOnly) == isam::Ok &&
           dues.put(counterKey("scafornrd", due), dueDate, isam::InsertOnly) == isam::Ok &&
           typed.put(counterKey("dati", typedLine), typedRecord, isam::InsertOnly) == isam::Ok &&
           session.commit() == isam::Ok;
  }
  // The restored books agree: each counter at or above its highest key, and every document of
  // the writer whole (its journal line, typed line and due date all there, or none of them).
  static void expectAgreeingBooks(const QString& dataPath) {
    const auto counters = readRecords<CounterRecord>(fileIn(dataPath, "pr"));
    std::map<std::string, int32_t> value;
    for (const auto& [key, counter] : counters) value[QString::fromStdString(key).trimmed().toStdString()] = counter.CounterValue;
    std::set<QString> journalDocuments, dueDocuments, typedDocuments;
    int32_t highestLine = 0, highestProtocol = 0;
    for (const auto& [key, line] : readRecords<PurchaseJournalRecord>(fileIn(dataPath, "ia"))) {
      highestLine = std::max(highestLine, QString::fromStdString(key).trimmed().toInt());
      highestProtocol = std::max(highestProtocol, line.ProtocolNumber.toInt());
      if (line.DocumentNumber.startsWith('D')) journalDocuments.insert(line.DocumentNumber);
    }
    int32_t highestDue = 0;
    for (const auto& [key, due] : readRecords<DueDateRecord>(fileIn(dataPath, "sf"))) {
      highestDue = std::max(highestDue, QString::fromStdString(key).toInt());
      if (due.InvoiceNumber.startsWith('D')) dueDocuments.insert(due.InvoiceNumber);
    }
    int32_t highestTyped = 0;
    for (const auto& [key, typed] : readRecords<EntryLineRecord>(fileIn(dataPath, "tt"))) {
      highestTyped = std::max(highestTyped, QString::fromStdString(key).trimmed().toInt());
      if (typed.AccountNameText.startsWith('D')) typedDocuments.insert(typed.AccountNameText);
    }
    EXPECT_GE(value["iv"], highestLine);
    EXPECT_GE(value["prot1"], highestProtocol);
    EXPECT_GE(value["scafornrd"], highestDue);
    EXPECT_GE(value["dati"], highestTyped);
    EXPECT_EQ(dueDocuments, journalDocuments);
    EXPECT_EQ(typedDocuments, journalDocuments);
  }
  // The supplier's due date 1 of a document `number` of `date` ("yyyymmdd"), "scafornrd" at 1.
  static void putSupplierDue(const QString& number, const QString& date) {
    DueDateRecord due;
    due.InvoiceNumber = number;
    due.InvoiceDate = date;
    due.PartyKey = Supplier;
    due.DueAmount = 341.60;
    putRecord(yearFile("2016", "AA", "sf"), counterKey("scafornrd", 1), due);
    setCounter("2016", "AA", "scafornrd", 1);
  }
  QString backUp(const QString& name) {
    EXPECT_TRUE(runBackup({"Azienda modello", "2016", name, archiveFolder(), false}).done());
    return archiveFolder() + name + ".zip";
  }
  // Restores `zip` through the window, answering yes, and expects it refused as not one moment for
  // `why`, with every file left as it was.
  void expectRefusedAsNotOneMoment(const QString& zip, const QString& why) {
    const auto before = snapshot();
    messages.clear();
    messages.answerNext(AnswerYes);
    EXPECT_TRUE(runRestore(zip, true).closeWindow);
    EXPECT_EQ(messages.prompts().value(1),
              "Il ripristino non è stato effettuato\nI file del backup non sono una copia di un solo momento "
              "degli archivi: " + why + " Nessun archivio è stato modificato.");
    EXPECT_EQ(snapshot(), before);
  }
};

TEST_F(BackupMoment, ArchivesTakenWhileAnotherWorkstationRegistersRestoreIntoAgreeingBooks) {
  // The other workstation registers from before the first backup until after the last one.
  constexpr int Backups = 4;
  Turn started, stop;
  const pid_t writer = runElsewhere([&] {
    int32_t handles[4] = {};
    const char* prefixes[4] = {"pr", "ia", "sf", "tt"};
    for (int i = 0; i < 4; ++i)
      if (datafiles::open(fileName("2016", "AA", prefixes[i]), handles[i]) != isam::Ok) return 90;
    const Table<CounterRecord> counters("pr", handles[0]);
    const Table<PurchaseJournalRecord> journal("ia", handles[1]);
    const Table<DueDateRecord> dues("sf", handles[2]);
    const Table<EntryLineRecord> typed("tt", handles[3]);
    if (!registerDocument(counters, journal, dues, typed) || !started.give()) return 91;
    while (!stop.taken())
      if (!registerDocument(counters, journal, dues, typed)) return 92;
    return 0;
  });
  ASSERT_TRUE(started.take());
  QStringList archives;
  std::chrono::steady_clock::duration besideWriter{};
  while (archives.size() < Backups) {
    const auto start = std::chrono::steady_clock::now();
    archives << backUp(QStringLiteral("copia%1").arg(archives.size()));
    besideWriter += std::chrono::steady_clock::now() - start;
  }
  ASSERT_TRUE(stop.give());
  EXPECT_EQ(exitCodeOf(writer), 0);

  const auto start = std::chrono::steady_clock::now();
  archives << backUp(QStringLiteral("quieto"));
  const auto idle = std::chrono::steady_clock::now() - start;
  // How much longer a backup takes beside a writer than alone: for the benchmark's eyes.
  RecordProperty("backup_time_beside_writer_over_idle",
                 std::to_string(double(besideWriter.count()) / double(archives.size() - 1) / double(std::max<int64_t>(1, idle.count()))));

  for (const QString& zip : archives) {
    SCOPED_TRACE(zip.toStdString());
    QTemporaryDir fresh;
    const QString freshPath = fresh.path() + u'/';
    const RestoreOutcome outcome = restoreBackupArchive(zip, freshPath, true);
    ASSERT_EQ(outcome.result, RestoreDone) << outcome.entry.toStdString() << ' ' << outcome.detail.toStdString();
    expectAgreeingBooks(freshPath);
  }
  EXPECT_FALSE(messages.prompts().contains("Il backup non è stato effettuato"));
}

TEST_F(BackupMoment, ASetThatDoesNotAgreeIsRefusedBeforeAnythingIsReplaced) {
  const std::string lineKey = counterKey("iv", 900);
  struct Case {
    const char* what;
    std::function<void()> craft;
    QString entry;  // the file named; empty when the set agrees
    QString detail;
  } cases[] = {
      // As "Progressivi contabili" or freeing a protocol leave it: prot1 is no check's.
      {"a protocol beyond prot1",
       [&] {
         PurchaseJournalRecord line;
         line.ProtocolNumber = "00018";
         line.PartyKey = Supplier;
         line.DocumentNumber = "A/18";
         line.DocumentDate = "10/05/2016";
         putRecord(yearFile("2016", "AA", "ia"), lineKey, line);
         setCounter("2016", "AA", "iv", 900);
         setCounter("2016", "AA", "prot1", 17);
       },
       "", ""},
      // Typed by hand: a due date stands for a document the journals need not hold.
      {"a due date of the year without its invoice", [&] { putSupplierDue("A/19", "20160510"); }, "", ""},
      {"a journal line beyond iv",
       [&] {
         PurchaseJournalRecord line;
         putRecord(yearFile("2016", "AA", "ia"), lineKey, line);
         setCounter("2016", "AA", "iv", 899);
       },
       "2016aapr.ISD", "il progressivo iv dell'anno 2016 vale 899, ma nell'archivio \"ia\" c'è già la registrazione numero 900"},
      // Carried over from 2015: its invoice is in that year's books.
      {"a due date of an earlier year", [&] { putSupplierDue("A/7", "20151210"); },
       "", ""},
  };
  const std::map<std::string, std::optional<int32_t>> installed{{"iv", counter("2016", "AA", "iv")},
                                                                 {"prot1", counter("2016", "AA", "prot1")},
                                                                 {"scafornrd", counter("2016", "AA", "scafornrd")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.craft();
    const QString zip = backUp("copia");
    QTemporaryDir fresh;
    const QString freshPath = fresh.path() + u'/';
    const RestoreOutcome outcome = restoreBackupArchive(zip, freshPath, true);
    if (c.entry.isEmpty()) {
      EXPECT_EQ(outcome.result, RestoreDone) << outcome.detail.toStdString();
    } else {
      EXPECT_EQ(outcome.result, RestoreNotOneMoment);
      EXPECT_EQ(outcome.entry, c.entry);
      EXPECT_EQ(outcome.detail, c.detail);
      EXPECT_EQ(QDir(freshPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    }
    // Back to the books as installed for the next case.
    for (const auto& [prefix, key] : {std::pair{"ia", lineKey}, std::pair{"sf", counterKey("scafornrd", 1)}}) {
      int32_t handle = 0;
      ASSERT_EQ(datafiles::open(fileName("2016", "AA", prefix), handle), isam::Ok);
      const isam::Status removed = VmxDelete(handle, key);
      EXPECT_TRUE(removed == isam::Ok || removed == isam::NotFound);
      EXPECT_EQ(datafiles::close(handle), 0);
    }
    for (const auto& [name, value] : installed) setCounter("2016", "AA", name, value.value_or(0));
  }
}

// The window's restore over the files in use: the operator is told why, in Italian, and the
// books stay as they were.
TEST_F(BackupMoment, TheRestoreSaysWhyASetThatDoesNotAgreeWasRefused) {
  PurchaseJournalRecord line;
  line.ProtocolNumber = "00042";
  putRecord(yearFile("2016", "AA", "ia"), counterKey("iv", 900), line);
  setCounter("2016", "AA", "iv", 899);
  const QString zip = backUp("copia");
  setCounter("2016", "AA", "iv", 900);
  expectRefusedAsNotOneMoment(zip, "il progressivo iv dell'anno 2016 vale 899, ma nell'archivio \"ia\" c'è già la "
                                   "registrazione numero 900.");
}

// An archive of part of a year is checked with the files of the year it leaves in place: journals
// of a later moment over counters of an earlier one, or counters of an earlier moment under
// journals of a later one, would hand out numbers the books hold. Refused before anything is
// replaced, and the operator is told which file, kept or restored, disagrees with which.
TEST_F(BackupMoment, APartOfAYearIsCheckedWithTheFilesItLeavesInPlace) {
  const auto bytesOf = [&](std::string_view prefix) {
    std::vector<std::pair<QString, QByteArray>> entries;
    const QString base = QFileInfo(fileName("2016", "AA", prefix)).fileName().toLower();
    for (const char* extension : {".ISD", ".ISF", ".ISM"}) entries.push_back({base + extension, fileBytes(DataPath + base + extension)});
    return entries;
  };
  const std::string lineKey = counterKey("iv", 900);
  setCounter("2016", "AA", "iv", 10);
  const auto earlierCounters = bytesOf("pr");
  PurchaseJournalRecord line;
  line.ProtocolNumber = "00042";
  putRecord(yearFile("2016", "AA", "ia"), lineKey, line);
  setCounter("2016", "AA", "iv", 900);
  const auto laterJournal = bytesOf("ia");
  struct Case {
    const char* what;
    std::vector<std::pair<QString, QByteArray>> entries;
    std::function<void()> folder; // the folder the archive is restored over
    QString entry;
    QString detail;
  } cases[] = {
      {"the journal over an earlier folder", laterJournal,
       [&] {
         int32_t handle = 0;
         ASSERT_EQ(datafiles::open(fileName("2016", "AA", "ia"), handle), isam::Ok);
         EXPECT_EQ(VmxDelete(handle, lineKey), isam::Ok);
         EXPECT_EQ(datafiles::close(handle), 0);
         setCounter("2016", "AA", "iv", 10);
       },
       "2016aaia.ISD",
       "il progressivo iv dell'anno 2016, che resta nella cartella dei dati, vale 10, ma nell'archivio \"ia\" c'è "
       "già la registrazione numero 900"},
      {"the counters under a later folder", earlierCounters,
       [&] {
         putRecord(yearFile("2016", "AA", "ia"), lineKey, line);
         setCounter("2016", "AA", "iv", 900);
       },
       "2016aapr.ISD",
       "il progressivo iv dell'anno 2016 vale 10, ma nell'archivio \"ia\" che resta nella cartella dei dati c'è già "
       "la registrazione numero 900"},
  };
  const QString zip = archiveFolder() + "parte.zip";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeZip(zip, c.entries);
    c.folder();
    const auto before = snapshot();
    const RestoreOutcome outcome = restoreBackupArchive(zip, DataPath, true);
    EXPECT_EQ(outcome.result, RestoreNotOneMoment);
    EXPECT_EQ(outcome.entry, c.entry);
    EXPECT_EQ(outcome.detail, c.detail);
    EXPECT_EQ(snapshot(), before);
    // The whole year of the same moment comes back over it.
    const QString whole = backUp("intero");
    EXPECT_EQ(restoreBackupArchive(whole, DataPath, true).result, RestoreDone);
  }
  // The window says it in Italian.
  makeZip(zip, earlierCounters);
  expectRefusedAsNotOneMoment(zip, "il progressivo iv dell'anno 2016 vale 10, ma nell'archivio \"ia\" che resta nella "
                                   "cartella dei dati c'è già la registrazione numero 900.");
}

// A set holding a file that cannot be opened agrees with nothing: what it holds is not known.
TEST(SetAgreement, AFileThatCannotBeOpenedIsADisagreement) {
  QTemporaryDir folder;
  const QString path = folder.path() + u'/';
  QFile isd(path + "2016aaia.ISD");
  ASSERT_TRUE(isd.open(QIODevice::WriteOnly));
  isd.write(QByteArray(4096, 'x'));
  isd.close();
  const std::optional<SetDisagreement> found =
      firstSetDisagreement({"2016aaia.ISD", "2016aaia.ISM", "2016aaia.ISF"}, path, path);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->entry, "2016aaia.ISD");
  EXPECT_TRUE(found->reason.startsWith("l'archivio \"ia\" non può essere letto per intero (stato ")) << found->reason.toStdString();
}

} // namespace
} // namespace zenfo::test
