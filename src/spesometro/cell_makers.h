// The texts that go into the cells of the working lists, made the same way by every maker of
// rows. Amounts arrive as Currency, so a typed 1234,5 is written "1234.5" and never a binary
// approximation of it.
#pragma once

#include "common/currency.h"

#include <QString>
#include <QStringList>

namespace zenfo {

// The value in full: no thousands separator, "." before only the decimals needed, no zero
// before the point of a value under one, a leading "-" when negative ("1234.5", "1000", ".5",
// "-20", "-.5", "0").
QString plainNumber(Currency amount);

// The whole-euro part, rounded down (the largest whole number not above the value): 1234,99
// gives "1234", -0,5 gives "-1".
QString wholeEuros(Currency amount);

// Amounts of a credit note typed by hand. Ticked, "-" and the value's magnitude in full (a
// negative typed value never gives "--"; 0 gives "-0"). Unticked, the issued note writes the
// value in full and the received note its whole euros.
QString issuedNoteAmount(Currency amount, bool creditNote);
QString receivedNoteAmount(Currency amount, bool creditNote);

// A name as the lists hold it: every "&" doubled.
QString nameCell(const QString& name);
// The same, with a single blank for an empty name (rows whose name is optional).
QString nameCellOrBlank(const QString& name);

// "X" or nothing.
QString markCell(bool marked);

// The "P.IVA" of a summary document typed by hand on the FR list.
inline const QString SummaryDocumentMark = QStringLiteral("RIEPILOGATIVO");

// The rental and leasing kinds, after the empty entry, as the rental lists show them.
const QStringList& rentalEntries();  // "", "A - Autovetture", ... "E - Aereomobili"

} // namespace zenfo
