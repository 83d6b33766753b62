#include "masterdata/account_registration.h"

#include "common/lookups/name_index.h"
#include "common/archive_errors.h"
#include "common/lookups/look_up.h"
#include "common/counters.h"
#include "common/globals.h"
#include "common/typed_text.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

Outcome registerAccount(const AccountRegistration& entry) {
  AccountRecord written;
  return registerAccount(entry, written);
}

Outcome registerAccount(const AccountRegistration& entry, AccountRecord& written) {
  const QString name = storedLineText(entry.description);
  if (name.isEmpty()) return Outcome::refusal("Non è stata inserita nessuna descrizione", ErrorTitle);
  // A name that could not be looked up is not known to be free; the same name in other letters
  // is no new account.
  ChartEntry same;
  switch (findChartSameName(name, 192, same)) {
    case Lookup::Found: return Outcome::refusal("Descrizione già registrata", ErrorTitle);
    case Lookup::Failed: return Outcome::failure();
    case Lookup::NotFound: break;
  }
  if (!entry.mastro && entry.mastroName.isEmpty())
    return Outcome::refusal("Non è stato associato nessun mastro", ErrorTitle);

  // The chosen mastro is read before a number is taken: a mastro deleted meanwhile on another
  // workstation then costs no number, and a conto never goes out with another record's fields.
  AccountRecord mastro;
  if (!entry.mastro) {
    const Read<AccountRecord> chosen = findAccountByName(entry.mastroName);
    if (!chosen || chosen.record().AccountType != MastroKind) {
      ReportArchiveError(chosen ? isam::Status(isam::NotFound) : chosen.status(), OpRead, AccountsArchive, 192);
      return Outcome::failure();
    }
    mastro = chosen.record();
  }

  const std::optional<int32_t> number = takeCounterNumber("conto", 189, 190);
  if (!number) return Outcome::failure();
  const QString key = accountKeyFor(*number);

  AccountRecord account;
  account.AccountName = name;
  if (entry.mastro) {
    account.AccountType = MastroKind;
    account.AccountSide = entry.revenues ? RevenuesSide : CostsSide;
    account.MastroNumber = key;
    account.FullAccountCode = key + QStringLiteral("00000");
  } else {
    account.AccountType = ContoKind;
    account.AccountSide = mastro.AccountSide;
    account.MastroNumber = mastro.MastroNumber;
    account.FullAccountCode = mastro.MastroNumber + key;
  }
  if (!putAccount(key, account, isam::InsertOnly, 194, 195)) return Outcome::failure();
  written = account;
  return Outcome::success(key);
}

} // namespace zenfo
