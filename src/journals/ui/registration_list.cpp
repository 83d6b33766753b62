#include "journals/ui/registration_list.h"

#include "common/ui/forms/list_lines.h"

#include <QListWidget>

namespace zenfo {

namespace {
constexpr int JournalRole = Qt::UserRole;
constexpr int NumberRole = Qt::UserRole + 1;
} // namespace

void showRegistrationLines(QListWidget* list, const std::vector<RegistrationLine>& lines) {
  QStringList texts;
  texts.reserve(qsizetype(lines.size()));
  for (const RegistrationLine& line : lines) texts << line.text;
  showListLines(list, texts, [&](QListWidgetItem& item, qsizetype i) {
    item.setData(JournalRole, int(lines[size_t(i)].journal));
    item.setData(NumberRole, lines[size_t(i)].registrationNumber);
  });
}

std::optional<ChosenRegistration> chosenRegistration(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  if (!item || !item->isSelected()) return std::nullopt;
  return ChosenRegistration{ReviewJournal(item->data(JournalRole).toInt()), item->data(NumberRole).toString()};
}

} // namespace zenfo
