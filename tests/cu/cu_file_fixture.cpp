#include "cu_file_fixture.h"

#include "common/ansi_text.h"
#include "support/expected_text.h"

#include <QFile>

namespace zenfo::test {

QByteArray cuExpectedBytes(const QString& name) { return expectedBytes(__FILE__, name); }

namespace {
QStringList workLines(const QString& name) {
  QString text = fromAnsi(cuExpectedBytes(name));
  if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
  return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}
} // namespace

CuFileInput cuInputFromWorkFiles(const QString& name) {
  const QStringList cover = workLines(name + QStringLiteral(".cug"));
  CuFileInput in;
  in.kind = cover.value(1) == u"True"   ? CuCommunicationKind::Substitution
            : cover.value(2) == u"True" ? CuCommunicationKind::Cancellation
                                        : CuCommunicationKind::Ordinary;
  in.protocol = cover.value(3);
  in.progressive = cover.value(4);
  in.agentFiscalCode = cover.value(5);
  in.denomination = cover.value(6);
  in.surname = cover.value(7);
  in.firstName = cover.value(8);
  in.municipality = cover.value(9);
  in.province = cover.value(10);
  in.postcode = cover.value(11);
  in.address = cover.value(12);
  in.telephone = cover.value(13);
  in.email = cover.value(14);
  in.activityCode = cover.value(15);
  in.officeCode = cover.value(16);
  in.representativeFiscalCode = cover.value(17);
  in.companyFiscalCode = cover.value(18);
  in.representativeSurname = cover.value(19);
  in.representativeFirstName = cover.value(20);
  in.intermediaryFiscalCode = cover.value(21);
  in.commitmentDate = cover.value(22);
  in.certificationDate = cover.value(23);
  const int role = cover.value(24).toInt();
  in.representativeRole = role > 0 ? QStringLiteral("%1 ruolo").arg(role, 2, 10, QChar(u'0')) : QString();
  in.commitmentKind = qMax(0, cover.value(25).toInt());

  const QStringList cells = workLines(name + QStringLiteral(".cu1"));
  for (int at = 0; at + CuPayeeRow::kColumns <= cells.size(); at += CuPayeeRow::kColumns) {
    CuPayeeRow row;
    for (int c = 0; c < CuPayeeRow::kColumns; ++c) row.cell(c) = cells[at + c];
    in.rows.append(row);
  }
  return in;
}

CuFileInput smallCuInput() {
  CuFileInput in;
  in.agentFiscalCode = QStringLiteral("00743110157");
  in.denomination = QStringLiteral("ALFA SRL");
  in.certificationDate = QStringLiteral("28/02/2016");
  CuPayeeRow row;
  row.cell(0) = QStringLiteral("BNCGVN70A01H501H");
  row.cell(1) = QStringLiteral("BIANCHI");
  row.cell(20) = QStringLiteral("A ");
  row.cell(23) = QStringLiteral("100,00");
  in.rows.append(row);
  return in;
}

} // namespace zenfo::test
