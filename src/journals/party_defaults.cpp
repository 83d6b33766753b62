#include "journals/party_defaults.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/work_session.h"
#include "common/working_context.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

std::optional<ProposedLine> loadPartyDefault(const QString& prefix, const QString& partyKey) {
  Read<PartyDefaultRecord> stored;
  {
    WorkSession session;
    if (!session.useShared<PartyDefaultRecord>()) return std::nullopt;
    stored = workingContext().tableAsOpen<PartyDefaultRecord>().find(prefix + partyKey);
  }
  if (!stored || stored.record().DefaultAccountKey.isEmpty()) return std::nullopt;
  const Read<AccountRecord> account = readAccount(stored.record().DefaultAccountKey);
  if (!account) return std::nullopt;
  return ProposedLine{account.record().AccountName, stored.record().DefaultVatCode};
}

int16_t storePartyDefault(const Table<PartyDefaultRecord>& defaults, const QString& prefix, const QString& partyKey,
                          const QString& accountKey, const QString& vatCode) {
  PartyDefaultRecord record;
  record.DefaultAccountKey = accountKey;
  record.DefaultVatCode = vatCode;
  return defaults.put(prefix + partyKey, record, isam::InsertOrReplace);
}

} // namespace zenfo
