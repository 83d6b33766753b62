/*
 * Builds the inputs from which the certification file tests start, either from saved work files or
 * from literals. The work files hold one value per line: the cover is read by line position, and
 * the payee rows are cut from one long run of cells. The literal inputs build on one small input,
 * which callers then change, for instance by switching the kind of communication. Nothing is
 * shared between calls, so a test may alter what it gets.
 */
#include "cu_file_fixture.h"

#include "common/ansi_text.h"
#include "support/expected_text.h"

#include <QFile>

namespace zenfo::test {

// Passes the path of this source file, so the lookup starts from this folder whichever test calls
// it.
QByteArray cuExpectedBytes(const QString& name) { return expectedBytes(__FILE__, name); }

namespace {
QStringList workLines(const QString& name) {
  QString text = fromAnsi(cuExpectedBytes(name));
  // Only one final line end is dropped, so a last cell that is empty still counts. An empty text
  // returns no lines, where split would give one empty line.
  if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
  return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}
} // namespace

CuFileInput cuInputFromWorkFiles(const QString& name) {
  // Values are taken by position, and value() gives an empty string past the end, so a shorter
  // cover leaves its last fields blank. Inserting or removing a line shifts every field after it.
  const QStringList cover = workLines(name + QStringLiteral(".cug"));
  CuFileInput in;
  in.cover.ordinary = cover.value(0) == u"True";
  in.cover.substitute = cover.value(1) == u"True";
  in.cover.cancelling = cover.value(2) == u"True";
  in.cover.protocol = cover.value(3);
  in.cover.progressive = cover.value(4);
  in.cover.fiscalCode = cover.value(5);
  in.cover.name = cover.value(6);
  in.cover.surname = cover.value(7);
  in.cover.firstName = cover.value(8);
  in.cover.city = cover.value(9);
  in.cover.province = cover.value(10);
  in.cover.postcode = cover.value(11);
  in.cover.address = cover.value(12);
  in.cover.phone = cover.value(13);
  in.cover.email = cover.value(14);
  in.cover.activityCode = cover.value(15);
  in.cover.officeCode = cover.value(16);
  in.cover.representativeFiscalCode = cover.value(17);
  in.cover.representativeCompanyCode = cover.value(18);
  in.cover.representativeSurname = cover.value(19);
  in.cover.representativeFirstName = cover.value(20);
  in.cover.intermediaryFiscalCode = cover.value(21);
  in.cover.commitmentDate = cover.value(22);
  in.cover.certificationDate = cover.value(23);
  const int role = cover.value(24).toInt();
  // Pads the number to two digits, so 2 becomes "02 ruolo". Zero, a blank or a text that is no
  // number gives no role at all.
  in.representativeRole = role > 0 ? QStringLiteral("%1 ruolo").arg(role, 2, 10, QChar(u'0')) : QString();
  in.cover.commitment = cover.value(25).toInt();

  const QStringList cells = workLines(name + QStringLiteral(".cu1"));
  // Steps by whole rows; cells left over at the end that don't fill a row are ignored.
  for (int at = 0; at + CuPayeeRow::kColumns <= cells.size(); at += CuPayeeRow::kColumns) {
    CuPayeeRow row;
    for (int c = 0; c < CuPayeeRow::kColumns; ++c) row.cell(c) = cells[at + c];
    in.rows.append(row);
  }
  return in;
}

void setKind(CuFileInput& in, CuCommunicationKind kind) {
  // All three flags are assigned, so an input already set to one kind can be switched to another
  // without two staying on.
  in.cover.ordinary = kind == CuCommunicationKind::Ordinary;
  in.cover.substitute = kind == CuCommunicationKind::Substitution;
  in.cover.cancelling = kind == CuCommunicationKind::Cancellation;
}

// Both fiscal codes carry correct check characters, since the input has to pass the checks before
// a test adds its own fault.
CuFileInput smallCuInput() {
  CuFileInput in;
  in.cover.fiscalCode = QStringLiteral("00743110157");
  in.cover.name = QStringLiteral("ALFA SRL");
  in.cover.certificationDate = QStringLiteral("28/02/2016");
  CuPayeeRow row;
  row.cell(0) = QStringLiteral("BNCGVN70A01H501H");
  row.cell(1) = QStringLiteral("BIANCHI");
  row.cell(20) = QStringLiteral("A ");
  row.cell(23) = QStringLiteral("100,00");
  in.rows.append(row);
  return in;
}

CuFileInput widestCompanyCuInput() {
  CuFileInput in = smallCuInput();
  in.cover.name = QStringLiteral("SOCIETA COOPERATIVA AGRICOLA DELLE COLLINE DEL MONFERRATO AB");
  in.cover.email = QStringLiteral("AMMINISTRAZIONE.CONTABILITA@COOPERATIVAMONFERRA.IT");
  return in;
}

} // namespace zenfo::test
