#include "office/party_contacts.h"

#include "common/data_file_images.h"
#include "common/records/account_record.h"
#include "common/records/table.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

// Along the name index, in one snapshot of the file.
template <typename Visit>
void scanParties(const QString& kind, Visit&& visit) {
  const Table<AccountRecord> accounts = workingContext().table<AccountRecord>();
  accounts.scan(Table<AccountRecord>::on<&AccountRecord::AccountName>, std::nullopt, std::nullopt, Direction::Forward,
                [&](const Read<AccountRecord>& read) {
                  if (read.record.AccountType == kind) visit(read.record);
                  return true;
                });
}

} // namespace

std::vector<AddressBookRow> addressBookRows(const QString& kind) {
  std::vector<AddressBookRow> rows;
  scanParties(kind, [&](const AccountRecord& r) {
    if (r.Phone.isEmpty() && r.Email.isEmpty()) return;
    rows.push_back({r.AccountName, r.Phone, r.Email, r.City, r.Address, r.Fax});
  });
  return rows;
}

QString recipientText(const QString& name, const QString& email) {
  return name.left(31).leftJustified(31, QLatin1Char(' ')) + email;
}

std::vector<MailRecipient> mailRecipients(const QString& kind) {
  std::vector<MailRecipient> recipients;
  scanParties(kind, [&](const AccountRecord& r) {
    const QString address = r.Email.trimmed();
    recipients.push_back({recipientText(r.AccountName, r.Email), address, !address.isEmpty()});
  });
  return recipients;
}

} // namespace zenfo
