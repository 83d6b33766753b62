// What a file of the program can be, for a restore to judge the entries of an archive by before
// and after extracting them: the largest size of each kind, how tightly such a file packs, and
// the form of the text files.
#pragma once

#include "isam/file_check.h"

#include <QByteArray>
#include <QString>

namespace zenfo {

// The most bytes the file of this name (one of the program's) holds as the program writes it:
// a data file and its journal as large as the engine grows them (isam::kLargestDataFile), a map
// 64 KiB, an activity log 16 MiB, a backup-date file 64 bytes.
qint64 largestProgramFile(const QString& name);

// Whether `size` bytes packed into `packed` are packed tighter than any file of the program can
// be: a bomb. A data file is judged by its header alone (`header`: its first 100 bytes): it must
// declare exactly `size` bytes of pages, fewer of them free than it has; however tight it packs,
// its pages are judged as they arrive before any is written (isam::ArrivingDataFile). Other files
// are judged from 1 MiB on, a small text file being harmless.
enum class Packing { Plausible, NotADataFile, Bomb };
Packing packingOf(const QString& name, quint64 size, quint64 packed, const QByteArray& header);
// Whether a data file of these pages holds so much free room beyond its pages in use that its
// backup is better written compacted.
bool holdsTooMuchFreeRoom(const isam::DeclaredPages& declared);
// Whether an entry of this name and declared size can be a data file's database (".ISD"): a
// whole number of pages of the smallest size the engine's pages have, at least one, and no more
// than largestProgramFile. False for every other name.
bool canBeDataFile(const QString& name, quint64 size);
// Whether packingOf needs the entry's first 100 bytes.
bool packingNeedsHeader(const QString& name, quint64 size);

// Whether a name of the program's text files is a backup-date file's (else an activity log's).
bool isBackupDateFile(const QString& name);

// Whether `bytes` has the form the program writes in the text file of this name: a backup-date
// file holds one date "dd/mm/yyyy" and a line end; an activity log holds lines of text, none of
// them longer than 8 KiB, with no control character but tab, carriage return and line feed.
bool hasTextFileForm(const QString& name, const QByteArray& bytes);

} // namespace zenfo
