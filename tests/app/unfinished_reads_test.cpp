// Every report, print, list and file that reads a range of a data file, against a read that does
// not finish: another workstation kept the file busy (7) or it is damaged (20) after the first
// record was handed over, a file that does not open, a find that fails. None of them may give a
// total, a page, a list or a file of the part it read; each says which file could not be read
// and why.
#include "common/company_year_fixture.h"

#include "archives/archive_file_moves.h"
#include "assets/depreciation_summary.h"
#include "bank/account_balances.h"
#include "bank/movement_list.h"
#include "bank/movement_reports.h"
#include "common/account_totals.h"
#include "common/archive_errors.h"
#include "common/numbers.h"
#include "common/records/asset_record.h"
#include "common/records/bank_records.h"
#include "common/records/due_date_record.h"
#include "cu/cu_collect_run.h"
#include "cu/cu_edition.h"
#include "duedates/due_date_lines.h"
#include "duedates/due_date_print_run.h"
#include "duedates/reminder_letters.h"
#include "masterdata/chart_print.h"
#include "masterdata/party_list_print.h"
#include "reports/account_card.h"
#include "reports/budget.h"
#include "reports/label_texts.h"
#include "reports/ledger_summary.h"
#include "spesometro/journal_gathering.h"
#include "spesometro/sales_export.h"
#include "support/expected_text.h"
#include "support/journal_book.h"
#include "support/other_process.h"
#include "support/scoped_handler.h"
#include "support/gui_test.h"
#include "support/window_driver.h"
#include "journals/registration_review.h"
#include "vat/purchase_register.h"
#include "vat/receipts_register.h"
#include "vat/receipts_summary.h"
#include "vat/sales_register.h"
#include "vat/settlement_run.h"
#include "vat/vat_position.h"
#include "withholding/withholding_certificate.h"
#include "withholding/withholding_lists.h"
#include "withholding/withholding_summary.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace zenfo::test {
namespace {

struct Case {
  const char* what;
  std::function<bool()> output;  // whether it gave its total, pages, list or file
};

class UnfinishedReads : public CompanyYearTest {
 protected:
  void SetUp() override {
    // The program's event loop, whose turns are the operator's actions: a failure shown in one
    // action is not shown again until the next.
    ensureApplication();
    CompanyYearTest::SetUp();
    loadBook(testSourceFolder(__FILE__).filePath("books/unfinished_reads.book"));
    openInUse<AccountRecord>();
    // Two of everything the book cannot write: the customer's due dates, cash movements and
    // assets.
    for (const char* day : {"20160210", "20160310"}) {
      DueDateRecord due;
      due.InvoiceNumber = "00001";
      due.InvoiceDate = "20160110";
      due.PartyKey = "00060";
      due.DueAmount = 122;
      due.DueDate = day;
      due.PartyDueKey = due.PartyKey + due.DueDate;
      due.PaymentKind = "rd";
      putValues("sd", std::string("0000000") + (day[5] == '2' ? "1" : "2"), due.toRecord(DueBook::Customers));
    }
    for (const char* day : {"20160105", "20160106"}) {
      BankMovementRecord movement;
      movement.AccountKey = "99999";
      movement.MovementDate = day;
      movement.AccountDateKey = movement.AccountKey + movement.MovementDate;
      movement.MovementDescription = "Incasso";
      movement.Debit = 10;
      putRecord("cx", std::string("0000000") + day[7], movement);
    }
    for (const char* name : {"Furgone", "Tornio"}) {
      AssetRecord asset;
      asset.AssetDescription = name;
      asset.Year[0] = 2016;
      asset.TotalQuota[0] = 100;
      putRecord("ba", std::string(name) == "Furgone" ? "00001" : "00002", asset);
    }
    SeedRows codes;
    for (int row = 0; row < VatCodeRowCount; ++row) {
      VatCodeRecord code;
      if (row == 0) {
        code.VatCode = "22";
        code.VatRate = 22;
        code.VatDescription = "Iva 22%";
      }
      codes.emplace_back(vatCodeRowKey(row), code.toRecord());
    }
    createFileWithRecords("civa", codes);
    messages.clear();
  }

