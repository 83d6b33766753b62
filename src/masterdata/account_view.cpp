#include "masterdata/account_view.h"

#include "common/lookups/look_up.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {
// Where a look-up of the entry or its mastro that could not be read is reported.
constexpr int16_t ChartEntryViewPosition = 1101;
} // namespace

std::optional<ChartEntryView> describeChartEntry(const QString& name) {
  const Read<AccountRecord> found = findChartEntry(name);
  if (lookUp(found, AccountsArchive, ChartEntryViewPosition) != Lookup::Found) return std::nullopt;
  const AccountRecord& entry = found.record();
  ChartEntryView view;
  view.key = found.key;
  if (entry.AccountSide == CostsSide) view.sideText = QStringLiteral("Costi");
  if (entry.AccountSide == RevenuesSide) view.sideText = QStringLiteral("Ricavi");
  if (entry.AccountType == ContoKind) {
    view.conto = true;
    // A mastro gone from the chart leaves the label with the conto's own name; one that could
    // not be read shows nothing of the entry.
    const Read<AccountRecord> mastro = readAccount(entry.MastroNumber);
    const Lookup mastroFound = lookUp(mastro, AccountsArchive, ChartEntryViewPosition);
    if (mastroFound == Lookup::Failed) return std::nullopt;
    view.mastroText = QStringLiteral("Mastro: ") + (mastroFound == Lookup::Found ? mastro.record() : entry).AccountName;
  }
  return view;
}

} // namespace zenfo
