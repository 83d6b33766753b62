// The cover of a certification: the withholding agent, the signing representative, the
// commitment to file and the kind of communication, as the window's "Dati contribuente" holds
// them. The work files save it; the telematic file is written from it.
#pragma once

#include "cu/cu_communication_kind.h"
#include <QString>

#include <array>

namespace zenfo {

struct CuCoverValues {
  // The three options as they stand ("Comunicazione ordinaria", "sostitutiva", "di annullamento").
  bool ordinary = true;
  bool substitute = false;
  bool cancelling = false;

  // The texts as the fields show them, nothing trimmed (a blank date shows its mask).
  QString protocol;                   // Text650
  QString progressive;                // Text651
  QString fiscalCode;                 // text1
  QString name;                       // text3
  QString surname;                    // text500
  QString firstName;                  // Text501
  QString city;                       // Text4
  QString province;                   // Text5
  QString postcode;                   // Text6
  QString address;                    // Text8
  QString phone;                      // Text9a
  QString email;                      // Text9b
  QString activityCode;               // Text8A
  QString officeCode;                 // Text8b
  QString representativeFiscalCode;   // Text601
  QString representativeCompanyCode;  // Text602
  QString representativeSurname;      // Text605
  QString representativeFirstName;    // Text606
  QString intermediaryFiscalCode;     // text7
  QString commitmentDate;             // text9
  QString certificationDate;          // Text9x

  // List positions, -1 for no choice: "Codice carica" (1 is code 01) and who prepared the
  // communication (1 the agent, 2 the sender).
  int representativeRole = 1;   // Combo601
  int commitment = -1;          // combo2

  CuCommunicationKind kind() const {
    if (substitute) return CuCommunicationKind::Substitution;
    if (cancelling) return CuCommunicationKind::Cancellation;
    return CuCommunicationKind::Ordinary;
  }
  bool operator==(const CuCoverValues&) const = default;
};

// The cover's texts in the order the cover file keeps them, each with its field.
struct CuCoverText {
  const char* control;
  QString CuCoverValues::*member;
};
const std::array<CuCoverText, 21>& cuCoverTexts();

} // namespace zenfo
