/*
 * Fills and reads the combos of the archive windows. The year list depends on the company list:
 * the name is looked up, its code gives the opened years, and an unknown name leaves the years
 * empty.
 */
#include "archives/ui/archive_window_support.h"

#include "archives/archive_years.h"
#include "archives/company_slots.h"
#include "common/archive_errors.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/message.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QSignalBlocker>

namespace zenfo {

void ListArchiveYears(Form& window, const QString& companyList, const QString& yearList, int16_t position,
                      bool preselect) {
  const QString name = window.text(companyList);
  // Returns before the clear, so an empty company name leaves the year list as it was.
  if (name.isEmpty()) return;
  auto* years = window.control<QComboBox>(yearList);
  years->clear();
  const CompanyFound found = findCompanyByName(name);
  ReportArchiveError(found.status, OpRead, 3, position);
  if (found.code.isEmpty()) return;
  years->addItems(openedArchiveYears(found.code));
  // findText gives -1 when the current year is not listed, which leaves no entry selected, just as
  // without `preselect`.
  years->setCurrentIndex(preselect ? years->findText(QString::number(currentDate().year())) : -1);
  if (years->currentIndex() < 0) years->setEditText(QString());
}

void fillWithoutChoice(Form& window, const QString& combo, const QStringList& items) {
  auto* box = window.control<QComboBox>(combo);
  const QSignalBlocker blocker(box);
  box->clear();
  box->addItems(items);
  // Adding items to an empty combo can select the first one, so the choice is removed afterwards,
  // with signals still blocked.
  box->setCurrentIndex(-1);
  if (box->isEditable()) box->setEditText(QString());
}

QStringList comboItems(Form& window, const QString& combo) {
  QStringList items;
  auto* box = window.control<QComboBox>(combo);
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

} // namespace zenfo