  // Each case gives its output when its reads finish, and under `fault` (each of its statuses:
  // another workstation kept the file busy, the file is damaged) gives none and says why.
  template <std::size_t N>
  void expectNothingOfPart(const Case (&cases)[N], records::ReadFault fault) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      // Read whole, each gives its output, so what the failed reads take away is theirs to give.
      EXPECT_TRUE(c.output());
      for (const int16_t status : {int16_t(isam::Busy), int16_t(isam::Corrupt)}) {
        SCOPED_TRACE(status);
        messages.clear();
        bool output = false;
        {
          fault.status = status;
          const ScopedHandler installed{records::setReadFault, fault};
          output = c.output();
        }
        EXPECT_FALSE(output);
        const QStringList prompts = messages.prompts();
        EXPECT_TRUE(std::any_of(prompts.begin(), prompts.end(), [&](const QString& prompt) {
          return prompt.contains(u"Operazione: lettura dati") && prompt.contains(archiveFailureReason(status));
        })) << prompts.join(u" | ").toStdString();
      }
    }
  }
};

TEST_F(UnfinishedReads, NoReportGivesATotalPageListOrFileOfPartOfAFileAndEachSaysWhy) {
  const Case cases[] = {
      {"ledger totals", [] { return composeGeneralSummary({"01/01/2016", "31/12/2016", "31/12/2016"}).has_value(); }},
      {"budget", [] { return composeBudget({RowKind::Groups, "31/12/2016", 1}).has_value(); }},
      {"account card",
       [] { return composeAccountCard({{"00081", "01/01/2016", "31/12/2016"}, "Vendite prova"}).has_value(); }},
      {"chart of accounts", [] { return composeChartOfAccounts(ChartPrintOrder::Alphabetical).has_value(); }},
      {"customer list", [] { return composePartyList(PartyKind::Customer, {0}).has_value(); }},
      {"due-date schedule",
       [] {
         return dueScheduleReport(DueBook::Customers, DueScheduleFilter::All, "01/01/2016", "31/12/2016").has_value();
       }},
      {"due-date statement",
       [] { return dueStatementReport(DueBook::Customers, "Bianchi Srl", "01/01/2016", "31/12/2016").has_value(); }},
      {"due dates to pay", [] { return !scheduleDueDates(ScheduleKind::CustomerRemittances, "20160101", 100).empty(); }},
      {"due dates to change", [] { return !dueDatesForChange(DueBook::Customers, "20160101", 100).empty(); }},
      {"party's open due dates",
       [] {
         Currency total;
         return !openDueDatesOfParty(DueBook::Customers, "00060", total).empty() || !total.isZero();
       }},
      {"reminder letters",
       [] {
         ReminderRun run;
         run.general = true;
         run.cutOffDate = "31/12/2016";
         int letters = 0;
         const ReminderRunResult result = runReminderLetters(run, [&](const ReportLines&) { ++letters; });
         return letters > 0 || result != ReminderRunResult::Unread;
       }},
      {"withholding summary",
       [] { return composeWithholdingSummary({{"00061", "Verdi Spa"}}, "31/12/2016", "ROSSI SRL").has_value(); }},
      {"withholding payees", [] { return summaryPayees(SumSupplierWithholdings("2016")).has_value(); }},
      {"withholding certificates", [] { return composeAllCertificates({{"00061", "Verdi Spa"}}, {}).has_value(); }},
      {"withholding view",
       [] {
         const ViewFill fill = ListOldWithholdings("20160101", "20161231");
         return !fill.rows.empty() || !fill.total.isZero();
       }},
      {"withholding cancellation list", [] { return !fillOldCancellationList("20160101").isEmpty(); }},
      {"account movements print",
       [] { return composeAccountMovements("99999", "Cassa contante", "01/01/2016", "31/12/2016").has_value(); }},
      {"cash book", [] { return composeCashBook("01/01/2016", "31/12/2016", true).has_value(); }},
      {"account movements view", [] { return !accountMovementRows("99999").empty(); }},
      {"cash book view", [] { return !ListMovementsInRange("20160101", "20161231").empty(); }},
      {"movements to cancel", [] { return !movementLinesFrom("20160101").isEmpty(); }},
      {"account balances", [] { return !accountBalanceLines().isEmpty(); }},
      {"receipts summary", [] { return summariseReceiptsJournal("20160101", "20161231").has_value(); }},
      {"purchase register",
       [] { return !runPurchaseRegister(PurchaseRegisterSettings{}, RegisterContext::current(), {}, {}).readFailed; }},
      {"sales register",
       [] { return !runSalesRegister(SalesRegisterSettings{}, RegisterContext::current(), {}, {}).readFailed; }},
      {"receipts register",
       [] { return !runReceiptsRegister(ReceiptsRegisterSettings{}, RegisterContext::current(), {}).readFailed; }},
      {"settlement",
       [] {
         SettlementRequest request;
         fillProgramSettings(request.settings);
         request.settings.period = VatPeriod::monthly(1);
         return prepareSettlement(request).settlement.has_value();
       }},
      {"VAT position", [] { return readVatPosition(VatPeriod::monthly(1)).has_value(); }},
      {"certification gathering",
       [] { return collectYearPayees(cuEdition(CuEditionId::Cu2015), "Prova").has_value(); }},
      {"Spesometro gathering",
       [] { return gatherFromJournal(GatheringProfile::IssuedInvoices, {}).status == JournalGathering::Done; }},
      {"sales export", [] { return readSalesExportRows().has_value(); }},
      {"depreciation summary", [] { return summaryGroups(2016, false, SummaryGrouping::General).has_value(); }},
  };
  expectNothingOfPart(cases, {.after = 1});
}

