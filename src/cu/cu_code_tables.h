// The code tables of the certification window's lists, and its instruction text.
#pragma once

#include "cu/cu_edition.h"

#include <QString>
#include <QStringList>

namespace zenfo {

QStringList cuOfficeCodeEntries();  // "Codice carica": the empty item, then codes 01 to 15
QStringList cuCommitmentEntries();  // who prepared the communication
QStringList cuSexEntries();         // a single blank, "M", "F"
QStringList cuCategoryEntries();    // "Categ."
QStringList cuEventEntries();       // "Eventi"
QStringList cuOtherCodeEntries();   // "Cod." of the other sums not subject
// "Causale": the empty item, then every causale, the "W" entry in the edition's words.
QStringList cuCausaleListEntries(const CuEdition& edition);

// The instruction text of the "Guida" tab, lines ended by CR LF.
QString cuGuideText(const CuEdition& edition);

} // namespace zenfo
