// The party defaults "nx": the account and VAT code of the first line of a party's last
// document, kept per company under "FV" + the customer's key (sales) or "FA" + the supplier's
// key (purchases) and proposed for the party's next document.
#pragma once

#include "common/records/journal_records.h"
#include "common/records/table.h"

#include <QString>
#include <optional>

namespace zenfo {

inline const QString SalesDefaultPrefix = QStringLiteral("FV");
inline const QString PurchaseDefaultPrefix = QStringLiteral("FA");

struct ProposedLine {
  QString accountName;
  QString vatCode;
};

// What line 0 takes for the party: its stored account, named as the chart of the year in use
// names it, and its VAT code. Nothing when the party has no default or its account is no longer
// in the chart. Opens "nx" (made on first use) around the read.
[[nodiscard]] std::optional<ProposedLine> loadPartyDefault(const QString& prefix, const QString& partyKey);
[[nodiscard]] inline std::optional<ProposedLine> LoadCustomerDefault(const QString& customerKey) {
  return loadPartyDefault(SalesDefaultPrefix, customerKey);
}

// Writes the party's default through `defaults` (a table inside the caller's unit): the account
// key of line 0, empty when line 0 has no account, and its VAT code.
isam::Status storePartyDefault(const Table<PartyDefaultRecord>& defaults, const QString& prefix, const QString& partyKey,
                          const QString& accountKey, const QString& vatCode);
inline isam::Status StoreCustomerDefault(const Table<PartyDefaultRecord>& defaults, const QString& customerKey,
                                    const QString& accountKey, const QString& vatCode) {
  return storePartyDefault(defaults, SalesDefaultPrefix, customerKey, accountKey, vatCode);
}

} // namespace zenfo
