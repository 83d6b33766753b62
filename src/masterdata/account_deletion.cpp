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
  return Outcome::refusal("Un conto predefinito non può essere annullato", QStringLiteral("ATTENZIONE"),
                          QStringLiteral("text1"));
}

// The records that name `mastroKey` as their mastro, the mastro itself among them.
int recordsUnderMastro(const QString& mastroKey) {
  int count = 0;
  walkAllAccounts(AccountNameIndex, [&](const QString&, const AccountRecord& record) {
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

Outcome checkAccountToDelete(const QString& name) {
  const std::optional<QString> key = findAccountByName(name);
  if (!key) return Outcome::beepOnly(QStringLiteral("text1"));
  ExchangeCode = *key;
  ExchangeText = AccountReadRecord.AccountName;
  if (isPredefinedAccountKey(*key)) return predefinedRefusal();
  return Outcome::success(*key);
}

Outcome checkAccountDeletable(const QString& name) {
  const std::optional<QString> key = findAccountByName(name);
  if (!key) return Outcome::beepOnly();
  ExchangeCode = *key;
  ExchangeText = AccountReadRecord.AccountName;
  // Checked again here: the name field's check is passed over when the name comes from F5 and
  // the operator clicks at once.
  if (isPredefinedAccountKey(*key)) return predefinedRefusal();
  const AccountRecord found = AccountReadRecord;  // the walks below read into the image
  if (found.AccountType == MastroKind && recordsUnderMastro(found.MastroNumber) > 1)
    return Outcome::refusal("Non può essere annullato - Risultano registrati conti associati", AttentionTitle);
  switch (findInJournals(*key)) {
    case JournalCheck::Lines:
      return Outcome::refusal("Non può essere annullato - Risultano effettuate delle registrazioni",
                              AttentionTitle);
    case JournalCheck::Unreadable:
      return Outcome::failure();
    case JournalCheck::NoLines:
      break;
  }
  return Outcome::success(*key);
}

Outcome deleteAccount(const QString& key) {
  IsamStatus = VmxDelete(AccountFile, key.toStdString());
  ReportArchiveError(OpDelete, AccountsArchive, 221);
  if (IsamStatus != 0) return Outcome::failure();
  IsamStatus = VmxFlush(AccountFile);
  ReportArchiveError(OpWrite, AccountsArchive, 222);
  return Outcome::success(key);
}

} // namespace zenfo
