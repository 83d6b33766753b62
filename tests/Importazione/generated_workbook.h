// Excel workbooks made at test time by a python3-xlwt script that saves the book to sys.argv[1].
#pragma once

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace zenfo::test {

inline QString writeWorkbook(const QString& path, const QString& script) {
  QProcess python;
  // Debian's interpreter, which has python3-xlwt.
  python.start("/usr/bin/python3", {"-c", script, path});
  python.waitForFinished();
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return path;
}

// A workbook of two sheets, 'Clienti' (two cells) and 'Fornitori', whose first sheet's size record
// is rewritten to declare `rows` x `columns`: a file of a few KB that claims a sheet of any size.
inline QString writeSheetDeclaring(const QString& path, quint32 rows, quint16 columns) {
  return writeWorkbook(path, QStringLiteral(R"(
import sys, struct, xlwt
book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Clienti')
sheet.write(0, 0, 'Nome')
sheet.write(1, 0, 'Rossi')
book.add_sheet('Fornitori').write(0, 0, 'Nome')
book.save(sys.argv[1])
data = bytearray(open(sys.argv[1], 'rb').read())
# DIMENSIONS (0x0200, 14 bytes): first row, rows, first column, columns.
at = data.find(b'\x00\x02\x0e\x00')
assert at > 0
struct.pack_into('<IIHH', data, at + 4, 0, %1, 0, %2)
open(sys.argv[1], 'wb').write(data)
)").arg(rows).arg(columns));
}

} // namespace zenfo::test
