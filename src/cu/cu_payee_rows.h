// The rows of the payee list: the 44 columns, a row made from the payee's fields ("Inserisci",
// "Varia dati"), a row put back into them, and what the row commands leave in the fields.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "cu/cu_edition.h"
#include "cu/cu_payee_row.h"

#include <QString>
#include <QStringList>

#include <array>

namespace zenfo {

// What fills a column and how.
enum class CuColumnSource {
  TrimmedText,  // a text field, upper case, blanks at both ends removed (0, 1, 2)
  Text,         // a text field, upper case, its blanks kept
  Date,         // the birth date as shown; empty for the blank mask
  List,         // a list's text, upper case, untrimmed (sex, category, events)
  TrimmedList,  // a list's text trimmed (year, code of the other sums)
  Causale,      // the first two characters of the causale's text
  Mark,         // "X" when the advance box is ticked
  Amount,       // an amount field
  Spacer,       // column 43: nothing
};

struct CuPayeeColumn {
  QString title;
  int width;        // pixels; 0 hides the column
  QString control;  // the field it is filled from; empty for the spacer
  CuColumnSource source;
};

using CuPayeeColumns = std::array<CuPayeeColumn, CuPayeeRow::kColumns>;
// The columns in order, column 9 and 12 titled by the edition.
const CuPayeeColumns& cuPayeeColumns(const CuEdition& edition);

// The payee's fields as the window holds them, by the column each fills: texts (text fields,
// the date as shown, the lists' texts) in `text`, amounts in `amount`, the advance box apart.
struct PayeeFields {
  std::array<QString, CuPayeeRow::kColumns> text;
  std::array<Currency, CuPayeeRow::kColumns> amount{};
  bool advance = false;
  bool operator==(const PayeeFields&) const = default;
};

// The entries of the lists a row goes back into, by column (3 sex, 7, 8, 20 causale, 21, 25).
struct PayeeLists {
  std::array<QStringList, CuPayeeRow::kColumns> entries;
};
PayeeLists cuPayeeLists(const CuEdition& edition);

// A row from the fields. Amount cells hold "###0.00" (a comma, no grouping), empty for zero;
// cell 43 stays empty; every cell is left-aligned but the "X" of column 22, centred.
CuPayeeRow buildPayeeRow(const PayeeFields& fields);
// The centred mark of column 22, for every row however it was made.
void alignPayeeRow(CuPayeeRow& row);

// The fields a row gives back. A list's cell that none of its entries matches, and a causale
// whose code no entry has, leave that list as `current` holds it.
PayeeFields payeeFieldsFromRow(const CuPayeeRow& row, const PayeeLists& lists, const PayeeFields& current);

// "Inserisci" and "Varia dati" refuse fields without fiscal code, surname or causale (the raw
// text empty), in that order; the first refusal only.
Outcome checkPayeeFields(const PayeeFields& fields);

enum class CuRowCommand { Add, Change, Delete };
// The fields after a row command: amounts, year, code, mark always emptied; the identity too
// unless `keepIdentity` ("Non azzerare dati anagrafici") for "Inserisci" and "Varia dati"; sex
// and causale never.
PayeeFields clearedPayeeFields(const PayeeFields& fields, const PayeeLists& lists, CuRowCommand command,
                               bool keepIdentity);
// Where the focus goes after the command; empty: it stays.
QString payeeFocusAfter(CuRowCommand command, bool keepIdentity);

} // namespace zenfo
