// Books kept as text a person reads and writes: one record per line, the file's prefix first,
// then the record's fields by name, in any order, a value with blanks in double quotes.
//
//   # an invoice of two VAT lines
//   pc   key=00060 AccountName="Bianchi Srl" AccountType=c
//   iv   RegistrationDate=10/01/2024 DocumentNumber=00001 DocumentDate=08/01/2024 PartyKey=00060
//        ...TaxableAmount=100.00 VatCode=22 VatRateText=" 22" VatAmount=22.00
//
// Lines are loaded into the working company's files ("iv", "ia", "ic", "pc", "pr", "civa", and
// the withholding files "ra" and "Kra", whose `SupplierDateKey` is derived) in
// the order they stand, each record inserted or replaced. Journal lines without `key` take " 1",
// " 2"... in the order of the book, one count over the three journals as their counter gives
// them. What the entry windows derive is derived when the book leaves it out: `Month` from the
// registration date, `DateNumberKey` ("iv") and `DateProtocolKey` ("ia", "99999" without a
// protocol) from the date and the number. A blank line or one starting with "#" is a comment.
#pragma once

#include <QString>
#include <QStringList>

namespace zenfo::test {

// Loads the book; the problems found (an unknown prefix or field, a value that is no number, a
// failed write), each naming its line. Nothing after a malformed line is loaded.
QStringList loadJournalBook(const QString& path);

// The same, each problem a test failure.
void loadBook(const QString& path);

} // namespace zenfo::test
