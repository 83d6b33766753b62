/*
 * Empties the shared row arrays and builds a registration entry from the texts, through one table
 * of member pointers and lengths.
 */
#include "Importazione/import_values.h"

#include "common/typed_text.h"

namespace zenfo {

void clearImportValues() {
  for (QString& value : ImportValues) value.clear();
  ImportNumberCells.fill(false);
}

PartyEntry importedEntry() {
  struct Element {
    QString PartyEntry::*field;
    int length;
  };
  // Position decides the element: index 0 takes ImportValues[1], the name, so reordering these
  // lines would put cells in the wrong fields. The notes are left out, as they are not cut.
  static constexpr std::array<Element, ImportedFieldCount - 1> elements{{
      {&PartyEntry::name, PartyNameLength},
      {&PartyEntry::nameLine2, PartyNameLength},
      {&PartyEntry::address, PartyNameLength},
      {&PartyEntry::city, PartyCityLength},
      {&PartyEntry::province, 2},
      {&PartyEntry::postCode, 5},
      {&PartyEntry::vatNumber, 11},
      {&PartyEntry::fiscalCode, 16},
      {&PartyEntry::phone, PartyPhoneLength},
      {&PartyEntry::fax, PartyPhoneLength},
      {&PartyEntry::email, PartyEmailLength},
  }};
  PartyEntry entry;
  for (std::size_t i = 0; i < elements.size(); ++i) entry.*elements[i].field = leftWhole(ImportValues[i + 1], elements[i].length);
  entry.notes = ImportValues[ImportedFieldCount];
  return entry;
}

} // namespace zenfo
