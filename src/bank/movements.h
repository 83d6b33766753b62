// Money moving between the bank and cash accounts: posting movements with their balances and
// cancelling one. Every operation is one unit: it takes its record locks first, always in one
// order (due dates by file then key, accounts by key, the counter "mcc"), re-reads what it
// locked, writes every change to "cx", "cc", the due-date files and the counter through one
// engine unit committed once, and lets go of its locks before it tells anything. A failure at
// any write, or a process killed at any point, leaves every file as it was: never a movement
// without its balance, never a due date closed on a missing movement. Nothing here asks a
// question but the wait for a lock another workstation holds.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "common/records/bank_records.h"
#include "common/records/due_date_record.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zenfo {

// One movement to post. The account must exist when the unit runs.
struct MovementEntry {
  QString accountKey;
  QString date; // yyyymmdd
  QString description;
  Currency debit;  // raises the balance
  Currency credit; // lowers it
  bool fromPayment = false;
};

// How a movement's number is taken when the number drawn from "mcc" is already in "cx".
enum class TakenNumber {
  Next,        // the counter's next number, until one is free
  Plus1000ThenNext, // first the refused number plus 1000, then the next ones
};

struct PostedMovement {
  MovementEntry entry;
  TakenNumber onTaken = TakenNumber::Next;
};

// Posts the movements and moves their accounts' balances as one unit. Done carries the first
// movement's key; `keys`, when given, receives every key in order. A failure comes back
// unreported (the window reports it after the locks are gone); an account no longer in "cc" is
// a failed read at 1147.
Outcome postMovements(const std::vector<PostedMovement>& movements, QStringList* keys = nullptr);

// The due dates a payment closes, each with the amount it was listed with.
struct PaidDueDate {
  QString key;
  Currency listedAmount;
};
struct DueDatePayment {
  DueBook book = DueBook::Customers;
  QString paymentDate; // yyyymmdd
  std::vector<PaidDueDate> dueDates;
};

// A payment: its movement (flagged as coming from a payment) with its balance, and every due
// date it pays stamped with the payment date and the movement's key, as one unit. The due dates
// are locked first, then the account, then "mcc". A due date that, read again under its lock,
// is gone, paid or no longer of the amount listed writes nothing: "Una delle scadenze
// selezionate risulta variata o già pagata", with the focus on "List1" (the list is stale).
// Done carries the movement's key; a failure comes back unreported, at the payment's positions.
Outcome postPayment(const MovementEntry& movement, const DueDatePayment& paid);

// A deposit or withdrawal of REGMOVCC.
Outcome postMovement(const MovementEntry& entry);
// A transfer of `amount` from the account `creditAccount` to `debitAccount`: the receiving
// account's movement first, then the giving one's (a taken number for it jumps 1000 further on).
Outcome postTransfer(const QString& date, const QString& debitAccount, const QString& creditAccount,
                     const QString& description, Currency amount, QStringList* keys = nullptr);

// Deletes the movement `key`, reverses its effect on its account's balance and, for a movement
// the payment registration wrote, empties PaymentDate and MovementKey of every due date of "sd"
// and "sf" that holds its key. A movement no longer in "cx" is a failed read at 8502; an
// account that cannot be read deletes nothing (8503).
Outcome cancelMovement(const QString& key);

} // namespace zenfo
