/*
 * Fills account combos and reads the choice back as a key, for fixed and editable combos alike.
 */
#include "bank/ui/account_combo.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace zenfo {

void fillAccountCombo(QComboBox* combo, const std::vector<BankAccountItem>& accounts) {
  const QSignalBlocker quiet(combo);
  combo->clear();
  for (const BankAccountItem& account : accounts) combo->addItem(account.name, account.key);
  // Qt makes the first item added to an empty combo current, so the choice is removed after
  // filling.
  combo->setCurrentIndex(-1);
}

QString chosenAccountKey(const QComboBox* combo) {
  const int current = combo->currentIndex();
  if (!combo->isEditable()) return current < 0 ? QString() : combo->itemData(current).toString();
  const QString typed = combo->currentText();
  // Typing can leave the index on an item whose text no longer matches, so the index counts only
  // while the two agree.
  if (current >= 0 && combo->itemText(current) == typed) return combo->itemData(current).toString();
  const int named = combo->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
  return named < 0 ? QString() : combo->itemData(named).toString();
}

} // namespace zenfo
