// The hand-over of one source row from the import tool's main window to its registration
// windows: `ImportValues`, 40 texts of which elements 1 to 12 carry the row's mapped cells.
#pragma once

#include "masterdata/party_record.h"
#include "platform/enrolment.h"

#include <QString>

#include <array>

namespace zenfo {

// Element 0 is unused, as the elements are numbered from 1.
inline std::array<QString, 41> ImportValues;
ZENFO_ENROLLED(ImportValues);

// Beside each element, whether its cell held a number in the source (an Excel number cell, a
// numeric Access column), whose leading zeros the source no longer has.
inline std::array<bool, 41> ImportNumberCells{};
ZENFO_ENROLLED(ImportNumberCells);

inline constexpr int ImportedFieldCount = 12;

// Every element emptied, before the first row is handed over.
void clearImportValues();

// The registration window's entry for the row in ImportValues: elements 1 to 11 into the
// name, second name line, address, city, province, postcode, VAT number, fiscal code, phone, fax
// and e-mail (the source column the operator labels "Cellulare"), each cut to the length its
// field takes; element 12 the notes, as plain text. The birth data and the terms stay empty.
// The window shows importedRow (import_codes.h), which takes the codes as the office typed them.
PartyEntry importedEntry();

} // namespace zenfo
