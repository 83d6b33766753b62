#include "masterdata/party_change.h"

#include "common/archive_errors.h"
#include "common/globals.h"
#include "common/lookups/look_up.h"
#include "common/lookups/name_index.h"
#include "common/own_changes.h"
#include "common/typed_text.h"
#include "common/work_session.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {

constexpr int16_t RewritePosition = 1158;
constexpr int16_t FlushPosition = 1159;
constexpr int16_t ReReadPosition = 1158;
constexpr int16_t PartyLookupPosition = 1157;

} // namespace

Lookup findParty(const QString& name, PartyKind kind, LoadedParty& party) {
  ChartEntry entry;
  const Lookup found =
      findChartNameAnyCase(name, kind == PartyKind::Customer ? NameKind::Customer : NameKind::Supplier, PartyLookupPosition, entry);
  if (found == Lookup::Found) party = LoadedParty{entry.key, entry.record.AccountName, entry.record};
  return found;
}

std::optional<LoadedParty> loadParty(const QString& name, PartyKind kind) {
  LoadedParty party;
  if (findParty(name, kind, party) != Lookup::Found) return std::nullopt;
  return party;
}

namespace {

// The record the window's entry makes of `loaded`: the name as typed, the other fields as the
// window shows them, the reserved fields out as zeros and empty texts.
AccountRecord typedRecord(const AccountRecord& loaded, const PartyEntry& typed, PartyKind kind) {
  AccountRecord changed;
  static_cast<AccountLeadingFields&>(changed) = loaded;
  changed.SpareAmount1 = changed.SpareAmount2 = changed.SpareAmount3 = 0;
  changed.SpareAmount4 = changed.SpareAmount5 = changed.SpareAmount6 = 0;
  changed.Surname = loaded.Surname;
  changed.FirstName = loaded.FirstName;
  changed.ForeignPayeeData = loaded.ForeignPayeeData;
  changed.Sex = loaded.Sex;
  changed.NaturalPersonFlag = loaded.NaturalPersonFlag;
  if (kind == PartyKind::Customer) {
    AccountRecord customer = changed;
    setPartyFields(customer, typed, kind);
    // A customer's window shows no payee fields, so whatever the record holds there stays.
    customer.BirthDate = loaded.BirthDate;
    customer.BirthPlace = loaded.BirthPlace;
    customer.BirthProvince = loaded.BirthProvince;
    customer.Surname = loaded.Surname;
    customer.FirstName = loaded.FirstName;
    customer.ForeignPayeeData = loaded.ForeignPayeeData;
    customer.Sex = loaded.Sex;
    customer.NaturalPersonFlag = loaded.NaturalPersonFlag;
    return customer;
  }
  PartyEntry supplier = typed;
  if (supplier.sex.isEmpty()) supplier.sex = loaded.Sex;
  setPartyFields(changed, supplier, kind);
  return changed;
}

} // namespace

Outcome changeParty(const LoadedParty& party, const PartyEntry& entry, PartyKind kind) {
  if (entry.name.trimmed().isEmpty())
    return Outcome::refusal(QStringLiteral("Non è stata inserita la ragione sociale"), ErrorTitle);
  // Nothing loaded: a rewrite would put typed data over a record it was never read from.
  if (party.key.isEmpty()) return Outcome::beepOnly(QStringLiteral("text17"));
  // Stored as a new registration stores it, so that the name typed again is found.
  QString name = storedLineText(entry.name, PartyNameLength);
  if (name.isEmpty()) return Outcome::refusal(QStringLiteral("Non è stata inserita la ragione sociale"), ErrorTitle);
  // A name the office would take for another card's is refused, naming that card. A card an
  // earlier version stored beside another of the same name but for capitals or blanks ("Bianchi
  // Srl " beside "Bianchi Srl") keeps its name as stored while the operator changes anything else:
  // tidied, it would become the other card's exact name, and neither could be told apart again.
  bool keptAsStored = false;
  if (name != party.name) {
    ChartEntry other;
    switch (findChartSameName(name, PartyLookupPosition, other, party.key)) {
      case Lookup::Found:
        if (name == storedLineText(party.name, PartyNameLength)) {
          name = party.name;
          keptAsStored = true;
          break;
        }
        return Outcome::refusal(QStringLiteral("Descrizione già registrata: è il nome della scheda ") + other.key +
                                    QStringLiteral(" ") + other.record.AccountName.trimmed(),
                                ErrorTitle, QStringLiteral("text1"));
      case Lookup::Failed: return Outcome::failure();  // not known to be free
      case Lookup::NotFound: break;
    }
  }

  PartyEntry typed = entry;
  typed.name = name;
  AccountRecord changedHere = typedRecord(party.record, typed, kind);
  if (keptAsStored) changedHere.AccountName = party.record.AccountName;
  // Read again inside a unit of its own, which keeps every other writer of "pc" out until it
  // ends: what is compared with the record as loaded is what is rewritten.
  const Accounts accounts = accountsTable();
  if (std::optional<Outcome> refused = notesTooLong(accounts, changedHere)) return *refused;
  const QString what = QStringLiteral("La scheda di ") + party.name;
  return saveOverChangesElsewhere(party.record, what, [&](const AccountRecord& base) -> SaveAttempt<AccountRecord> {
    WorkSession session;
    if (!session.begin(accounts)) {
      ReportArchiveError(session.status(), OpWrite, AccountsArchive, RewritePosition);
      return {Outcome::failure()};
    }
    const Read<AccountRecord> reread = accounts.find(party.key);
    if (!reread || reread.record().AccountType != partyKindCode(kind)) {
      // Deleted on another workstation since it was loaded: a rewrite would bring it back.
      ReportArchiveError(reread ? isam::Status(isam::NotFound) : reread.status(), OpRead, AccountsArchive, ReReadPosition);
      return {Outcome::failure()};
    }
    const AccountRecord& stored = reread.record();
    if (!sameRecordValues(stored, base)) return {std::nullopt, stored};
    AccountRecord changed = withOwnRecordChanges(party.record, changedHere, stored);
    changed.MastroNumber = stored.MastroNumber;
    changed.AccountType = stored.AccountType;
    changed.FullAccountCode = stored.FullAccountCode;
    const isam::Status written = accounts.put(party.key, changed, isam::Rewrite);
    ReportArchiveError(written, OpWrite, AccountsArchive, RewritePosition);
    if (written != isam::Ok) return {Outcome::failure()};
    if (!commitMade(session.commit(), OpWrite, AccountsArchive, RewritePosition)) return {Outcome::failure()};
    ReportArchiveError(accounts.flush(), OpWrite, AccountsArchive, FlushPosition);
    return {Outcome::success(party.key)};
  });
}

} // namespace zenfo
