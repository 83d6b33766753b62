#include "masterdata/account_change.h"

#include "common/lookups/name_index.h"
#include "common/archive_errors.h"
#include "common/lookups/look_up.h"
#include "common/globals.h"
#include "common/typed_text.h"
#include "common/own_changes.h"
#include "common/work_session.h"
#include "common/record_images.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {
const QString NameField = QStringLiteral("text7");
const QString AccountChangeDescriptionField = QStringLiteral("text1");
} // namespace

Outcome changeAccountName(const QString& key, const QString& chosenName, const QString& newDescription) {
  // Trimmed as at registration: "Spese " beside "Spese" would be two accounts the operator
  // cannot tell apart, and a name typed without the blank would never find the first.
  const QString name = storedLineText(newDescription);
  if (name.isEmpty()) return Outcome::refusal("Non è stata inserita la descrizione", ErrorTitle, AccountChangeDescriptionField);
  // A name that could not be looked up is not known to be free; another entry's name in other
  // letters is taken too, while the account may change the letters of its own (its name as it
  // stands is no change).
  if (name == chosenName) return Outcome::refusal("Descrizione già registrata", ErrorTitle, AccountChangeDescriptionField);
  ChartEntry same;
  switch (findChartSameName(name, 199, same, key)) {
    case Lookup::Found: return Outcome::refusal("Descrizione già registrata", ErrorTitle, AccountChangeDescriptionField);
    case Lookup::Failed: return Outcome::failure();
    case Lookup::NotFound: break;
  }

  // The record is read again inside a unit of its own, so the rewrite carries its present fields
  // and nobody writes it between the look and the rewrite; a record that is gone or is no chart
  // entry is left alone rather than rewritten from whatever the image holds.
  if (key.isEmpty()) return Outcome::beepOnly(NameField);
  const Accounts accounts = accountsTable();
  return saveOverChangesElsewhere(
      chosenName, QStringLiteral("La scheda del conto ") + chosenName, [&](const QString& base) -> SaveAttempt<QString> {
        WorkSession session;
        if (!session.begin(accounts)) {
          ReportArchiveError(session.status(), OpWrite, AccountsArchive, 199);
          return {Outcome::failure()};
        }
        const Read<AccountRecord> stored = accounts.find(key);
        if (!stored) {
          ReportArchiveError(stored.status(), OpRead, AccountsArchive, 199);
          return {Outcome::failure()};
        }
        if (!isChartEntry(stored.record())) return {Outcome::beepOnly(NameField)};
        // Renamed on another workstation since it was chosen: the operator says which name stays.
        if (stored.record().AccountName != base) return {std::nullopt, stored.record().AccountName};
        AccountRecord renamed = withoutSpareFields(stored.record());
        renamed.AccountName = name;
        const isam::Status written = accounts.put(key, renamed, isam::Rewrite);
        ReportArchiveError(written, OpWrite, AccountsArchive, 199);
        if (written != isam::Ok) return {Outcome::failure()};
        if (!commitMade(session.commit(), OpWrite, AccountsArchive, 199)) return {Outcome::failure()};
        ReportArchiveError(accounts.flush(), OpWrite, AccountsArchive, 200);
        return {Outcome::success(key)};
      });
}

} // namespace zenfo
