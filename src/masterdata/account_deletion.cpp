#include "masterdata/account_deletion.h"

#include "common/lookups/name_index.h"
#include "common/archive_errors.h"
#include "common/lookups/look_up.h"
#include "common/data_file_images.h"
#include "common/records/table.h"
#include "common/globals.h"
#include "common/work_session.h"
#include "masterdata/accounts_file.h"

#include <initializer_list>
#include <optional>

namespace zenfo {

namespace {

const QString AttentionTitle = QStringLiteral("Attenzione");
// Where a journal the check could not read is reported.
constexpr int16_t JournalFindPosition = 223;
constexpr int16_t AccountLookupPosition = 220;

Outcome predefinedRefusal() {
  return Outcome::refusal("Un conto predefinito non può essere annullato", QStringLiteral("ATTENZIONE"),
                          QStringLiteral("text1"));
}

// The records that name `mastroKey` as their mastro, the mastro itself among them; none when the
// chart could not be read whole (reported).
[[nodiscard]] std::optional<int> recordsUnderMastro(const QString& mastroKey) {
  int count = 0;
  const bool whole = walkAllAccounts(AccountNameIndex, [&](const QString&, const AccountRecord& record) {
    if (record.MastroNumber == mastroKey) ++count;
    return true;
  });
  if (!whole) return std::nullopt;
  return count;
}

enum class JournalCheck { NoLines, Lines, Unreadable };

// Finds `key` on each of `indexes` of one journal, opened around the finds unless a window has it
// open. A line is there when the engine finds it, whether or not its record can be read.
template <typename R>
JournalCheck findInJournal(const QString& key, std::initializer_list<typename Table<R>::Index> indexes) {
  WorkSession session;
  if (!session.useShared<R>()) return JournalCheck::Unreadable; // the open was reported
  const Table<R> journal = workingContext().tableAsOpen<R>();
  bool found = false;
  for (const auto index : indexes) {
    const isam::Status status = journal.find(index, key).status();
    if (status == isam::Ok || status == isam::Corrupt) found = true;
    // A journal that could not be answered is not one without lines (reported).
    else if (status != isam::NotFound && !readFinished(status, journal.archive(), JournalFindPosition))
      return JournalCheck::Unreadable;
  }
  return found ? JournalCheck::Lines : JournalCheck::NoLines;
}

// Every find is made, as the operator would see a failing journal reported whatever the others
// hold.
JournalCheck findInJournals(const QString& accountKey) {
  using Purchases = Table<PurchaseJournalRecord>;
  using Sales = Table<SalesJournalRecord>;
  using Receipts = Table<ReceiptsJournalRecord>;
  const JournalCheck checks[] = {
      findInJournal<PurchaseJournalRecord>(
          accountKey, {Purchases::on<&PurchaseJournalRecord::AccountKey>, Purchases::on<&PurchaseJournalRecord::PartyKey>}),
      findInJournal<SalesJournalRecord>(
          accountKey, {Sales::on<&SalesJournalRecord::AccountKey>, Sales::on<&SalesJournalRecord::PartyKey>}),
      findInJournal<ReceiptsJournalRecord>(accountKey, {Receipts::on<&ReceiptsJournalRecord::AccountKey>}),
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
  // In any letter case, as the name field takes it.
  ChartEntry found;
  switch (findChartNameAnyCase(name, NameKind::ChartEntry, AccountLookupPosition, found)) {
    case Lookup::Found: break;
    case Lookup::NotFound: return Outcome::beepOnly(QStringLiteral("text1"));
    case Lookup::Failed: return Outcome::failure();
  }
  ExchangeCode = found.key;
  ExchangeText = found.record.AccountName;
  if (isPredefinedAccountKey(found.key)) return predefinedRefusal();
  return Outcome::success(found.key);
}

Outcome checkAccountDeletable(const QString& name) {
  ChartEntry read;
  switch (findChartNameAnyCase(name, NameKind::ChartEntry, AccountLookupPosition, read)) {
    case Lookup::Found: break;
    case Lookup::NotFound: return Outcome::beepOnly();
    case Lookup::Failed: return Outcome::failure();
  }
  const QString key = read.key;
  const AccountRecord& found = read.record;
  ExchangeCode = key;
  ExchangeText = found.AccountName;
  // Checked again here: the name field's check is passed over when the name comes from F5 and
  // the operator clicks at once.
  if (isPredefinedAccountKey(key)) return predefinedRefusal();
  if (found.AccountType == MastroKind) {
    const std::optional<int> under = recordsUnderMastro(found.MastroNumber);
    if (!under) return Outcome::failure();
    if (*under > 1)
      return Outcome::refusal("Non può essere annullato - Risultano registrati conti associati", AttentionTitle);
  }
  switch (findInJournals(key)) {
    case JournalCheck::Lines:
      return Outcome::refusal("Non può essere annullato - Risultano effettuate delle registrazioni",
                              AttentionTitle);
    case JournalCheck::Unreadable:
      return Outcome::failure();
    case JournalCheck::NoLines:
      break;
  }
  return Outcome::success(key);
}

Outcome deleteAccount(const QString& key) {
  const Accounts accounts = accountsTable();
  const isam::Status removed = accounts.remove(key);
  ReportArchiveError(removed, OpDelete, AccountsArchive, 221);
  if (removed != 0) return Outcome::failure();
  ReportArchiveError(accounts.flush(), OpWrite, AccountsArchive, 222);
  return Outcome::success(key);
}

} // namespace zenfo
