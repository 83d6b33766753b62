// What the two editions of the certification do not share: the window, its folders, its texts,
// its source of withholding registrations and what its telematic file writes differently.
// Everything else is one design over this table.
#pragma once

#include "cu/cu_edition_id.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zenfo {

enum class CuWithholdingSource {
  Ra,   // "ra": the older registrations, one row per supplier
  Kra,  // "Kra": the CU registrations, one row per supplier and group of codes
};

// A self-employment field of the telematic file's H record and the row cell it is written from.
struct CuSelfEmploymentField {
  QString code;  // "AU001004"
  int cell = 0;  // of CuPayeeRow
};

struct CuEdition {
  CuEditionId id;
  QString windowName;   // "CU2015"
  QString commandKey;   // the menu's key
  QString caption;
  QString workYear;     // the year whose payments it certifies
  QString yearWarning;  // shown when another year is open
  QStringList yearItems;       // "Anno" ("Combo802"), its empty item first
  QString wCausaleEntry;       // the "W" entry of the causale list
  QString domicileTitle1;      // payee-list column 9
  QString domicileTitle2;      // payee-list column 12
  QString domicileLabel1;      // the hidden panel's labels over the two domiciles
  QString domicileLabel2;
  QString folder;              // under the data directory: the telematic files, "Dati" the work files
  CuWithholdingSource source;
  bool hasModelChoice;         // "Modello ordinario" / "Modello sintetico"
  // The telematic file's own: its supply code ("CUR15"), the field of the payee's foreign
  // state code (cell 19), and the self-employment fields in the order written.
  QString supplyCode;
  QString countryCode;
  QList<CuSelfEmploymentField> selfEmployment;
};

const CuEdition& cuEdition(CuEditionId id);

// The folder of the edition under `dataPath` ("<dataPath>CU2015/"), and its work-file folder.
QString cuFolder(const CuEdition& edition, const QString& dataPath);
QString cuWorkFolder(const CuEdition& edition, const QString& dataPath);

// Where the telematic file of the agent `fiscalCode` is written: the edition's folder, the code
// trimmed and in upper case, ".cur".
QString cuTelematicFilePath(const CuEdition& edition, const QString& dataPath, const QString& fiscalCode);

} // namespace zenfo
