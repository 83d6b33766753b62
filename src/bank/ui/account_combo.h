// A list of bank accounts in a combo: each item keeps its account's key, by which the window
// finds the chosen account again, whatever name it shares with another.
#pragma once

#include "bank/bank_accounts.h"

#include <QString>

#include <vector>

class QComboBox;

namespace zenfo {

// Replaces the combo's items with the accounts, leaving none chosen; the combo's own signals
// stay quiet while it fills.
void fillAccountCombo(QComboBox* combo, const std::vector<BankAccountItem>& accounts);
// The key of the item chosen, empty when none is. In a combo that takes typing, the item the
// typed text names (the one chosen when two bear that name); empty for a text no item has.
QString chosenAccountKey(const QComboBox* combo);

} // namespace zenfo
