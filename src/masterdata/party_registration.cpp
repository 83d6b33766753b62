#include "masterdata/party_registration.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/record_images.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {

const QString ErrorTitle = QStringLiteral("Errore");
constexpr int16_t CounterReadPosition = 1150;
constexpr int16_t CounterWritePosition = 1151;
constexpr int16_t InsertPosition = 1152;
constexpr int16_t FlushPosition = 1153;

} // namespace

Outcome checkNewPartyName(const QString& name) {
  if (name.trimmed().isEmpty()) return Outcome::success();
  // Stored names carry no blanks around them: both forms are looked up, so " Rossi" cannot slip
  // past "Rossi".
  if (findAccountByName(name) || findAccountByName(name.trimmed().left(PartyNameLength)))
    return Outcome::refusal(QStringLiteral("Già registrato"), ErrorTitle, QStringLiteral("text1"));
  return Outcome::success();
}

Outcome registerParty(const PartyEntry& entry, PartyKind kind) {
  const QString name = entry.name.trimmed().left(PartyNameLength);
  if (name.isEmpty()) return Outcome::refusal(QStringLiteral("Non è stata inserita la ragione sociale"), QString());
  // Another workstation may have registered the name since the field was left.
  if (Outcome taken = checkNewPartyName(name); !taken.done()) return taken;

  ClearAccountWriteRecord();
  PartyEntry stored = entry;
  stored.name = name;
  setPartyFields(AccountWriteRecord, stored, kind);

  QString key;
  for (;;) {
    const std::optional<int32_t> number = TakeCounterNumber("conto", CounterReadPosition, CounterWritePosition);
    if (!number) return Outcome::failure();
    key = accountKeyFor(*number);
    AccountWriteRecord.FullAccountCode = partyMastro(kind) + key;
    IsamStatus = VmxPut(AccountFile, key.toStdString(), AccountWriteRecord.toRecord(), isam::InsertOnly);
    if (IsamStatus != isam::Duplicate) break;
    // Only a key put meanwhile under this number is worth the next number; a refusal for any
    // other reason would refuse every number the same way.
    const int16_t refusal = IsamStatus;
    const bool keyTaken = readAccount(key);
    IsamStatus = refusal;
    if (!keyTaken) break;
  }
  ReportArchiveError(OpWrite, AccountsArchive, InsertPosition);
  if (IsamStatus != 0) return Outcome::failure();
  IsamStatus = VmxFlush(AccountFile);
  ReportArchiveError(OpWrite, AccountsArchive, FlushPosition);

  ExchangeText = key;
  CopyPartyToNextYear();
  return Outcome::success(key);
}

void CopyPartyToNextYear() {
  ExchangeCode = QString::number(WorkYear.toInt() + 1);
  const QString path = DataFileNameFor(DataPath, ExchangeCode, CompanyCode, "pc");
  int32_t handle = 0;
  if (VmxOpen(path.toStdString(), 0, 3, handle, DataFilePassword()) != 0) return;
  std::string indexValue, foundKey;
  isam::Record found;
  const bool nameThere = VmxGet(handle, AccountNameIndex, isam::Find, AccountWriteRecord.AccountName.toStdString(),
                                indexValue, foundKey, found) == 0;
  if (!nameThere) VmxPut(handle, ExchangeText.toStdString(), AccountWriteRecord.toRecord(), isam::InsertOnly);
  VmxClose(handle);
}

} // namespace zenfo
