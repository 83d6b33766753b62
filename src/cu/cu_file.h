// The telematic file of a certification: what it is written from, the checks before it is
// written, and the records A, B, D (and H) per payee, Z, as bytes.
#pragma once

#include "cu/cu_communication_kind.h"
#include "common/forms/outcome.h"
#include "cu/cu_edition_id.h"
#include "cu/cu_payee_row.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zenfo {

// The window's values as they stand (texts untrimmed, dates "dd/mm/yyyy" or the blank mask).
struct CuFileInput {
  QString agentFiscalCode;          // text1
  QString surname;                  // text500
  QString firstName;                // Text501
  QString denomination;             // text3
  QString municipality;             // Text4
  QString province;                 // Text5
  QString postcode;                 // Text6
  QString address;                  // Text8
  QString telephone;                // Text9a
  QString email;                    // Text9b
  QString activityCode;             // Text8A
  QString officeCode;               // Text8b
  QString representativeFiscalCode; // Text601
  QString representativeRole;       // Combo601's text, beginning with the two-character code
  QString representativeSurname;    // Text605
  QString representativeFirstName;  // Text606
  QString companyFiscalCode;        // Text602
  QString intermediaryFiscalCode;   // text7
  int commitmentKind = 0;           // combo2's item: 0 none, 1 or 2
  QString commitmentDate;           // text9
  QString certificationDate;        // Text9x
  QString protocol;                 // Text650
  QString progressive;              // Text651
  CuCommunicationKind kind = CuCommunicationKind::Ordinary;
  QList<CuPayeeRow> rows;
};

inline constexpr int CuMaxCertifications = 99999;

// The title of a payee-list column in the edition, as the refusals name it.
QString cuPayeeColumnTitle(CuEditionId edition, int column);

// The checks before anything is written, in order; the first refusal (style 48, empty title,
// no focus), or Done.
Outcome checkCuFileInput(CuEditionId edition, const CuFileInput& input);

// The records as text, each with its "A", CR, LF. The input must have passed checkCuFileInput.
QStringList composeCuRecords(CuEditionId edition, const CuFileInput& input);
// The file's bytes.
QByteArray composeCuFile(CuEditionId edition, const CuFileInput& input);

// The file's name in its folder: the agent's fiscal code, trimmed, upper case, ".cur".
QString cuFileName(const CuFileInput& input);

} // namespace zenfo
