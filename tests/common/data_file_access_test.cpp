// Opening and closing the data files, and the files created the first time they are opened.
#include "common/data_file_access.h"

#include "common/archive_errors.h"
#include "company_year_fixture.h"
#include "support/scoped_handler.h"

#include <algorithm>

namespace zenfo::test {
namespace {

class DataFileAccess : public CompanyYearTest {
protected:
  static std::string cashAccount() {
    BankAccountRecord cash;
    cash.BankAccountName = "Cassa contante";
    std::string line = "99999";
    for (const auto& v : cash.toRecord()) line += "|" + isam::scalarText(v);
    return line;
  }
  static void kill(std::string_view prefix) { removeFile(prefix); }
};

TEST_F(DataFileAccess, FirstBankOpenCreatesTheCashAccountAndTheCounterThenNothingMore) {
  kill("cc");
  kill("cx");
  removeCounter("mcc");

  OpenBankAccountFile();
  EXPECT_EQ(IsamStatus, 0);
  EXPECT_TRUE(workingContext().isOpen<BankAccountRecord>());
  CloseBankAccountFile();
  EXPECT_FALSE(workingContext().isOpen<BankAccountRecord>());
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(messages.beeps(), 0);
  EXPECT_EQ(dump("cc"), std::vector<std::string>{cashAccount()});
  EXPECT_TRUE(exists("cx"));
  EXPECT_TRUE(dump("cx").empty());
  ASSERT_TRUE(counter("mcc"));
  EXPECT_EQ(counter("mcc")->CounterValue, 0);

  // Later opens find both files and change nothing, even a counter that moved on.
  setCounter("mcc", 5);
  const QStringList files = diskFiles();
  OpenBankMovementFile();
  CloseBankMovementFile();
  OpenBankAccountFile();
  CloseBankAccountFile();
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(messages.beeps(), 0);
  EXPECT_EQ(diskFiles(), files);
  EXPECT_EQ(counter("mcc")->CounterValue, 5);
  EXPECT_EQ(dump("cc").size(), 1u);
}

TEST_F(DataFileAccess, OneFileOfAPairMissingLeavesTheOtherAndItsCountersAlone) {
  BankAccountRecord bank;
  bank.BankAccountName = "Banca Uno";
  put("cc", "00050", bank.toRecord());
  BankMovementRecord movement;
  movement.AccountKey = "00050";
  movement.Debit = 10;
  put("cx", "00000017", movement.toRecord());
  AssetRecord asset;
  asset.AssetDescription = "Furgone";
  put("ba", "00009", asset.toRecord());
  setCounter("mcc", 17);
  setCounter("mra", 3);
  setCounter("ba", 9);

  const struct {
    const char* missing;
    const char* kept;
    void (*ensure)();
  } cases[] = {{"cc", "cx", EnsureBankFiles}, {"cx", "cc", EnsureBankFiles}, {"ra", "ba", EnsureAssetFiles}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    const std::vector<std::string> kept = dump(c.kept);
    ASSERT_FALSE(kept.empty());
    kill(c.missing);
    c.ensure();
    EXPECT_TRUE(exists(c.missing));
    EXPECT_EQ(dump(c.kept), kept);
  }
  EXPECT_EQ(dump("cc"), std::vector<std::string>{cashAccount()}); // the new "cc" has its cash account
  EXPECT_EQ(counter("mcc")->CounterValue, 17);
  EXPECT_EQ(counter("mra")->CounterValue, 3);
  EXPECT_EQ(counter("ba")->CounterValue, 9);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DataFileAccess, AssetFilesAreCreatedWithTheirCountersWhenAbsent) {
  kill("ba");
  kill("ra");
  removeCounter("mra");
  removeCounter("ba");
  OpenWithholdingFile();
  EXPECT_EQ(IsamStatus, 0);
  EXPECT_TRUE(workingContext().isOpen<WithholdingRecord>());
  EXPECT_TRUE(QFile::exists(DataPath + "abba.ISD")); // the company's, whatever the year
  EXPECT_TRUE(exists("ra"));
  EXPECT_EQ(counter("mra")->CounterValue, 0);
  EXPECT_EQ(counter("ba")->CounterValue, 0);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DataFileAccess, ADamagedFileIsNeverCreatedAgain) {
  // "cc" without its map: present but not openable.
  ASSERT_TRUE(QFile::remove(DataPath + "2016abcc.ISM"));
  OpenBankAccountFile();
  EXPECT_EQ(IsamStatus, isam::DamagedMap);
  EXPECT_FALSE(workingContext().isOpen<BankAccountRecord>());
  EXPECT_TRUE(QFile::exists(DataPath + "2016abcc.ISD"));
  // Only the open is reported.
  EXPECT_EQ(messages.shown(),
            std::vector<ShownMessage>{errorBox(" 4", "apertura file", "conti correnti", " 1318")});
  // Closing what did not open does nothing more.
  messages.clear();
  CloseBankAccountFile();
  EXPECT_EQ(messages.beeps(), 0);
  EXPECT_EQ(logEntries().size(), 1);
}

TEST_F(DataFileAccess, BudgetAndPartyDefaultsAreCreatedOnFirstOpen) {
  const struct {
    ContextFileId file;
    void (*open)();
    void (*close)();
    bool (*isOpen)();
    QString disk;
  } cases[] = {{ContextFileId::Budget, OpenBudgetFile, CloseBudgetFile,
                [] { return workingContext().isOpen<BudgetRecord>(); }, "2016abbp.ISD"},
               {ContextFileId::PartyDefaults, OpenPartyDefaultFile, ClosePartyDefaultFile,
                [] { return workingContext().isOpen<PartyDefaultRecord>(); }, "abnx.ISD"}};
  for (const auto& c : cases) {
    const std::string_view prefix = workingContext().file(c.file).prefix;
    SCOPED_TRACE(prefix);
    ASSERT_FALSE(exists(prefix));
    c.open();
    EXPECT_EQ(IsamStatus, 0);
    EXPECT_TRUE(c.isOpen());
    c.close();
    EXPECT_TRUE(QFile::exists(DataPath + c.disk));
    const QStringList files = diskFiles();
    c.open();
    c.close();
    EXPECT_EQ(diskFiles(), files);
  }
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(messages.beeps(), 0);
}

TEST_F(DataFileAccess, WithholdingCuFileIsOneFileWhateverItsCase) {
  // The new-company set made it as "kra"; the open names it "Kra".
  const QStringList files = diskFiles();
  OpenWithholdingCuFile();
  EXPECT_EQ(IsamStatus, 0);
  CloseWithholdingCuFile();
  EXPECT_EQ(diskFiles(), files);

  kill("Kra");
  OpenWithholdingCuFile();
  EXPECT_EQ(IsamStatus, 0);
  EXPECT_TRUE(workingContext().isOpen<WithholdingCuRecord>());
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DataFileAccess, AFullDiskShowsOneBoxNamedAsTheSystemNamesIt) {
  isam::setDiskFullFault(true);
  OpenBudgetFile();
  const std::vector<ShownMessage> budget{errorBox(" 11", "creazione archivi", "bilancio prev.", " 21340")};
  EXPECT_EQ(messages.shown(), budget);
  EXPECT_FALSE(workingContext().isOpen<BudgetRecord>());

  // "Kra" reports only the open that follows the failed creation.
  kill("Kra");
  messages.clear();
  OpenWithholdingCuFile();
  const std::vector<ShownMessage> withholding{errorBox(" 13", "apertura file", "ritenute acconto", " 29")};
  EXPECT_EQ(messages.shown(), withholding);
  isam::setDiskFullFault(false);
  EXPECT_EQ(logEntries(),
            (QStringList{"Errore:  11 Operazione: creazione archivi Archivio: bilancio prev. Posizione:  21340",
                         "Errore:  13 Operazione: apertura file Archivio: ritenute acconto Posizione:  29"}));
}

TEST_F(DataFileAccess, AFailedCloseIsBeepedAndLoggedWithoutABox) {
  OpenSalesJournalFile();
  ASSERT_EQ(IsamStatus, 0);
  EXPECT_EQ(VmxClose(workingContext().handleOf<SalesJournalRecord>()), 0); // closed behind the procedure's back: its close now fails
  CloseSalesJournalFile();
  EXPECT_EQ(IsamStatus, isam::BadHandle);
  EXPECT_FALSE(workingContext().isOpen<SalesJournalRecord>());
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(logEntries(), QStringList{"Errore:  5 Operazione: chiusura file Archivio: iva vendite Posizione:  44"});
}

TEST_F(DataFileAccess, PlainOpensUseTheirFileArchiveAndPosition) {
  const struct {
    ContextFileId file;
    void (*open)();
    QString archive;
    QString position;
  } cases[] = {{ContextFileId::Parameters, OpenParamFile, "parametri", " 1310"},
               {ContextFileId::PaymentTerms, OpenPaymentTermsFile, "codici pag.", " 21"},
               {ContextFileId::NotesParameters, OpenNotesParamFile, "", " 1310"},
               {ContextFileId::PurchaseJournal, OpenPurchaseJournalFile, "iva acquisti", " 23"},
               {ContextFileId::ReceiptsJournal, OpenReceiptsJournalFile, "iva corrisp.", " 24"},
               {ContextFileId::SalesJournal, OpenSalesJournalFile, "iva vendite", " 25"},
               {ContextFileId::CustomerDues, OpenCustomerDueFile, "scad. clienti rd", " 32"},
               {ContextFileId::SupplierDues, OpenSupplierDueFile, "scad. fornitori", " 33"},
               {ContextFileId::VatBalances, OpenVatBalanceFile, "saldi iva", " 34"},
               {ContextFileId::EntryLines, OpenEntryLineFile, "tt", " 36"}};
  for (const auto& c : cases) {
    const std::string_view prefix = workingContext().file(c.file).prefix;
    SCOPED_TRACE(prefix);
    // A missing file: the global ones are not part of the company's set, the others are removed.
    if (exists(prefix)) kill(prefix);
    messages.clear();
    c.open();
    EXPECT_EQ(IsamStatus, isam::FileMissing);
    EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{errorBox(" 13", "apertura file", c.archive, c.position)});
  }
}

// A test's open fault fails the opens of its one file of the company-year in use, whatever the
// letter case of its name, and nothing else: another file, the same file of another year and the
// reads of a file open already go on as ever.
TEST_F(DataFileAccess, AnOpenFaultFailsTheOpensOfItsFileAlone) {
  int32_t open = 0;
  ASSERT_EQ(datafiles::open(dataFileName("pc"), open), isam::Ok);
  for (const int16_t status : {int16_t(isam::Busy), int16_t(isam::Corrupt)}) {
    SCOPED_TRACE(status);
    const ScopedHandler fault{records::setReadFault, records::ReadFault{.status = status, .file = "pc", .opens = true}};
    int32_t handle = 7;
    EXPECT_EQ(datafiles::open(dataFileName("pc"), handle), status);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(datafiles::open(dataFileName("PC"), handle), status);
    EXPECT_FALSE(datafiles::opens(dataFileName("pc")));
    EXPECT_EQ(datafiles::open(dataFileName("ia"), handle), isam::Ok);
    EXPECT_EQ(datafiles::close(handle), isam::Ok);
    EXPECT_EQ(datafiles::open(dataFileNameFor(DataPath, "2015", CompanyCode, "pc"), handle), isam::FileMissing);
    const Table<AccountRecord> chart("pc", open);
    EXPECT_EQ(chart.find("00001").status(), isam::NotFound);
    EXPECT_EQ(chart.scan(Table<AccountRecord>::primary, std::nullopt, std::nullopt, Direction::Forward,
                         [](const Read<AccountRecord>&) { return true; }),
              isam::Ok);
  }
  EXPECT_EQ(datafiles::close(open), isam::Ok);
}

// A shared file that does not open at its first use is reported as its open procedure reports
// it, with what to do, and every call on its table then ends with the open's status, not as on a
// handle that is no file's (5). The fault is on that one file of the company-year in use.
TEST_F(DataFileAccess, AFileThatDoesNotOpenAtFirstUseIsReportedAndItsTableFailsWithTheOpensStatus) {
  WorkingContext& context = workingContext();
  EXPECT_EQ(context.closeQuietly<AccountRecord>(), 0);
  for (const int16_t status : {int16_t(isam::Busy), int16_t(isam::Corrupt)}) {
    SCOPED_TRACE(status);
    messages.clear();
    {
      const ScopedHandler fault{records::setReadFault, records::ReadFault{.status = status, .file = "pc", .opens = true}};
      const Table<AccountRecord> chart = context.table<AccountRecord>();
      EXPECT_FALSE(context.isOpen<AccountRecord>());
      EXPECT_EQ(chart.find("00001").status(), status);
      EXPECT_EQ(chart.scan(Table<AccountRecord>::primary, std::nullopt, std::nullopt, Direction::Forward,
                           [](const Read<AccountRecord>&) { return true; }),
                status);
      EXPECT_EQ(context.tableAsOpen<AccountRecord>().find("00001").status(), status);
      EXPECT_EQ(chart.put("00001", AccountRecord{}, isam::InsertOnly), status);
      ASSERT_EQ(messages.shown().size(), 1u);
      EXPECT_EQ(messages.shown()[0].prompt, archiveErrorText(status, OpOpen, 1, 1305));
      EXPECT_TRUE(messages.shown()[0].prompt.contains(archiveFailureReason(status)));
    }
    // Once the file opens, its table reads it.
    messages.clear();
    EXPECT_EQ(context.table<AccountRecord>().find("00001").status(), isam::NotFound);
    EXPECT_TRUE(context.isOpen<AccountRecord>());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(context.closeQuietly<AccountRecord>(), 0);
  }
}

} // namespace
} // namespace zenfo::test
