// What the telematic file and its printout take from the edition: the supply code, the code of
// the payee's foreign state, and the self-employment fields with the row cells they come from.
#pragma once

#include "cu/cu_edition_id.h"

#include <QList>
#include <QString>

namespace zenfo {

struct CuSelfEmploymentField {
  QString code;  // "AU001004"
  int cell = 0;  // of CuPayeeRow
};

struct CuFileEdition {
  CuEditionId id;
  QString supplyCode;          // "CUR15"
  QString folder;              // "CU2015": the telematic files' folder under the data directory
  QString countryCode;         // field of the payee's foreign state code (cell 19)
  QString incomeYear;          // the year the certified income belongs to
  QList<CuSelfEmploymentField> selfEmployment;  // in the order written
  QString firstDomicileTitle;  // the title of row column 9
};

const CuFileEdition& cuFileEdition(CuEditionId id);

} // namespace zenfo
