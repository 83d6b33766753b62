// The cover of the Spesometro communication (the tab "1) Dati contribuente" with the hidden year)
// as plain values, what the work files keep of it with the VAT-code choices, and the name of the
// telematic file it leads to.
#pragma once

#include "spesometro/vat_code_choices.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace zenfo {

struct SpesometroCoverValues {
  // Taxpayer.
  bool legalPerson = true;     // Option1 "Persona giuridica"
  bool naturalPerson = false;  // Option2 "Persona fisica"
  QString fiscalCode;          // text1
  QString vatNumber;           // text2
  QString companyName;         // text3
  QString activityCode;        // text1xx
  QString telephone;           // Text9a
  QString email;               // Text9b
  QString surname;             // text500
  QString firstName;           // text501
  QString birthDate;           // text502, as shown ("__/__/____" when blank)
  QString birthTown;           // text503
  QString birthProvince;       // text504
  int sexPosition = 0;         // Combo500: 0 "M", 1 "F", -1 none
  // Commitment of the intermediary.
  QString intermediaryFiscalCode;  // text7
  QString cafNumber;               // text8
  QString commitmentDate;          // text9
  int commitmentPosition = -1;     // combo2: 0 by the taxpayer, 1 by the sender, -1 none
  // Kind of communication.
  bool ordinary = true;            // Option10; Option11 "Comunicazione sostitutiva" otherwise
  QString communicationProtocol;   // Text650
  QString documentProtocol;        // Text651
  // Declarant other than the taxpayer.
  bool declarantPresent = false;   // Check1
  QString declarantFiscalCode;     // Text601
  QString procedureStart;          // Text602
  QString procedureEnd;            // Text603
  QString declarantName;           // Text604
  QString declarantSurname;        // Text605
  QString declarantFirstName;      // Text606
  QString declarantBirthDate;      // Text607
  QString declarantBirthTown;      // Text608
  QString declarantBirthProvince;  // Text609
  QString chargeText;              // Combo601's chosen item, " " for the blank one, empty for none
  int declarantSexPosition = 0;    // Combo602
  // The year of the communication's books (text10).
  QString year;

  bool operator==(const SpesometroCoverValues&) const = default;
};

// The cover file's 34 lines: the taxpayer, the intermediary's commitment and the places of the
// sixteen VAT-code choices. Each line ends with CR LF, texts in Windows-1252.
QByteArray writeSpesometroCover(const SpesometroCoverValues& cover, const std::array<int, 16>& vatCodePositions);

// What a cover file gives back, laid over what the window shows: a line that is missing or does
// not read as its kind leaves its value as it was.
struct SavedSpesometroCover {
  SpesometroCoverValues cover;
  std::array<int, 16> vatCodePositions{};
  bool operator==(const SavedSpesometroCover&) const = default;
};
SavedSpesometroCover readSpesometroCover(const QByteArray& bytes, const SavedSpesometroCover& shown);

// "<dataPath>Spesometro/<code trimmed>-<year>.spe": where the telematic file of this cover goes.
QString spesometroFileName(const QString& dataPath, const QString& fiscalCode, const QString& year);
// The caption of the label that names it: empty (hidden) while the fiscal code is empty.
QString spesometroFileLabel(const QString& dataPath, const QString& fiscalCode, const QString& year);

} // namespace zenfo
