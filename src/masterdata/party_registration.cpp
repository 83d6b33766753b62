#include "masterdata/party_registration.h"

#include "common/archive_errors.h"
#include "common/lookups/look_up.h"
#include "common/lookups/name_index.h"
#include "common/counters.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"
#include "common/typed_text.h"
#include "masterdata/accounts_file.h"

#include <optional>

namespace zenfo {

namespace {

constexpr int16_t CounterReadPosition = 1150;
constexpr int16_t CounterWritePosition = 1151;
constexpr int16_t InsertPosition = 1152;
constexpr int16_t PartyRegistrationFlushPosition = 1153;
constexpr int16_t NameLookupPosition = 1154;

QString followingYear() { return QString::number(WorkYear.toInt() + 1); }

} // namespace

Outcome checkNewPartyName(const QString& name) {
  const QString stored = storedLineText(name, PartyNameLength);
  if (stored.isEmpty()) return Outcome::success();
  // The name as it would be stored, against every name of "pc" told the same way as the party
  // windows find a card: "rossi mario srl" or " ROSSI MARIO SRL" is the card "ROSSI MARIO SRL",
  // and a second one would split its due dates and balances. A name that could not be looked up
  // is not known to be free.
  ChartEntry same;
  switch (findChartSameName(stored, NameLookupPosition, same)) {
    case Lookup::Found: return Outcome::refusal(QStringLiteral("Già registrato"), ErrorTitle, QStringLiteral("text1"));
    case Lookup::Failed: return Outcome::failure();
    case Lookup::NotFound: break;
  }
  return Outcome::success();
}

Outcome registerParty(const PartyEntry& entry, PartyKind kind, NextYearCopy nextYear) {
  const QString name = storedLineText(entry.name, PartyNameLength);
  if (name.isEmpty()) return Outcome::refusal(QStringLiteral("Non è stata inserita la ragione sociale"), QString());
  // Another workstation may have registered the name since the field was left.
  if (Outcome taken = checkNewPartyName(name); !taken.done()) return taken;

  AccountRecord party;
  PartyEntry stored = entry;
  stored.name = name;
  setPartyFields(party, stored, kind);
  const Accounts accounts = accountsTable();
  // Measured with the widest key it may be given, before a number is taken.
  AccountRecord measured = party;
  measured.FullAccountCode = partyMastro(kind) + accountKeyFor(counterMaximum("conto"));
  if (std::optional<Outcome> refused = notesTooLong(accounts, measured)) return *refused;

  QString key;
  isam::Status inserted = isam::Ok;
  for (;;) {
    const std::optional<int32_t> number = takeCounterNumber("conto", CounterReadPosition, CounterWritePosition);
    if (!number) return Outcome::failure();
    key = accountKeyFor(*number);
    party.FullAccountCode = partyMastro(kind) + key;
    inserted = accounts.put(key, party, isam::InsertOnly);
    if (inserted != isam::Duplicate) break;
    // Only a key put meanwhile under this number is worth the next number; a refusal for any
    // other reason would refuse every number the same way.
    if (!accounts.find(key).ok()) break;
  }
  ReportArchiveError(inserted, OpWrite, AccountsArchive, InsertPosition);
  if (inserted != 0) return Outcome::failure();
  ReportArchiveError(accounts.flush(), OpWrite, AccountsArchive, PartyRegistrationFlushPosition);

  ExchangeText = key;
  if (nextYear == NextYearCopy::Leave) return Outcome::success(key);
  ExchangeCode = followingYear();
  Outcome done = Outcome::success(key);
  // Registered all the same: the operator is told why the next year has no card of it.
  done.message = copyPartyToYear(ExchangeCode, key, party);
  return done;
}

QString copyPartyToYear(const QString& year, const QString& key, const AccountRecord& party) {
  int32_t handle = 0;
  if (datafiles::open(dataFileNameFor(DataPath, year, CompanyCode, "pc"), handle) != 0) return {};
  const Accounts accounts("pc", handle);
  // A name there, in any letter case or with blanks around it, is not copied a second time, nor
  // is anything while a record there cannot be read; a look-up that could not be made (another
  // workstation kept the file busy) copies nothing and says so.
  const QString same = sameNameKey(party.AccountName);
  std::optional<Read<AccountRecord>> named;
  const isam::Status looked = accounts.scan(AccountNameIndex, std::nullopt, std::nullopt, Direction::Forward,
                                       [&](const Read<AccountRecord>& read) {
                                         if (sameNameKey(read.record().AccountName) != same) return true;
                                         named = read;
                                         return false;
                                       });
  if (looked != isam::Ok && looked != isam::Corrupt)
    ReportArchiveError(looked, OpRead, AccountsArchive, NameLookupPosition);
  // The party stands in this year whatever happens there. A number already used there keeps its
  // own account; a copy that fails otherwise is said. Either way the operator learns that the
  // next year has no card of this party, and why.
  const QString notCopied =
      QStringLiteral("Il conto %1 %2 non è stato copiato nell'anno %3: ").arg(key, party.AccountName, year);
  QString notice;
  if (looked == isam::Ok && named) {
    notice = notCopied + QStringLiteral("quell'anno ha già il conto %1 %2, con lo stesso nome.")
                             .arg(named->key, named->record().AccountName);
  } else if (looked == isam::Ok) {
    const isam::Status copied = accounts.put(key, party, isam::InsertOnly);
    if (copied == isam::Duplicate) {
      const Read<AccountRecord> there = accounts.find(key);
      notice = notCopied + QStringLiteral("quell'anno usa già il numero %1 per %2.")
                               .arg(key, there ? there.record().AccountName : QStringLiteral("un altro conto"));
    } else {
      ReportArchiveError(copied, OpWrite, AccountsArchive, InsertPosition);
    }
  }
  ReportArchiveError(datafiles::close(handle), OpClose, AccountsArchive, InsertPosition);
  return notice;
}

} // namespace zenfo
