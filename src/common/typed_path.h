// A path the operator typed or picked for a file the program writes (a backup, a PDF, a label
// layout), turned into the full path the file goes to in one place. The program runs with the
// data folder as its working folder, so a path taken as it stands would put a folder named "~" or
// "E:\Backup" inside it: "~" is the home folder, a relative name is read from the home folder, a
// drive letter names no drive here and is refused, a folder on a drive not mounted is told as not
// there, and a missing folder is made only once the operator says so. The box that tells of the
// save then names the full path.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zenfo {

// Where a typed path leads.
struct TypedPath {
  enum Kind {
    Ready,         // its folder stands (or what stands in its way is the save's to tell)
    FolderMissing, // its folder is missing: `folder`, to be made once the operator agrees
    DriveLetter,   // it starts with a drive letter, `folder` ("E:"), which names nothing here
    DriveMissing,  // it lies on a drive not mounted: `folder` the place the drive is missing from
  };
  Kind kind = Ready;
  QString path;   // the full path, cleaned
  QString folder;
};

// The full path `typed` stands for, read from `base` when relative, and what stands of its folder.
// A folder under a place drives are mounted at (/media, /mnt, /run/media) is on a drive not
// mounted when what stands of it is that place itself, or a folder there, not a mount, on the
// same disk, empty or closed to the operator (an empty mount point, a user's media folder).
[[nodiscard]] TypedPath judgeTypedPath(const QString& typed, const QString& base);

// The path of a file the operator typed as the full path to write: read from the home folder;
// a drive letter or a drive not mounted refused in a box headed `notDone`, a missing folder asked
// about ("La cartella … non esiste: crearla?"). Nothing when nothing is to be written.
[[nodiscard]] std::optional<QString> confirmTypedPath(const QString& typed, const QString& notDone,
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

// Test seam: the places drives are mounted at. Returns the previous ones (empty: the system's).
QStringList setDriveMountPlaces(QStringList places);

} // namespace zenfo
