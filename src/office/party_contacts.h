// The customers' and suppliers' contacts as the address book and the e-mail window list them:
// the parties of one kind along the name index of "pc", in name order. A read
// that fails ends the list where it is; nothing is reported.
#pragma once

#include <QString>

#include <vector>

namespace zenfo {

// One row of the address book, the texts as stored.
struct AddressBookRow {
  QString name, phone, email, city, address, fax;
  bool operator==(const AddressBookRow&) const = default;
};

// The parties of `kind` ("c" customers, "f" suppliers) with a telephone or an e-mail; none when the
// chart could not be read whole (reported), as for mailRecipients.
std::vector<AddressBookRow> addressBookRows(const QString& kind);

// One entry of the recipient list: the text it shows, the whole address it sends to (without
// blanks at either end), and whether it starts selected (it has an address).
struct MailRecipient {
  QString text;
  QString address;
  bool selected = false;
  bool operator==(const MailRecipient&) const = default;
};

// The name in 31 characters (cut or filled with blanks), then the e-mail as stored.
QString recipientText(const QString& name, const QString& email);

// Every party of `kind`.
std::vector<MailRecipient> mailRecipients(const QString& kind);

} // namespace zenfo
