/*
 * Holds what differs between the two editions, including the list that ties each AU001 field to a
 * cell, and hands it out through cuFileEdition. The layout check repeats the supply and field
 * codes in its own tables, so a change here is needed there too.
 */
#include "cu/cu_file_edition.h"

namespace zenfo {

namespace {

// Cells advance in step with fields: with first 1 and firstCell 20, field 23 gets cell 42.
QList<CuSelfEmploymentField> numberedFields(int first, int last, int firstCell) {
  QList<CuSelfEmploymentField> fields;
  for (int field = first; field <= last; ++field)
    fields.append({QStringLiteral("AU001%1").arg(field, 3, 10, QChar(u'0')), firstCell + field - first});
  return fields;
}

CuFileEdition edition2015() {
  return {CuEditionId::Cu2015,
          QStringLiteral("CUR15"),
          QStringLiteral("CU2015"),
          QStringLiteral("DA002043"),
          QStringLiteral("2014"),
          numberedFields(1, 23, 20),
          QStringLiteral("Dom. fiscale 1/01/2014 Comune")};
}

CuFileEdition edition2016() {
  // The 2016 supply has no fields for the two social-security contributions (cells 39, 40): the
  // refunds of cells 41 and 42 follow the withholdings of previous years.
  QList<CuSelfEmploymentField> fields = numberedFields(1, 19, 20);
  // In 2015 cells 41 and 42 go with AU001022 and AU001023 instead.
  fields.append({QStringLiteral("AU001020"), 41});
  fields.append({QStringLiteral("AU001021"), 42});
  return {CuEditionId::Cu2016,
          QStringLiteral("CUR16"),
          QStringLiteral("CU2016"),
          QStringLiteral("DA002044"),
          QStringLiteral("2015"),
          fields,
          QStringLiteral("Dom. fiscale 1/01/2015 Comune")};
}

} // namespace

// Both editions are built on the first call and last as long as the program, so the reference may
// be kept.
const CuFileEdition& cuFileEdition(CuEditionId id) {
  static const CuFileEdition e2015 = edition2015();
  static const CuFileEdition e2016 = edition2016();
  return id == CuEditionId::Cu2015 ? e2015 : e2016;
}

} // namespace zenfo
