#include "masterdata/party_change.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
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
  const std::optional<QString> key = findAccountByName(name);
  if (!key || AccountReadRecord.AccountType != partyKindCode(kind)) return std::nullopt;
  return LoadedParty{*key, AccountReadRecord.AccountName};
}

Outcome changeParty(const LoadedParty& party, const PartyEntry& entry, PartyKind kind) {
  if (entry.name.trimmed().isEmpty())
    return Outcome::refusal(QStringLiteral("Non è stata inserita la ragione sociale"), ErrorTitle);
  // Nothing loaded: a rewrite would put typed data over a record it was never read from.
  if (party.key.isEmpty()) return Outcome::beepOnly(QStringLiteral("text17"));
  const QString name = entry.name.left(PartyNameLength);
  if (name != party.name) {
    const std::optional<QString> other = findAccountByName(name);
    if (other && *other != party.key)
      return Outcome::refusal(QStringLiteral("Descrizione già registrata"), ErrorTitle, QStringLiteral("text1"));
  }

  if (!readAccount(party.key) || AccountReadRecord.AccountType != partyKindCode(kind)) {
    // Deleted on another workstation since it was loaded: a rewrite would bring it back.
    if (IsamStatus == 0) IsamStatus = isam::NotFound;
    ReportArchiveError(OpRead, AccountsArchive, ReReadPosition);
    return Outcome::failure();
  }
  const AccountRecord stored = AccountReadRecord;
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

  AccountWriteRecord = changed;
  if (!putAccountWriteRecord(party.key, isam::Rewrite, RewritePosition, FlushPosition)) return Outcome::failure();
  return Outcome::success(party.key);
}

} // namespace zenfo
