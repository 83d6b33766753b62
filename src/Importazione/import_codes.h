// The codes of the row in ImportValues as the office typed them. A sheet keeps a code typed as a
// number (00184) as the number (184): the zeros of a code of fixed width come back from its
// width, and a code without one (a phone number) can only be warned about. The blanks around a
// code go before it is measured.
#pragma once

#include "masterdata/party_record.h"

#include <QString>
#include <QStringList>

namespace zenfo {

enum class ImportedCode { PostCode, VatNumber, FiscalCode };

// The code's element trimmed and, from a number cell, with zeros
// before its digits up to the code's width: five for the postcode, eleven for the VAT number and
// for a company's fiscal code; but a party abroad (province "EE") keeps its number as the sheet
// holds it, and a 0 is no code. Not cut to its field: a longer code is warned about.
QString importedCode(ImportedCode code);

// The registration window's entry for the row: importedEntry, with the three codes importedCode
// gives.
PartyEntry importedRow();

// What the registration window tells before the row is registered, one line a field: what the
// customer window would warn about in the VAT number and the fiscal code, a postcode longer than
// its field, and a phone or fax number that came from a number cell, whose leading zero may have
// been lost. Empty when there is nothing to tell.
QStringList importedCodeWarnings();

} // namespace zenfo
