#include "masterdata/party_change.h"

#include "common/archive_errors.h"
#include "common/globals.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {

const QString ErrorTitle = QStringLiteral("Errore");
constexpr int16_t RewritePosition = 1158;
constexpr int16_t FlushPosition = 1159;
constexpr int16_t ReReadPosition = 1158;

} // namespace

std::optional<LoadedParty> loadParty(const QString& name, PartyKind kind) {
  const Read<AccountRecord> found = findAccountByName(name);
  if (!found || found.record.AccountType != partyKindCode(kind)) return std::nullopt;
  return LoadedParty{found.key, found.record.AccountName, found.record};
}

Outcome changeParty(const LoadedParty& party, const PartyEntry& entry, PartyKind kind) {
  if (entry.name.trimmed().isEmpty())
    return Outcome::refusal(QStringLiteral("Non è stata inserita la ragione sociale"), ErrorTitle);
  // Nothing loaded: a rewrite would put typed data over a record it was never read from.
  if (party.key.isEmpty()) return Outcome::beepOnly(QStringLiteral("text17"));
  const QString name = entry.name.left(PartyNameLength);
  if (name != party.name) {
    const Read<AccountRecord> other = findAccountByName(name);
    if (other && other.key != party.key)
      return Outcome::refusal(QStringLiteral("Descrizione già registrata"), ErrorTitle, QStringLiteral("text1"));
  }

  const Read<AccountRecord> reread = readAccount(party.key);
  if (!reread || reread.record.AccountType != partyKindCode(kind)) {
    // Deleted on another workstation since it was loaded: a rewrite would bring it back.
    ReportArchiveError(reread ? int16_t(isam::NotFound) : reread.status, OpRead, AccountsArchive, ReReadPosition);
    return Outcome::failure();
  }
  const AccountRecord& stored = reread.record;
  AccountRecord changed;  // the reserved fields go out as zeros and empty texts
  static_cast<AccountLeadingFields&>(changed) = stored;
  changed.SpareAmount1 = changed.SpareAmount2 = changed.SpareAmount3 = 0;
  changed.SpareAmount4 = changed.SpareAmount5 = changed.SpareAmount6 = 0;
  changed.Surname = stored.Surname;
  changed.FirstName = stored.FirstName;
  changed.ForeignPayeeData = stored.ForeignPayeeData;
  changed.Sex = stored.Sex;
  changed.NaturalPersonFlag = stored.NaturalPersonFlag;

  PartyEntry typed = entry;
  typed.name = name;
  if (kind == PartyKind::Customer) {
    AccountRecord customer = changed;
    setPartyFields(customer, typed, kind);
    // A customer's window shows no payee fields, so whatever the record holds there stays.
    customer.BirthDate = stored.BirthDate;
    customer.BirthPlace = stored.BirthPlace;
    customer.BirthProvince = stored.BirthProvince;
    customer.Surname = stored.Surname;
    customer.FirstName = stored.FirstName;
    customer.ForeignPayeeData = stored.ForeignPayeeData;
    customer.Sex = stored.Sex;
    customer.NaturalPersonFlag = stored.NaturalPersonFlag;
    changed = customer;
  } else {
    if (typed.sex.isEmpty()) typed.sex = stored.Sex;
    setPartyFields(changed, typed, kind);
  }
  changed.MastroNumber = stored.MastroNumber;
  changed.AccountType = stored.AccountType;
  changed.FullAccountCode = stored.FullAccountCode;

  if (!putAccount(party.key, changed, isam::Rewrite, RewritePosition, FlushPosition)) return Outcome::failure();
  return Outcome::success(party.key);
}

} // namespace zenfo
