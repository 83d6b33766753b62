#include "archives/backup_entry_limits.h"

#include "archives/program_file_names.h"
#include "common/dates.h"
#include "isam/file_check.h"
#include "isam/isam.h"

#include <algorithm>

namespace zenfo {

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;

// The program's other files (its logs) hold lines of text, which pack about tenfold; a hundredfold
// is a bomb. A data file is judged otherwise (packingOf).
constexpr quint64 TightestPacking = 100;
// Other files are judged from this size: a small text file of repeated lines is harmless.
constexpr quint64 JudgedFrom = quint64(MiB);
// Free pages are pages a file once used: the backup writes a copy of a file holding more free room
// than this beyond its pages in use without its free pages, so that the archive carries what is in
// use. (A restore takes any: earlier versions' backups were copied with their free pages.)
constexpr quint64 MostFreeBeyondUsed = quint64(16 * MiB);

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
      // The map is a header of three short lines; the journal holds pages of its data file,
      // which the engine grows no larger than its bound.
      return name.endsWith(QLatin1String(".ISM"), Qt::CaseInsensitive) ? 64 * KiB : qint64(isam::kLargestDataFile);
    case ProgramFileKind::TextFile: return isBackupDateFile(file.prefix) ? 64 : 16 * MiB;
    case ProgramFileKind::None: break;
  }
  return 0;
}

namespace {

bool isDataFile(const QString& name) { return name.endsWith(QLatin1String(".ISD"), Qt::CaseInsensitive); }

} // namespace

bool canBeDataFile(const QString& name, quint64 size) {
  // Pages are a power of two from 512 bytes up: a whole number of pages of any size is a whole
  // number of the smallest.
  constexpr quint64 SmallestPage = 512;
  return isDataFile(name) && parseProgramFileName(name).kind == ProgramFileKind::KeyedFile && size >= SmallestPage &&
         size % SmallestPage == 0 && size <= quint64(largestProgramFile(name));
}

bool holdsTooMuchFreeRoom(const isam::DeclaredPages& declared) {
  const quint64 inUse = quint64(declared.pages - std::min(declared.freePages, declared.pages)) * declared.pageSize;
  return quint64(declared.freePages) * declared.pageSize > inUse + MostFreeBeyondUsed;
}

bool packingNeedsHeader(const QString& name, quint64 size) { return size > 0 && isDataFile(name); }

Packing packingOf(const QString& name, quint64 size, quint64 packed, const QByteArray& header) {
  if (isDataFile(name)) {
    const std::optional<isam::DeclaredPages> declared = isam::declaredPages(header.constData(), size_t(header.size()));
    if (!declared || declared->pages == 0 || declared->freePages >= declared->pages ||
        quint64(declared->pages) * declared->pageSize != size)
      return Packing::NotADataFile;
    // No ratio tells a data file from a bomb: a page of one long uniform text packs as tight as
    // zeros, and so do the free pages an earlier version's backup carried. Its pages are judged as
    // they arrive instead, each against what the format lets a page hold, and none of it is
    // written before every page and row was found the engine's (isam::ArrivingDataFile): a bomb
    // costs the time to unpack it up to its first page that is none, never the disk.
    return Packing::Plausible;
  }
  if (size <= JudgedFrom) return Packing::Plausible;
  return size / std::max<quint64>(packed, 1) > TightestPacking ? Packing::Bomb : Packing::Plausible;
}

bool hasTextFileForm(const QString& name, const QByteArray& bytes) {
  return isBackupDateFile(name) ? isDate(bytes) : isLinesOfText(bytes);
}

} // namespace zenfo
