#include "masterdata/account_deletion.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "masterdata/accounts_file.h"

#include <initializer_list>

namespace zenfo {

namespace {

const QString AttentionTitle = QStringLiteral("Attenzione");

Outcome predefinedRefusal() {
  return Outcome::Refusal("Un conto predefinito non può essere annullato", QStringLiteral("ATTENZIONE"),
                          QStringLiteral("text1"));
}

// The records that name `mastroKey` as their mastro, the mastro itself among them.
int recordsUnderMastro(const QString& mastroKey) {
  int count = 0;
  WalkAllAccounts(AccountNameIndex, [&](const QString&, const AccountRecord& record) {
    if (record.MastroNumber == mastroKey) ++count;
    return true;
  });
  return count;
}

enum class JournalCheck { NoLines, Lines, Unreadable };

// Finds `key` on each of `indexes` of one journal, opened and closed around the finds.
JournalCheck findInJournal(void (*open)(), void (*close)(), const int32_t& handle, const std::string& key,
                           std::initializer_list<int> indexes) {
  open();
  if (handle == 0) return JournalCheck::Unreadable;
  bool found = false;
  for (int index : indexes) {
    std::string indexValue, primaryKey;
    isam::Record values;
    IsamStatus = VmxGet(handle, index, isam::Find, key, indexValue, primaryKey, values);
    if (IsamStatus == 0) found = true;
  }
  close();
  return found ? JournalCheck::Lines : JournalCheck::NoLines;
}

// Every find is made, as the operator would see a failing journal reported whatever the others
// hold.
JournalCheck findInJournals(const QString& accountKey) {
  const std::string key = accountKey.toStdString();
  const JournalCheck checks[] = {
      findInJournal(OpenPurchaseJournalFile, ClosePurchaseJournalFile, PurchaseJournalFile, key, {12, 5}),
      findInJournal(OpenSalesJournalFile, CloseSalesJournalFile, SalesJournalFile, key, {11, 4}),
      findInJournal(OpenReceiptsJournalFile, CloseReceiptsJournalFile, ReceiptsJournalFile, key, {9}),
  };
  JournalCheck result = JournalCheck::NoLines;
  for (JournalCheck check : checks) {
    if (check == JournalCheck::Lines) return JournalCheck::Lines;
    if (check == JournalCheck::Unreadable) result = JournalCheck::Unreadable;
  }
  return result;
}

} // namespace

Outcome CheckAccountToDelete(const QString& name) {
  const std::optional<QString> key = FindAccountByName(name);
  if (!key) return Outcome::BeepOnly(QStringLiteral("text1"));
  ExchangeCode = *key;
  ExchangeText = AccountReadRecord.AccountName;
  if (IsPredefinedAccountKey(*key)) return predefinedRefusal();
  return Outcome::Ok(*key);
}

Outcome CheckAccountDeletable(const QString& name) {
  const std::optional<QString> key = FindAccountByName(name);
  if (!key) return Outcome::BeepOnly();
  ExchangeCode = *key;
  ExchangeText = AccountReadRecord.AccountName;
  // Checked again here: the name field's check is passed over when the name comes from F5 and
  // the operator clicks at once.
  if (IsPredefinedAccountKey(*key)) return predefinedRefusal();
  const AccountRecord found = AccountReadRecord;  // the walks below read into the image
  if (found.AccountType == MastroKind && recordsUnderMastro(found.MastroNumber) > 1)
    return Outcome::Refusal("Non può essere annullato - Risultano registrati conti associati", AttentionTitle);
  switch (findInJournals(*key)) {
    case JournalCheck::Lines:
      return Outcome::Refusal("Non può essere annullato - Risultano effettuate delle registrazioni",
                              AttentionTitle);
    case JournalCheck::Unreadable:
      return Outcome::Failure();
    case JournalCheck::NoLines:
      break;
  }
  return Outcome::Ok(*key);
}

Outcome DeleteAccount(const QString& key) {
  IsamStatus = VmxDelete(AccountFile, key.toStdString());
  ReportArchiveError(OpDelete, AccountsArchive, 221);
  if (IsamStatus != 0) return Outcome::Failure();
  IsamStatus = VmxFlush(AccountFile);
  ReportArchiveError(OpWrite, AccountsArchive, 222);
  return Outcome::Ok(key);
}

} // namespace zenfo
