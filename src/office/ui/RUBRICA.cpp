/*
 * Lists the contact details of customers or suppliers in a read-only table. load sets up the
 * columns and chooses customers; after that each choice of an option runs FillAddressBook, which
 * throws the rows away and reads them again.
 */
#include "office/ui/RUBRICA.h"

#include "common/fixed_font.h"
#include "common/hourglass.h"
#include "office/party_contacts.h"
#include "office/ui/notes_window_support.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace zenfo {

namespace {

// One width for each heading, in the order of columnHeadings. FillAddressBook gives its fields in
// that order too, so a new column has to be added in all three places and in the loop bound of
// SetAddressBookColumns.
const int ColumnWidths[] = {240, 130, 130, 210, 210, 130};  // pixels

QStringList columnHeadings() {
  return {QStringLiteral("Nominativo"), QStringLiteral("Tel."),      QStringLiteral("Email"),
          QStringLiteral("Città"),      QStringLiteral("Indirizzo"), QStringLiteral("Fax")};
}

FormSpec rubricaSpec() {
  FormSpec spec;
  spec.name = RUBRICA::WindowName;
  spec.caption = QStringLiteral("Rubrica");
  spec.width = 16200;
  spec.height = 6360;
  return spec;
}

ControlTable rubricaControls() {
  return {
      ctl::option("Option1", QStringLiteral("Clienti"), 120, 120, 1335, 255).tabIndex(0),
      ctl::option("Option2", QStringLiteral("Fornitori"), 1560, 120, 1335, 255).tabIndex(1),
      ctl::listView("XPLV1", columnHeadings(), 120, 480, 15960, 5760).font(FixedFontFamily, 9).tabIndex(2).spokenName(QStringLiteral("Nominativi")),
  };
}

} // namespace

RUBRICA::RUBRICA() : EscClosingForm(rubricaSpec(), rubricaControls(), {"Option1", "Option2", "XPLV1"}) {
  auto* list = control<QTreeWidget>("XPLV1");
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows stay in the order addressBookRows gives them.
  list->setSortingEnabled(false);
  list->setContextMenuPolicy(Qt::PreventContextMenu);
  onClick("Option1", [this] {
    if (isChecked("Option1")) FillAddressBook();
  });
  onClick("Option2", [this] {
    if (isChecked("Option2")) FillAddressBook();
  });
}

void RUBRICA::load() {
  // Comes before the option is chosen because it empties the list: run afterwards, it would remove
  // rows already filled in.
  SetAddressBookColumns();
  setChecked("Option1", true);
}

void RUBRICA::SetAddressBookColumns() {
  auto* list = control<QTreeWidget>("XPLV1");
  list->clear();
  list->setHeaderLabels(columnHeadings());
  for (int column = 0; column < 6; ++column) list->setColumnWidth(column, ColumnWidths[column]);
}

// The list shows each text as it is: an "&" needs no doubling here to show once.
void RUBRICA::FillAddressBook() {
  const Hourglass busy;
  auto* list = control<QTreeWidget>("XPLV1");
  // Painting is held off until the new rows are in, so the emptied list is not seen. It must be
  // turned on again at the end or the list stays frozen.
  list->setUpdatesEnabled(false);
  list->clear();
  // Customers are the fallback: whenever Option2 is not checked the kind is "c".
  const QString kind = isChecked("Option2") ? QStringLiteral("f") : QStringLiteral("c");
  QList<QTreeWidgetItem*> items;
  for (const AddressBookRow& row : addressBookRows(kind))
    items << new QTreeWidgetItem(QStringList{row.name, row.phone, row.email, row.city, row.address, row.fax});
  // The tree takes ownership of the items here and deletes them at the next clear.
  list->addTopLevelItems(items);
  list->setUpdatesEnabled(true);
}

} // namespace zenfo
