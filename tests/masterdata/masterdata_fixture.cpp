/*
 * Prepares the state each chart and coding-table test starts from and gives the tests short ways
 * to write and read records. SetUp resets the globals, creates the files, opens three of them and
 * only then redirects the printer. Accounts go through the chart's table, while journal lines are
 * written by one shared template that numbers them with a counter kept in the fixture. The reading
 * helpers look at the stored data, so a test can check what a window really wrote.
 */
#include "masterdata_fixture.h"

#include "common/data_file_dump.h"
#include "common/records/file_table.h"
#include "support/data_seeding.h"
#include "support/expected_text.h"
#include "common/working_context.h"
#include "support/working_context.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

namespace zenfo::test {

namespace {

SeedRows installedVatCodes() {
  struct Row {
    const char* code;
    double rate;
    int16_t percent;
    const char* description;
  };
  const Row rows[] = {{"22", 22, 0, "Aliquota ordinaria 22%"}, {"10", 10, 0, "Aliquota ridotta 10%"},
                      {"4", 4, 0, "Aliquota minima 4%"},        {"22I", 22, 100, "Iva 22% indetraibile"},
                      {"E10", 0, 0, "Esente art.10"}};
  SeedRows records;
  // The table has VatCodeRowCount rows whatever the number of codes. Rows past the five listed are
  // stored as default records under their own keys, so the dump shows them too.
  for (int row = 0; row < VatCodeRowCount; ++row) {
    VatCodeRecord r;
    if (row < int(std::size(rows))) {
      r.VatCode = rows[row].code;
      r.VatRate = rows[row].rate;
      r.NonDeductiblePercent = rows[row].percent;
      r.VatDescription = rows[row].description;
    }
    records.emplace_back(vatCodeRowKey(row), r.toRecord());
  }
  return records;
}

SeedRows installedPaymentTerms() {
  PaymentTermsRecord atSight;
  atSight.TermsDescription = "Rimessa diretta a vista";
  atSight.PaymentKind = "rd";
  PaymentTermsRecord ribaFm;
  // Two instalments, the first a month on, with 30 as the due day; the terms at sight leave these
  // fields at the record's defaults.
  ribaFm.TermsDescription = "Ri.Ba. 30/60 gg f.m.";
  ribaFm.PaymentKind = "rb";
  ribaFm.InstalmentCount = 2;
  ribaFm.MonthsToFirstDue = 1;
  ribaFm.DueDay = 30;
  return {{"0001", atSight.toRecord()}, {"0002", ribaFm.toRecord()}};
}

} // namespace

QString expectedText(const QString& name) {
  // __FILE__ expands here, so the path handed on is that of this source file, whichever test asks
  // for the text.
  return expectedText(__FILE__, name);
}

void MasterdataTest::SetUp() {
  useCompany(QStringLiteral("AB"));
  // The working context and the globals below outlive a single test, so what an earlier one left
  // is overwritten; the page-break test, for example, leaves LinesPerPage at 5.
  workingContext().editCompany() = {};
  workingContext().editCompany().CompanyName = QStringLiteral("ROSSI SRL");
  LinesPerPage = 65;
  AutoCompleteParam = false;
  IsamStatus = isam::Ok;

  seedNewCompanyYear();
  createFileWithRecords("civa", installedVatCodes());
  createFileWithRecords("cpag", installedPaymentTerms());
  // The files must exist before they are opened, so this follows the seeding and the creation of
  // "civa".
  openInUse<CounterRecord>();
  openInUse<AccountRecord>();
  openInUse<VatCodeRecord>();

  printerFile = folders.dataFile(QStringLiteral("stampante.pdf"));
  setPrinterOutputFileForTests(printerFile);
}

void MasterdataTest::putAccount(const QString& key, const QString& name, const QString& kind, const QString& mastro,
                                const QString& side) {
  AccountRecord r;
  r.AccountName = name;
  r.AccountType = kind;
  r.AccountSide = side;
  r.MastroNumber = mastro;
  // A mastro is recognised by a key equal to its own mastro number and gets five zeros as its
  // second half: 00017 gives 0001700000, while conto 00018 under it gives 0001700018.
  r.FullAccountCode = mastro + (key == mastro ? QStringLiteral("00000") : key);
  // InsertOnly makes a key put twice fail the test instead of replacing the first account. The
  // assertion leaves only this helper; the calling test runs on.
  ASSERT_EQ(chartTable().put(key, r, isam::InsertOnly), 0) << key.toStdString();
}

void MasterdataTest::putSmallChart() {
  putAccount("00001", "Clienti", "m", "00001", "r");
  putAccount("00002", "Fornitori", "m", "00002", "c");
  putAccount("00017", "Acquisti", "m", "00017", "c");
  putAccount("00018", "Merci c/acquisti", "cc", "00017", "c");
  putAccount("00051", "Ricavi diversi", "m", "00051", "r");
  putAccount("00052", "Fitti attivi", "cc", "00051", "r");
  putAccount("00053", "Spese varie", "m", "00053", "c");
  putAccount("00060", "Bianchi Srl", "c", "00001", "");
  putAccount("00061", "Verdi Spa", "f", "00002", "");
}

std::optional<AccountRecord> MasterdataTest::account(const QString& key) {
  const Read<AccountRecord> read = chartTable().find(key);
  // Empty whenever the read does not succeed, so a test cannot tell from this a missing account
  // from a failed read.
  return read ? std::optional(read.record()) : std::nullopt;
}

std::vector<std::string> MasterdataTest::dump(std::string_view prefix) { return dumpDataFile(dataFileName(prefix)); }

std::optional<int32_t> MasterdataTest::counter(const std::string& name) { return counterValue(name); }

// The body stands in this source file, so a call from another file with a new record type would
// not link. The line comes by value, with the party already set by the callers that have one.
template <typename R>
void MasterdataTest::journalLine(std::string_view journal, R line, const QString& account, double taxable,
                                 double other) {
  line.AccountKey = account;
  line.TaxableAmount = taxable;
  line.OtherAmount = other;
  // One counter serves all three journals: a sale put after two purchases is " 3" in its own file,
  // whose numbering may therefore have gaps.
  putRecord(journal, " " + std::to_string(++journalLines_), line);
}

void MasterdataTest::purchaseLine(const QString& party, const QString& account, double taxable, double other) {
  PurchaseJournalRecord line;
  line.PartyKey = party;
  journalLine("ia", line, account, taxable, other);
}

void MasterdataTest::salesLine(const QString& party, const QString& account, double taxable, double other) {
  SalesJournalRecord line;
  line.PartyKey = party;
  journalLine("iv", line, account, taxable, other);
}

void MasterdataTest::receiptsLine(const QString& account, double taxable, double other) {
  journalLine("ic", ReceiptsJournalRecord{}, account, taxable, other);
}

QStringList listItems(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

QStringList MasterdataTest::vatRows() {
  QStringList rows;
  // Cuts the key off at the first bar. A line without a bar would stay whole, since npos + 1 wraps
  // to 0.
  for (const std::string& line : dump("civa")) rows << QString::fromStdString(line.substr(line.find('|') + 1));
  return rows;
}

} // namespace zenfo::test