// The names beside the lines are read from another file than the lines: a name that cannot be
// read is no blank name, and ends the list or print as a line that cannot be read does.
TEST_F(UnfinishedReads, NoListOrPrintShowsANameItCouldNotReadAsBlank) {
  const Case chart[] = {
      {"purchase register",
       [] { return !runPurchaseRegister(PurchaseRegisterSettings{}, RegisterContext::current(), {}, {}).readFailed; }},
      {"sales register",
       [] { return !runSalesRegister(SalesRegisterSettings{}, RegisterContext::current(), {}, {}).readFailed; }},
      {"registrations to review", [] { return !ListRegistrations(ReviewJournal::Sales, {}, ReviewTaxableWidth).empty(); }},
      {"account card",
       [] { return composeAccountCard({{"00081", "01/01/2016", "31/12/2016"}, "Vendite prova"}).has_value(); }},
      {"due-date schedule",
       [] {
         return dueScheduleReport(DueBook::Customers, DueScheduleFilter::All, "01/01/2016", "31/12/2016").has_value();
       }},
      {"due dates to change", [] { return !dueDatesForChange(DueBook::Customers, "20160101", 100).empty(); }},
      {"withholding view",
       [] {
         const ViewFill fill = ListOldWithholdings("20160101", "20161231");
         return !fill.rows.empty() || !fill.total.isZero();
       }},
      {"withholding cancellation list", [] { return !fillOldCancellationList("20160101").isEmpty(); }},
      // Whole chart entries, not only names: a customer's numbers, a label's address.
      {"Spesometro gathering",
       [] { return gatherFromJournal(GatheringProfile::IssuedInvoices, {}).status == JournalGathering::Done; }},
      {"sales export",
       [] {
         const std::optional<std::vector<SalesExportRow>> rows = readSalesExportRows();
         return rows && !rows->empty();
       }},
      {"name labels", [] { return !nameLabelTexts(nameListEntries("c"), 1).isEmpty(); }},
  };
  expectNothingOfPart(chart, {.finds = true, .file = "pc"});
  const Case bankAccounts[] = {
      {"cash book view", [] { return !ListMovementsInRange("20160101", "20161231").empty(); }},
      {"cash book with the accounts' names",
       [] { return composeCashBook("01/01/2016", "31/12/2016", true).has_value(); }},
  };
  expectNothingOfPart(bankAccounts, {.finds = true, .file = "cc"});
}

