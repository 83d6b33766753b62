// The causale codes of the Certificazione Unica: the entries of the registration window's causale
// box, of the withholding view's filter and of the certification window's payee rows.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace zenfo {

struct CuCausale {
  QStringView code;         // one letter, or a letter and a digit
  QStringView description;  // as the tax agency words it, typographic apostrophes included
};

// The 27 codes in the order the boxes offer them.
const std::array<CuCausale, 27>& CuCausaleList();

// An entry as the boxes show it: the code padded to two characters, a blank, the description.
QString cuCausaleEntry(const CuCausale& causale);
QStringList cuCausaleEntries();

// The code of an entry shown that way: its first two characters without blanks.
QString cuCausaleCodeOf(const QString& entry);

} // namespace zenfo
