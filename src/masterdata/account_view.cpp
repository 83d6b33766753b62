#include "masterdata/account_view.h"

#include "masterdata/accounts_file.h"

namespace zenfo {

std::optional<ChartEntryView> describeChartEntry(const QString& name) {
  const Read<AccountRecord> found = findChartEntry(name);
  if (!found) return std::nullopt;
  const AccountRecord& entry = found.record();
  ChartEntryView view;
  view.key = found.key;
  if (entry.AccountSide == CostsSide) view.sideText = QStringLiteral("Costi");
  if (entry.AccountSide == RevenuesSide) view.sideText = QStringLiteral("Ricavi");
  if (entry.AccountType == ContoKind) {
    view.conto = true;
    // A mastro that cannot be read leaves the label with the conto's own name.
    const Read<AccountRecord> mastro = readAccount(entry.MastroNumber);
    view.mastroText = QStringLiteral("Mastro: ") + (mastro ? mastro.record() : entry).AccountName;
  }
  return view;
}

} // namespace zenfo