// Another workstation put other chart files in place of the ones open here (a restore, a
// rebuild): no list or print shows a record of the files still held; each says the company's
// files were replaced, and the next one reads the files in place.
TEST_F(UnfinishedReads, NoListOrPrintReadsChartFilesReplacedOnAnotherWorkstation) {
  const QStringList entries = nameListEntries("c");
  ASSERT_FALSE(entries.isEmpty());
  const Case cases[] = {
      {"customer list", [] { return composePartyList(PartyKind::Customer, {0}).has_value(); }},
      {"chart of accounts", [] { return composeChartOfAccounts(ChartPrintOrder::Alphabetical).has_value(); }},
      {"name list", [] { return !nameListEntries("c").isEmpty(); }},
      {"name labels", [&] { return !nameLabelTexts(entries, 1).isEmpty(); }},
  };
  const QString replaced = archiveFailureReason(isam::Replaced);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList copies;
    for (const QString& file : existingDiskFiles(dataFileName("pc"))) {
      QFile::remove(file + "-copia");
      ASSERT_TRUE(QFile::copy(file, file + "-copia"));
      copies << file;
    }
    const pid_t other = runElsewhere([&] {
      for (const QString& file : copies)
        if (std::rename(QFile::encodeName(file + "-copia").constData(), QFile::encodeName(file).constData()) != 0)
          return 1;
      return 0;
    });
    ASSERT_EQ(exitCodeOf(other), 0);
    messages.clear();
    EXPECT_FALSE(c.output());
    const QStringList prompts = messages.prompts();
    EXPECT_TRUE(std::any_of(prompts.begin(), prompts.end(), [&](const QString& prompt) { return prompt.contains(replaced); }))
        << prompts.join(u" | ").toStdString();
    messages.clear();
    EXPECT_TRUE(c.output());
    EXPECT_EQ(messages.prompts(), QStringList{});
  }
}

// Whether one of the boxes shown names the file of `prefix` and `status`, with what to do.
bool namesFileAndStatus(const QStringList& prompts, std::string_view prefix, int16_t status) {
  const QString file = QStringLiteral("Archivio: ") + archiveName(findDataFile(prefix)->archiveCode) + u'\r';
  const QString error = QStringLiteral("Errore: ") + numberText(status) + u'\r';
  return std::any_of(prompts.begin(), prompts.end(), [&](const QString& prompt) {
    return prompt.contains(error) && prompt.contains(file) && prompt.contains(archiveFailureReason(status));
  });
}

// Every shared file the cases read, closed: each case opens what it reads as it would at its
// first use, and meets a fault set on the open.
void closeSharedFiles() {
  WorkingContext& context = workingContext();
  EXPECT_EQ(context.closeQuietly<VatCodeRecord>(), 0);
  EXPECT_EQ(context.closeQuietly<AccountRecord>(), 0);
  EXPECT_EQ(context.closeQuietly<PurchaseJournalRecord>(), 0);
  EXPECT_EQ(context.closeQuietly<SalesJournalRecord>(), 0);
  EXPECT_EQ(context.closeQuietly<ReceiptsJournalRecord>(), 0);
  EXPECT_EQ(context.closeQuietly<VatBalanceRecord>(), 0);
  EXPECT_EQ(context.closeQuietly<BudgetRecord>(), 0);
  EXPECT_EQ(context.closeQuietly<BankAccountRecord>(), 0);
  EXPECT_EQ(context.closeQuietly<AssetRecord>(), 0);
  EXPECT_EQ(context.closeQuietly<WithholdingRecord>(), 0);
}

// A file a case reads, and whether it reads it by single finds besides (or instead of) ranges.
struct FileRead {
  std::string_view prefix;
  bool finds = false;
};

struct FileCase {
  const char* what;
  std::function<bool()> output;
  std::vector<FileRead> files;
};

