// A path the operator typed or picked for a file the program writes (a backup, a PDF, a label
// layout), turned into the full path the file goes to in one place. The program runs with the
// data folder as its working folder, so a path taken as it stands would put a folder named "~" or
// "E:\Backup" inside it: "~" is the home folder, a relative name is read from the home folder, a
// drive letter names no drive here and is refused, a folder on a drive not mounted is told as not
// there, a folder the operator may not make is told why, and a missing folder is made only once
// the operator says so. The box that tells of the save then names the full path. The judgement is
// apart from the dialogue and from the writer: what the system says of its drives comes in.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zenfo {

// What the system holds of its drives: the folders drives are mounted on now (its mount table,
// /proc/self/mountinfo) and those its fstab lists for a drive, each a full path.
struct DriveTables {
  QStringList mounted;
  QStringList listed;
};

// The tables read from the text of a mount table (/proc/self/mountinfo) and of an fstab.
[[nodiscard]] DriveTables driveTablesFrom(const QString& mountInfo, const QString& fstab);

// What a typed path is judged by: the drive tables, why the operator may not make a folder in
// `folder` (a system error number; 0 when they may), the folders under which the desktop mounts a
// removable drive by itself when it is plugged in (`/media/<user>`, `/run/media/<user>`), and the
// home folder of a user named after "~" (empty when the system knows no such user).
struct PathFacts {
  DriveTables drives;
  std::function<int(const QString& folder)> folderRefusal;
  QStringList automountFolders;
  std::function<QString(const QString& user)> homeOf;
};

// Where a typed path leads.
struct TypedPath {
  enum Kind {
    Ready,         // its folder stands (or what stands in its way is the save's to tell)
    FolderMissing, // its folder is missing: `folder`, to be made once the operator agrees
    FolderClosed,  // its folder is missing and cannot be made: `folder`, for `error`
    DriveLetter,   // it starts with a drive letter, `folder` ("E:"), which names nothing here
    DriveMissing,  // it lies on a drive not mounted: `folder` the folder the drive is mounted on
    NetworkPath,   // it names a share the Windows way or as an address: `folder` the share as typed
  };
  Kind kind = Ready;
  QString path;   // the full path, cleaned; where its folder is missing, with the links in it followed
  QString folder;
  int error = 0;
};

// The full path `typed` stands for, read from `base` when relative, and what stands of its folder.
// Whether a drive is there is the system's word: a path is on a drive not mounted when, its links
// followed, the deepest folder the tables name that holds it is one the fstab lists and the mount
// table does not, or when its folder is missing right under a folder the desktop mounts removable
// drives in (the stick's folder is made when it is plugged in and goes when it is taken out).
// Nothing is guessed from a folder's contents. A share named the Windows way (`\\server\share`,
// `//server/share`) or as an address (`smb://server/share`) is reached here only through the
// folder it is mounted on, so it is refused rather than written as a name in the home folder.
// "~user/" is that user's home folder.
[[nodiscard]] TypedPath judgeTypedPath(const QString& typed, const QString& base, const PathFacts& facts);

// What this system says now: its mount table, its fstab, and its answer to making a folder.
[[nodiscard]] PathFacts systemPathFacts();

// The path of a file the operator typed as the full path to write: read from the home folder;
// a drive letter or a drive not mounted refused in a box headed `notDone`, a missing folder asked
// about ("La cartella … non esiste: crearla?"). Nothing when nothing is to be written.
[[nodiscard]] std::optional<QString> confirmTypedPath(const QString& typed, const QString& notDone,
                                                      const QString& title);

// The path of a file the operator typed as the full path to read (a backup to restore), by the
// same judge: a drive letter or a drive not mounted refused in a box headed `notDone`. A missing
// file is the reader's to tell, with the full path this answers.
[[nodiscard]] std::optional<QString> typedPathToRead(const QString& typed, const QString& notDone,
                                                     const QString& title);

// The box of a file saved where the operator typed: `said` and its full path, with the notice
// that the disk did not confirm it, when there is one (a warning then).
void tellSavedFile(const QString& said, const QString& path, const QString& notice, const QString& title);

// The words of a save at a typed path: the box of a file saved ("… salvato nel file", its full
// path follows), of a path refused (its heading), of a write that failed (its full path, then why
// and what to do, follow), and their titles.
struct TypedSave {
  QString saved;
  QString refused;
  QString failed;
  QString title;
  QString failedTitle;
};
// What writes the file at its full path: false with why and what to do in `error`; true with
// `error` empty or the notice that the disk did not confirm the file (whole_file.h).
using TypedPathWrite = std::function<bool(const QString& path, QString& error)>;

// A file the operator aimed at `typed` (a PDF, a label layout): the path settled as
// confirmTypedPath does, the file written, and one box saying where it went or why it did not.
// Whether it was written, for a caller that follows the outcome: the operator has been told.
bool saveAtTypedPath(const QString& typed, const TypedSave& words, const TypedPathWrite& write);

// Test seam: what typed paths are judged by. Returns the previous one (empty: systemPathFacts).
using PathFactsSource = std::function<PathFacts()>;
PathFactsSource setPathFacts(PathFactsSource facts);

} // namespace zenfo
