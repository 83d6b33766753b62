#include "journals/party_defaults.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/lookups/look_up.h"
#include "common/work_session.h"
#include "common/working_context.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {
// Where a proposal's look-up that could not be read is reported.
constexpr int16_t PartyDefaultReadPosition = 248;
} // namespace

// A proposal that could not be read is said, and none is made: the operator types the line.
std::optional<ProposedLine> loadPartyDefault(const QString& prefix, const QString& partyKey) {
  Read<PartyDefaultRecord> stored;
  {
    WorkSession session;
    if (!session.useShared<PartyDefaultRecord>()) return std::nullopt;
    const Table<PartyDefaultRecord> defaults = workingContext().tableAsOpen<PartyDefaultRecord>();
    stored = defaults.find(prefix + partyKey);
    if (lookUp(stored, defaults, PartyDefaultReadPosition) != Lookup::Found) return std::nullopt;
  }
  if (stored.record().DefaultAccountKey.isEmpty()) return std::nullopt;
  const Read<AccountRecord> account = readAccount(stored.record().DefaultAccountKey);
  if (lookUp(account, AccountsArchive, PartyDefaultReadPosition) != Lookup::Found) return std::nullopt;
  return ProposedLine{account.record().AccountName, stored.record().DefaultVatCode};
}

isam::Status storePartyDefault(const Table<PartyDefaultRecord>& defaults, const QString& prefix, const QString& partyKey,
                          const QString& accountKey, const QString& vatCode) {
  PartyDefaultRecord record;
  record.DefaultAccountKey = accountKey;
  record.DefaultVatCode = vatCode;
  return defaults.put(prefix + partyKey, record, isam::InsertOrReplace);
}

} // namespace zenfo
