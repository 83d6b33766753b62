// The bank accounts of "cc": the lists the windows offer, registration under a number of
// "conto", the change of an account's data, its deletion, and the duplicate-name test.
#pragma once

#include "common/lookups/look_up.h"
#include "common/forms/outcome.h"
#include "common/records/bank_records.h"

#include <QString>

#include <optional>
#include <vector>

namespace zenfo {

// One account of a list: the name as the name index holds it and the account's key, by which
// a chosen item is found again (two accounts may bear one name).
struct BankAccountItem {
  QString key;
  QString name;
  bool operator==(const BankAccountItem&) const = default;
};

enum class CashAccountListed { No, Yes };

// The accounts of "cc" in the order a reader expects of names, the cash account "99999" only when asked for; none when "cc"
// could not be read whole (reported).
std::vector<BankAccountItem> listBankAccounts(CashAccountListed cash);

// What the account windows type: fields 1 to 10 of the record.
struct BankAccountEntry {
  QString name; // stored trimmed
  QString address;
  QString city;
  QString accountNumber;
  QString abi;
  QString cab;
  QString phone;
  QString extraLine;
  QString fax;
  QString notes; // the notes box's rich text
  bool operator==(const BankAccountEntry&) const = default;
};

BankAccountEntry bankAccountEntryOf(const BankAccountRecord& record);

// Whether an account already bears the name: the trimmed text is looked up in the name index.
// Failed when the file did not open or the look-up could not be read (reported): a name not
// known to be free.
Lookup findBankAccountName(const QString& typed);
// Whether the name typed for the account listed as `listed` is another name than its own,
// capitals and surrounding blanks aside.
bool isBankAccountRenamed(const QString& typed, const QString& listed);

// The account under `key`; empty when there is none, or when it cannot be read (reported).
[[nodiscard]] std::optional<BankAccountRecord> readBankAccount(const QString& key);

// A new account under the next number of "conto" (a number whose key "cc" already holds is
// passed over), balances 0. An empty description is refused and writes nothing. Done carries
// the key. A failed write comes back unreported.
Outcome registerBankAccount(const BankAccountEntry& entry);

// Fields 1 to 10 of the account `key`: those the window changed from `loaded` (as it read them)
// to `typed`, over the account as the file holds it when the account's lock is granted, the
// balances and the spare fields as they are then. Data saved by another window since `loaded`
// was read are told and the operator asked first, with no lock held
// (confirmSaveOverChangesElsewhere); "NO" writes nothing. An account no longer there:
// "L'operazione non è stata effettuata", nothing written.
Outcome changeBankAccount(const QString& key, const BankAccountEntry& loaded, const BankAccountEntry& typed);

// Deletes the account `key` unless a movement names it ("Il conto corrente non può essere
// cancellato perchè già movimentato"); both under the account's lock, which every movement
// writer takes before it inserts.
Outcome deleteBankAccount(const QString& key);

} // namespace zenfo
