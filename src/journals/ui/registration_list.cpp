#include "journals/ui/registration_list.h"

#include <QListWidget>

namespace zenfo {

namespace {
constexpr int JournalRole = Qt::UserRole;
constexpr int NumberRole = Qt::UserRole + 1;
} // namespace

void showRegistrationLines(QListWidget* list, const std::vector<RegistrationLine>& lines) {
  list->setUpdatesEnabled(false);
  list->clear();
  for (const RegistrationLine& line : lines) {
    auto* item = new QListWidgetItem(line.text);
    item->setData(JournalRole, int(line.journal));
    item->setData(NumberRole, line.registrationNumber);
    list->addItem(item);
  }
  list->setUpdatesEnabled(true);
}

std::optional<ChosenRegistration> chosenRegistration(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  if (!item || !item->isSelected()) return std::nullopt;
  return ChosenRegistration{ReviewJournal(item->data(JournalRole).toInt()), item->data(NumberRole).toString()};
}

} // namespace zenfo
