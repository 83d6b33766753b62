#include "masterdata/account_registration.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/record_images.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {
const QString ErrorTitle = QStringLiteral("Errore");
} // namespace

Outcome registerAccount(const AccountRegistration& entry) {
  const QString name = entry.description.trimmed();
  if (name.isEmpty()) return Outcome::refusal("Non è stata inserita nessuna descrizione", ErrorTitle);
  if (findAccountByName(name)) return Outcome::refusal("Descrizione già registrata", ErrorTitle);
  if (!entry.mastro && entry.mastroName.isEmpty())
    return Outcome::refusal("Non è stato associato nessun mastro", ErrorTitle);

  // The chosen mastro is read before a number is taken: a mastro deleted meanwhile on another
  // workstation then costs no number, and a conto never goes out with another record's fields.
  AccountRecord mastro;
  if (!entry.mastro) {
    if (!findAccountByName(entry.mastroName) || AccountReadRecord.AccountType != MastroKind) {
      if (IsamStatus == 0) IsamStatus = isam::NotFound;
      ReportArchiveError(OpRead, AccountsArchive, 192);
      return Outcome::failure();
    }
    mastro = AccountReadRecord;
  }

  const std::optional<int32_t> number = TakeCounterNumber("conto", 189, 190);
  if (!number) return Outcome::failure();
  const QString key = accountKeyFor(*number);

  ClearAccountWriteRecord();
  AccountWriteRecord.AccountName = name;
  if (entry.mastro) {
    AccountWriteRecord.AccountType = MastroKind;
    AccountWriteRecord.AccountSide = entry.revenues ? RevenuesSide : CostsSide;
    AccountWriteRecord.MastroNumber = key;
    AccountWriteRecord.FullAccountCode = key + QStringLiteral("00000");
  } else {
    AccountWriteRecord.AccountType = ContoKind;
    AccountWriteRecord.AccountSide = mastro.AccountSide;
    AccountWriteRecord.MastroNumber = mastro.MastroNumber;
    AccountWriteRecord.FullAccountCode = mastro.MastroNumber + key;
  }

  if (!putAccountWriteRecord(key, isam::InsertOnly, 194, 195)) return Outcome::failure();
  return Outcome::success(key);
}

} // namespace zenfo
