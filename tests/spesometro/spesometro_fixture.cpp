/*
 * Prepares global state, data files and windows for the Spesometro tests. SetUp resets the shared
 * globals and registers the windows; a test then installs the tables it needs before opening
 * ELENCO, and putParty needs openChart first because it writes through the open chart.
 */
#include "spesometro_fixture.h"

#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/coding_records.h"
#include "common/records/file_table.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/lookups/ricerca.h"
#include "spesometro/ui/spesometro_windows.h"
#include "support/data_seeding.h"
#include "support/working_context.h"

namespace zenfo::test {

void SpesometroTest::SetUp() {
  useCompanyYear(QStringLiteral("AB"), QStringLiteral("2014"));
  IsamStatus = isam::Ok;
  SpesometroYear = 0;
  registerSpesometroWindows();
}

void SpesometroTest::installVatCodes(const QStringList& codes) {
  SeedRows rows;
  // Every row gets a record, so three codes fill rows 0 to 2 and leave the rest blank; codes past
  // VatCodeRowCount are dropped.
  for (int row = 0; row < VatCodeRowCount; ++row) {
    VatCodeRecord record;
    if (row < codes.size()) record.VatCode = codes[row];
    rows.emplace_back(vatCodeRowKey(row), record.toRecord());
  }
  createFileWithRecords("civa", rows);
  openInUse<VatCodeRecord>();
}

void SpesometroTest::openChart() {
  seedNewCompanyYear();
  openInUse<AccountRecord>();
  registerLookupWindows();
}

void SpesometroTest::putParty(const QString& key, const QString& name, const QString& type, const QString& vatNumber,
                              const QString& fiscalCode) {
  AccountRecord r;
  r.AccountName = name;
  r.AccountType = type;
  r.VatNumber = vatNumber;
  r.FiscalCode = fiscalCode;
  // A failed insert ends only this helper; the calling test runs on.
  ASSERT_EQ(chartTable().put(key, r, isam::InsertOnly), 0) << key.toStdString();
}

ELENCO* SpesometroTest::openSpesometro(const QString& key) {
  EXPECT_TRUE(runWindowCommand(key));
  processEvents();
  // May be null, so callers check it before use.
  return ELENCO::openWindow();
}

WorkingRow SpesometroTest::sampleRow(Quadro quadro, const QString& name, const QString& partyKey) {
  WorkingRow row{name, {}, partyKey};
  const auto& columns = workingColumns(quadro);
  // Column 0 is the row's own text, so cells[i - 1] belongs to column i: three columns give "c1"
  // and "c2".
  for (size_t i = 1; i < columns.size(); ++i)
    row.cells.push_back({QStringLiteral("c%1").arg(i), columns[i].cellAlignment});
  return row;
}

} // namespace zenfo::test
