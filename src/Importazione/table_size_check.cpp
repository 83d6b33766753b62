/*
 * Measures a table against the caps on cells and on text, and words the refusal in Italian. The
 * size a source declares is judged alone by declared(), which keeps nothing. For rows as they
 * arrive, fields() comes first to give the width, then row() adds each one to running totals and
 * refuses on the call that passes a cap.
 */
#include "Importazione/table_size_check.h"

#include <QLocale>

#include <algorithm>
#include <utility>

namespace zenfo {

namespace {

const QString TooLarge = QStringLiteral("troppo grande per un elenco di clienti o fornitori");

QString number(qint64 value) { return QLocale(QLocale::Italian).toString(value); }

// What UTF-8 takes for the text, as sent by the reader.
qint64 utf8Bytes(const QString& text) {
  // "Città" gives 6: four letters of one byte and an "à" of two.
  qint64 bytes = 0;
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    // A surrogate pair is four bytes, two for each half.
    bytes += unit < 0x80 ? 1 : unit < 0x800 || c.isSurrogate() ? 2 : 3;
  }
  return bytes;
}

QString bytesText(qint64 bytes) {
  // Only an exact multiple of 1,048,576 is given in MB: 33,554,432 reads "32 MB", while 1,048,577
  // is written out in bytes.
  if (bytes >= (qint64(1) << 20) && bytes % (qint64(1) << 20) == 0) return number(bytes >> 20) + QStringLiteral(" MB");
  return number(bytes) + QStringLiteral(" byte");
}

} // namespace

TableSizeCheck::TableSizeCheck(QString table, bool sheet, TableCaps caps)
    : table_(std::move(table)), sheet_(sheet), caps_(caps) {}

QString TableSizeCheck::subject() const {
  return (sheet_ ? QStringLiteral("Il foglio ") : QStringLiteral("La tabella ")) + table_;
}

QString TableSizeCheck::declared(quint32 rows, quint32 columns) const {
  // Two counts of 32 bits: the product fits in 64 unsigned.
  const quint64 cells = quint64(rows) * columns;
  if (cells <= quint64(caps_.cells)) return {};
  const QLocale italian(QLocale::Italian);
  return QStringLiteral("%1 ha %2 righe e %3 colonne (%4 celle): %5, che ne può avere al massimo %6")
      .arg(subject(), number(rows), number(columns), italian.toString(cells), TooLarge, number(caps_.cells));
}

QString TableSizeCheck::row(const QStringList& cells) {
  ++rows_;
  // Without fields a row counts as one cell, so the cap still holds. With 20 fields and the
  // default cap, row 50,000 passes and row 50,001 is refused.
  if (rows_ * std::max<qint64>(columns_, 1) > caps_.cells) {
    return QStringLiteral("%1 ha più di %2 celle (già %3 righe di %4 colonne): %5")
        .arg(subject(), number(caps_.cells), number(rows_), number(columns_), TooLarge);
  }
  for (const QString& cell : cells) textBytes_ += utf8Bytes(cell);
  if (textBytes_ > caps_.textBytes)
    return QStringLiteral("%1 ha più di %2 di testo: %3").arg(subject(), bytesText(caps_.textBytes), TooLarge);
  return {};
}

} // namespace zenfo