bool settlementOutput() {
  SettlementRequest request;
  fillProgramSettings(request.settings);
  request.settings.period = VatPeriod::monthly(1);
  return prepareSettlement(request).settlement.has_value();
}
bool vatPositionOutput() { return readVatPosition(VatPeriod::monthly(1)).has_value(); }
bool ledgerTotalsOutput() { return composeGeneralSummary({"01/01/2016", "31/12/2016", "31/12/2016"}).has_value(); }
bool purchaseRegisterOutput() {
  return !runPurchaseRegister(PurchaseRegisterSettings{}, RegisterContext::current(), {}, {}).readFailed;
}
bool salesRegisterOutput() { return !runSalesRegister(SalesRegisterSettings{}, RegisterContext::current(), {}, {}).readFailed; }
bool receiptsRegisterOutput() {
  return !runReceiptsRegister(ReceiptsRegisterSettings{}, RegisterContext::current(), {}).readFailed;
}

// Each file a report reads fails in turn to open, and to find when it reads the file by finds,
// as another workstation keeping it busy (7) and a damaged file (20) make it fail: no total, page,
// list or file, and a box naming the file and the status. (Ranges cut short: the test above.)
TEST_F(UnfinishedReads, NoReportGivesAnythingOfAFileThatDoesNotOpenOrAFindThatFails) {
  const FileRead purchases{"ia"}, sales{"iv"}, receipts{"ic"};
  const FileCase cases[] = {
      {"settlement", settlementOutput, {{"civa", true}, {"si", true}, purchases, sales, receipts}},
      {"VAT position", vatPositionOutput, {{"civa", true}, {"si", true}, purchases, sales, receipts}},
      {"ledger totals", ledgerTotalsOutput, {{"pc"}, purchases, sales, receipts}},
      {"budget",
       [] { return composeBudget({RowKind::Groups, "31/12/2016", 1}).has_value(); },
       {{"pc"}, purchases, sales, receipts, {"bp", true}}},
      {"account card",
       [] { return composeAccountCard({{"00081", "01/01/2016", "31/12/2016"}, "Vendite prova"}).has_value(); },
       {{"pc", true}, purchases, sales, receipts}},
      {"account's VAT journal total", [] { return accountVatTotal("00081").has_value(); }, {purchases, sales, receipts}},
      {"purchase register", purchaseRegisterOutput, {{"civa", true}, purchases, {"pc", true}}},
      {"sales register", salesRegisterOutput, {{"civa", true}, sales, {"pc", true}}},
      {"receipts register", receiptsRegisterOutput, {{"civa", true}, receipts}},
      {"receipts summary", [] { return summariseReceiptsJournal("20160101", "20161231").has_value(); }, {receipts}},
      {"account balances", [] { return !accountBalanceLines().isEmpty(); }, {{"cc", true}}},
      {"depreciation summary",
       [] { return summaryGroups(2016, false, SummaryGrouping::General).has_value(); },
       {{"ba"}}},
      {"withholding summary",
       [] { return composeWithholdingSummary({{"00061", "Verdi Spa"}}, "31/12/2016", "ROSSI SRL").has_value(); },
       {{"ra"}}},
      {"withholding certificates",
       [] { return composeAllCertificates({{"00061", "Verdi Spa"}}, {}).has_value(); },
       {{"ra"}}},
      {"Spesometro gathering",
       [] { return gatherFromJournal(GatheringProfile::IssuedInvoices, {}).status == JournalGathering::Done; },
       {sales}},
      {"sales export", [] { return readSalesExportRows().has_value(); }, {sales}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    closeSharedFiles();
    EXPECT_TRUE(c.output());
    for (const FileRead& file : c.files) {
      for (const bool opens : {true, false}) {
        if (!opens && !file.finds) continue;
        for (const int16_t status : {int16_t(isam::Busy), int16_t(isam::Corrupt)}) {
          SCOPED_TRACE(testing::Message() << file.prefix << (opens ? " open " : " find ") << status);
          closeSharedFiles();
          processEvents(); // each report is an action of its own
          messages.clear();
          bool output = false;
          {
            const ScopedHandler installed{records::setReadFault,
                                          records::ReadFault{.status = status, .finds = !opens, .file = file.prefix, .opens = opens}};
            output = c.output();
          }
          EXPECT_FALSE(output);
          EXPECT_TRUE(namesFileAndStatus(messages.prompts(), file.prefix, status)) << messages.prompts().join(u" | ").toStdString();
        }
      }
    }
  }
}

// A journal with a damaged byte, where its open or its read meets it: the VAT books, the ledger
// totals and the registers give nothing and name the journal and the damage.
TEST_F(UnfinishedReads, AJournalWithADamagedByteGivesNoSettlementPositionSummaryOrRegister) {
  const Case reports[] = {
      {"settlement", settlementOutput},       {"VAT position", vatPositionOutput},
      {"ledger totals", ledgerTotalsOutput},  {"purchase register", purchaseRegisterOutput},
      {"sales register", salesRegisterOutput}, {"receipts register", receiptsRegisterOutput},
  };
  const struct {
    std::string_view journal;
    std::vector<const char*> readBy;
  } journals[] = {{"ia", {"settlement", "VAT position", "ledger totals", "purchase register"}},
                  {"iv", {"settlement", "VAT position", "ledger totals", "sales register"}},
                  {"ic", {"settlement", "VAT position", "ledger totals", "receipts register"}}};
  for (const auto& journal : journals) {
    SCOPED_TRACE(journal.journal);
    // Disk names fold the base name to lower case.
    const QString name = DataPath + (WorkYear + CompanyCode + QLatin1String(journal.journal)).toLower() + QStringLiteral(".ISD");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const int pageSize = (quint8(whole[16]) << 8 | quint8(whole[17])) == 1 ? 65536 : quint8(whole[16]) << 8 | quint8(whole[17]);
    // One byte of the first page, which the open reads: the open fails with 20.
    QByteArray damaged = whole;
    damaged[pageSize / 2] = char(damaged[pageSize / 2] ^ 0x5a);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(damaged), damaged.size());
    file.close();
    for (const Case& c : reports) {
      if (std::find_if(journal.readBy.begin(), journal.readBy.end(), [&](const char* what) {
            return std::string_view(what) == c.what;
          }) == journal.readBy.end())
        continue;
      SCOPED_TRACE(c.what);
      closeSharedFiles();
      processEvents(); // each report is an action of its own
      messages.clear();
      EXPECT_FALSE(c.output());
      EXPECT_TRUE(namesFileAndStatus(messages.prompts(), journal.journal, isam::Corrupt))
          << messages.prompts().join(u" | ").toStdString();
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(whole), whole.size());
    file.close();
  }
}

