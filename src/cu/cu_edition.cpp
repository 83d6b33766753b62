/*
 * Holds one constant table per edition and builds the paths that depend on it. `cuEdition` is the
 * way in: callers take a reference to the table and read texts, supply codes and telematic fields
 * from it, or pass it to the path functions. The small builders above it exist because the two
 * tables share wording and differ in the year or the field numbers.
 */
#include "cu/cu_edition.h"

namespace zenfo {

namespace {

QString yearWarning(const char* edition, const char* year) {
  return QStringLiteral("Questa procedura è solo per la %1 relativa ai dati dell'anno %2. Non può essere "
                        "utilizzata per altri anni.")
      .arg(QLatin1String(edition), QLatin1String(year));
}

// The code fills the first two characters, "W" and a blank, because `CuRaCollector::appendRows`
// takes just those two from the causale text it is given.
QString wEntry(const char* year) {
  return QStringLiteral("W  corrispettivi erogati nel %1 per prestazioni relative a contratti d’appalto cui si sono "
                        "resi applicabili le disposizioni contenute nell’art. 25-ter del D.P.R. n. 600 del 29 "
                        "settembre 1973")
      .arg(QLatin1String(year));
}

// Field numbers and cells advance together, the number padded to three digits: `numberedFields(1,
// 19, 20)` runs from AU001001 at cell 20 to AU001019 at cell 38.
QList<CuSelfEmploymentField> numberedFields(int first, int last, int firstCell) {
  QList<CuSelfEmploymentField> fields;
  for (int field = first; field <= last; ++field)
    fields.append({QStringLiteral("AU001%1").arg(field, 3, 10, QChar(u'0')), firstCell + field - first});
  return fields;
}

// The 2016 supply has no fields for the two social-security contributions (cells 39, 40): the
// refunds of cells 41 and 42 follow the withholdings of previous years.
QList<CuSelfEmploymentField> selfEmployment2016() {
  QList<CuSelfEmploymentField> fields = numberedFields(1, 19, 20);
  // The cell is given by hand here, since carrying on the run would tie field 20 to cell 39.
  fields.append({QStringLiteral("AU001020"), 41});
  fields.append({QStringLiteral("AU001021"), 42});
  return fields;
}

QString domicileTitle(const char* year) { return QStringLiteral("Dom. fiscale 1/01/%1 Comune").arg(QLatin1String(year)); }
QString domicileLabel(const char* year) { return QStringLiteral("Dom.fiscale al 1/01/%1:").arg(QLatin1String(year)); }

} // namespace

const CuEdition& cuEdition(CuEditionId id) {
  // Both tables are filled by position, so two neighbouring texts swapped by mistake would still
  // compile. Here fields 1 to 23 map without a gap to cells 20 to 42. Being static, the table
  // outlives every reference handed out.
  static const CuEdition cu2015{
      CuEditionId::Cu2015,
      QStringLiteral("CU2015"),
      QStringLiteral("kfj4"),
      QStringLiteral("Certificazione Unica 2015"),
      QStringLiteral("2014"),
      yearWarning("CU2015", "2014"),
      {QString(), QStringLiteral("2014"), QStringLiteral("2013"), QStringLiteral("2012")},
      wEntry("2014"),
      domicileTitle("2014"),
      domicileTitle("2015"),
      domicileLabel("2014"),
      domicileLabel("2015"),
      QStringLiteral("CU2015"),
      CuWithholdingSource::Ra,
      false,
      QStringLiteral("CUR15"),
      QStringLiteral("DA002043"),
      numberedFields(1, 23, 20),
  };
  static const CuEdition cu2016{
      CuEditionId::Cu2016,
      QStringLiteral("CU2016"),
      QStringLiteral("kfj4a"),
      QStringLiteral("Certificazione Unica 2016"),
      QStringLiteral("2015"),
      yearWarning("CU2016", "2015"),
      {QString(), QStringLiteral("2015"), QStringLiteral("2014"), QStringLiteral("2013")},
      wEntry("2015"),
      domicileTitle("2015"),
      domicileTitle("2016"),
      domicileLabel("2015"),
      domicileLabel("2016"),
      QStringLiteral("CU2016"),
      CuWithholdingSource::Kra,
      true,
      QStringLiteral("CUR16"),
      QStringLiteral("DA002044"),
      selfEmployment2016(),
  };
  // An id other than `Cu2015` gets the 2016 table, so a new edition needs its own branch here.
  return id == CuEditionId::Cu2015 ? cu2015 : cu2016;
}

// No separator is put between the two parts: `dataPath` must already end with one.
QString cuFolder(const CuEdition& edition, const QString& dataPath) { return dataPath + edition.folder + u'/'; }

QString cuWorkFolder(const CuEdition& edition, const QString& dataPath) {
  return cuFolder(edition, dataPath) + QStringLiteral("Dati/");
}

QString cuTelematicFilePath(const CuEdition& edition, const QString& dataPath, const QString& fiscalCode) {
  return cuFolder(edition, dataPath) + fiscalCode.trimmed().toUpper() + QStringLiteral(".cur");
}

} // namespace zenfo
