/*
 * Takes one value from the start of a small text file, decoding the line before it looks for
 * quotes or a comma.
 */
#include "common/first_value.h"

#include "common/ansi_text.h"

#include <QFile>

namespace zenfo {

namespace {
// Longer than any line the program writes into these files.
constexpr qint64 MaxLineBytes = 4096;
} // namespace

bool readFirstValue(const QString& fileName, QString& value, TextEncoding encoding) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray raw = file.readLine(MaxLineBytes);
  // A blank first line still holds its line end, so it gives an empty value and true.
  if (raw.isEmpty()) return false;
  QString line = encoding == TextEncoding::Ansi ? fromAnsi(raw) : QString::fromUtf8(raw);
  while (line.endsWith(u'\n') || line.endsWith(u'\r')) line.chop(1);
  line = line.trimmed();
  if (line.startsWith(u'"')) {
    // Commas between quotes belong to the value.
    const qsizetype close = line.indexOf(u'"', 1);
    value = close < 0 ? line.mid(1) : line.mid(1, close - 1);
  } else {
    value = line.section(u',', 0, 0).trimmed();
  }
  return true;
}

} // namespace zenfo
