// Files written whole or not at all: the bytes go to a staged file beside the target
// ("<name>.parziale-<tag>"), which replaces the target only once every byte is written and on
// the disk. A reader never sees half a file, a failure leaves the previous file as it was and no
// staged file behind, and a file said to be saved is still there, whole, after a power cut: the
// staged file is synced before the rename and its folder after it. A full disk often takes the
// bytes into the system's cache and refuses them only at the sync. A sync of the folder that
// fails comes after the rename: the new file stands under the name, and the answer says it is
// saved but not confirmed by the disk. A staged file a killed save left goes at the next save into
// its folder, or at the next start (sweepStagedFiles). A save that fails takes away the folders
// it made. What to do after a failure is the one advice of system_error_text.h; a folder of the
// program's own (the data folder and those under it) is not one the operator is told to change.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace zenfo {

// Writes `bytes` to `path`, making its folder when missing. False with what could not be done,
// in Italian and naming the folder or the file, why and what to do, in `error`. True when the
// file stands whole under its name; `error` is then empty, or the notice that the disk did not
// confirm it (its folder's sync failed), which the caller shows with its word of the save.
[[nodiscard]] bool saveWholeFile(const QString& path, const QByteArray& bytes, QString& error);

// What puts a file's content into the staged file (a PDF writer, an image writer); false when it
// could not. A failed write of the device counts as a failure whatever it answers.
using WholeFileContent = std::function<bool(QIODevice& file)>;
// saveWholeFile for content written through a device.
[[nodiscard]] bool saveWholeFileFrom(const QString& path, const WholeFileContent& content, QString& error);

// A file a writer of its own fills (an archive library), staged beside its target as saveWholeFile
// stages one: the staged file's name and the highest folder its staging made (empty: none).
struct StagedTarget {
  QString name;
  QString madeFolder;
};

// The first steps of saveWholeFile for such a writer: the folder made, the staged files killed
// saves left in it removed, and a new one made beside `path`. Its descriptor, which holds the
// file's lock until it is closed; -1 with what could not be done, why and what to do, in `error`.
[[nodiscard]] int stageFileFor(const QString& path, StagedTarget& staged, QString& error);

// The finished staged file put in `path`'s place as saveWholeFile does, answering as it does:
// synced, renamed over `path`, the folder synced. On a failure before the rename the staged file
// goes, with the folders its staging made.
[[nodiscard]] bool placeStagedFile(const StagedTarget& staged, const QString& path, QString& error);

// A staged file that will not take `path`'s place: removed, and the folders its staging made
// with it while they hold nothing else.
void dropStagedFile(const StagedTarget& staged, const QString& path);

// Makes the folder `path` goes in when it is missing, and those above it, as saveWholeFile does;
// `made` receives the highest folder it made. False with the folder that could not be made, why
// and what to do, in `error`, and nothing of it left made.
[[nodiscard]] bool makeFolderFor(const QString& path, QString& made, QString& error);

// Removes the staged files killed saves left in `folder` ("<name>.parziale-<tag>"), but those a
// live save holds locked: at start, in the folders the program writes in. Only a plain file of this
// user whose name is of the staged shape goes; every other file is the operator's.
void sweepStagedFiles(const QString& folder);

// A new staged file's name for `path`: "<path>.parziale-<tag>", the tag random with a check.
QString stagedNameFor(const QString& path);
// Whether `name`, a file name without its folder, is of the shape stagedNameFor gives.
[[nodiscard]] bool isStagedFileName(const QString& name);

// The system's error number of syncing what stands at `path`, a file or a folder, to the disk; 0
// when it is there.
int syncFailure(const QString& path);

// Test seam: the disk's answer to syncFailure of `path`, asked before the sync, as a system error
// number (0: the sync is made as the system makes it; EIO: a disk or a share that failed it).
// Returns the previous one.
using SyncFault = std::function<int(const QString& path)>;
SyncFault setSyncFault(SyncFault fault);

// "Impossibile scrivere il file <path>": how every file the program writes tells of a failure.
QString fileWriteFailure(const QString& path);
// The same with why, from the system's error number, and what the operator can do; without a
// number only the failure.
QString fileWriteFailure(const QString& path, int error);

// "Impossibile creare la cartella <folder>", with why, from the system's error number, and what
// the operator can do.
QString folderMakeFailure(const QString& folder, int error);

// Test seam: the step that writes the bytes into the staged file; answers the bytes written or
// -1. Returns the previous one (empty: the plain write).
using WholeFileWrite = std::function<qint64(QIODevice& file, const QByteArray& bytes)>;
WholeFileWrite setWholeFileWrite(WholeFileWrite write);

// Test seam: the disk's answer to a step of saving a file, as a system error number (0: the step
// is made as the system makes it). A full disk refuses at the sync, a read-only folder at the
// making of the staged file, a folder nobody may write in at the making of a folder under it
// (a step taken only when the file's folder is missing). Returns the previous one.
enum class WholeFileStep { Folder, Create, Sync, FolderSync };
using WholeFileFault = std::function<int(WholeFileStep step, const QString& path)>;
WholeFileFault setWholeFileFault(WholeFileFault fault);

} // namespace zenfo
