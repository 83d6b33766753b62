#include "masterdata/account_view.h"

#include "common/data_file_images.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

std::optional<ChartEntryView> describeChartEntry(const QString& name) {
  const std::optional<QString> key = findChartEntry(name);
  if (!key) return std::nullopt;
  ChartEntryView view;
  view.key = *key;
  if (AccountReadRecord.AccountSide == CostsSide) view.sideText = QStringLiteral("Costi");
  if (AccountReadRecord.AccountSide == RevenuesSide) view.sideText = QStringLiteral("Ricavi");
  if (AccountReadRecord.AccountType == ContoKind) {
    view.conto = true;
    // A mastro that cannot be read leaves the label with the name the read image still holds.
    const QString mastroKey = AccountReadRecord.MastroNumber;
    readAccount(mastroKey);
    view.mastroText = QStringLiteral("Mastro: ") + AccountReadRecord.AccountName;
  }
  return view;
}

} // namespace zenfo