// Another workstation restores the company (its copies renamed over the files open here): a
// report here gives nothing of the files it still holds, which nobody else sees any more, says
// why, and the next one reads the books now in place.
TEST_F(UnfinishedReads, AReportOverBooksReplacedElsewhereGivesNothingAndTheNextReadsTheBooksInPlace) {
  const SummaryPrint print{"01/01/2016", "31/12/2016", "31/12/2016"};
  const std::optional<ReportLines> before = composeGeneralSummary(print);
  ASSERT_TRUE(before);
  const QString saved = DataPath + "salvati/";
  ASSERT_TRUE(QDir().mkpath(saved));
  const QStringList files = QDir(DataPath).entryList({"*.IS?"}, QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) ASSERT_TRUE(QFile::copy(DataPath + name, saved + name)) << name.toStdString();
  for (const QString& name : files)
    ASSERT_EQ(std::rename(QFile::encodeName(saved + name).constData(), QFile::encodeName(DataPath + name).constData()), 0);

  messages.clear();
  EXPECT_FALSE(composeGeneralSummary(print));
  const QStringList prompts = messages.prompts();
  EXPECT_TRUE(std::any_of(prompts.begin(), prompts.end(), [](const QString& prompt) {
    return prompt.contains(u"sono stati sostituiti su un'altra postazione");
  })) << prompts.join(u" | ").toStdString();

  const std::optional<ReportLines> after = composeGeneralSummary(print);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->steps(), before->steps());
}

} // namespace
} // namespace zenfo::test
