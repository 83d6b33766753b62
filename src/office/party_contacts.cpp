#include "office/party_contacts.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/records/account_record.h"
#include "common/records/table.h"
#include "common/typed_text.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

// Where a chart that could not be read whole is reported.
constexpr int16_t PartiesReadPosition = 2141;

// Along the name index, in one snapshot of the file. False when the chart could not be read whole
// (reported).
template <typename Visit>
bool scanParties(const QString& kind, Visit&& visit) {
  const Table<AccountRecord> accounts = workingContext().table<AccountRecord>();
  const isam::Status status = accounts.scan(Table<AccountRecord>::on<&AccountRecord::AccountName>, std::nullopt, std::nullopt,
                                       Direction::Forward, [&](const Read<AccountRecord>& read) {
                                         if (read.record().AccountType == kind) visit(read.record());
                                         return true;
                                       });
  return readFinished(status, accounts.archive(), PartiesReadPosition);
}

} // namespace

std::vector<AddressBookRow> addressBookRows(const QString& kind) {
  std::vector<AddressBookRow> rows;
  const bool whole = scanParties(kind, [&](const AccountRecord& r) {
    if (r.Phone.isEmpty() && r.Email.isEmpty()) return;
    rows.push_back({r.AccountName, r.Phone, r.Email, r.City, r.Address, r.Fax});
  });
  if (!whole) return {};
  // As a reader orders names, not as the name index keeps them.
  sortByName(rows, [](const AddressBookRow& row) { return row.name; });
  return rows;
}

QString recipientText(const QString& name, const QString& email) {
  return name.left(31).leftJustified(31, QLatin1Char(' ')) + email;
}

std::vector<MailRecipient> mailRecipients(const QString& kind) {
  std::vector<std::pair<QString, MailRecipient>> named;
  const bool whole = scanParties(kind, [&](const AccountRecord& r) {
    const QString address = r.Email.trimmed();
    named.push_back({r.AccountName, {recipientText(r.AccountName, r.Email), address, !address.isEmpty()}});
  });
  if (!whole) return {};
  // In the order of the address book's names.
  sortByName(named, [](const std::pair<QString, MailRecipient>& one) { return one.first; });
  std::vector<MailRecipient> recipients;
  recipients.reserve(named.size());
  for (auto& [name, recipient] : named) recipients.push_back(std::move(recipient));
  return recipients;
}

} // namespace zenfo
