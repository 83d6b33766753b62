#include "archives/backup_entry_limits.h"

#include "archives/program_file_names.h"
#include "common/dates.h"

#include <algorithm>

namespace zenfo {

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;
constexpr qint64 GiB = 1024 * MiB;

// A data file's pages hold records of numbers and short texts, each page partly filled: the
// tightest of them packs about twentyfold. Zeros pack a thousandfold.
constexpr quint64 TightestPacking = 100;
constexpr quint64 JudgedFrom = quint64(MiB);

constexpr qsizetype LongestLogLine = 8 * KiB;

bool isDate(const QByteArray& bytes) {
  QByteArray date = bytes;
  if (date.endsWith("\r\n")) date.chop(2);
  else if (date.endsWith('\n')) date.chop(1);
  return date.size() == 10 && dateFromText(QString::fromLatin1(date)).isValid();
}

// Text in UTF-8 or an older program's single-byte code page: bytes from 0x80 up pass, control
// characters do not.
bool isLinesOfText(const QByteArray& bytes) {
  qsizetype lineStart = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n') {
      lineStart = i + 1;
      continue;
    }
    if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F) return false;
    if (i - lineStart >= LongestLogLine) return false;
  }
  return true;
}

} // namespace

bool isBackupDateFile(const QString& name) { return name.endsWith(QLatin1String("BK.DAT"), Qt::CaseInsensitive); }

qint64 largestProgramFile(const QString& name) {
  const ProgramFileName file = parseProgramFileName(name);
  switch (file.kind) {
    case ProgramFileKind::KeyedFile:
      // The map is a header of three short lines; the journal holds pages of its data file.
      return name.endsWith(QLatin1String(".ISM"), Qt::CaseInsensitive) ? 64 * KiB : GiB;
    case ProgramFileKind::TextFile: return isBackupDateFile(file.prefix) ? 64 : 16 * MiB;
    case ProgramFileKind::None: break;
  }
  return 0;
}

bool packedLikeABomb(quint64 size, quint64 packed) {
  return size > JudgedFrom && size / std::max<quint64>(packed, 1) > TightestPacking;
}

bool hasTextFileForm(const QString& name, const QByteArray& bytes) {
  return isBackupDateFile(name) ? isDate(bytes) : isLinesOfText(bytes);
}

} // namespace zenfo
