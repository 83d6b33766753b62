#include "masterdata/account_change.h"

#include "common/archive_errors.h"
#include "common/globals.h"
#include "common/record_images.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {
const QString ErrorTitle = QStringLiteral("Errore");
const QString NameField = QStringLiteral("text7");
const QString DescriptionField = QStringLiteral("text1");
} // namespace

Outcome changeAccountName(const QString& key, const QString& newDescription) {
  // Trimmed as at registration: "Spese " beside "Spese" would be two accounts the operator
  // cannot tell apart, and a name typed without the blank would never find the first.
  const QString name = newDescription.trimmed();
  if (name.isEmpty()) return Outcome::refusal("Non è stata inserita la descrizione", ErrorTitle, DescriptionField);
  if (findAccountByName(name)) return Outcome::refusal("Descrizione già registrata", ErrorTitle, DescriptionField);

  // The record is read again, so the rewrite carries its present fields; a record that is gone
  // or is no chart entry is left alone rather than rewritten from whatever the image holds.
  if (key.isEmpty()) return Outcome::beepOnly(NameField);
  const Read<AccountRecord> stored = readAccount(key);
  if (!stored) {
    ReportArchiveError(stored.status, OpRead, AccountsArchive, 199);
    return Outcome::failure();
  }
  if (!isChartEntry(stored.record)) return Outcome::beepOnly(NameField);
  AccountRecord renamed = withoutSpareFields(stored.record);
  renamed.AccountName = name;
  if (!putAccount(key, renamed, isam::Rewrite, 199, 200)) return Outcome::failure();
  return Outcome::success(key);
}

} // namespace zenfo
