// Whether the data folder sits on a share that keeps the engine's record locks between
// workstations, as far as a cheap look at start-up can tell. The locks are byte-range locks
// (open-file-description locks on each file's map): a local disk keeps them, and so do SMB
// shares (unless mounted "nobrl") and NFS shares with their lock service (unless mounted
// "nolock" or with "local_lock"); sshfs keeps them only inside one mount, so two workstations
// each with its own mount register over each other and lose registrations without a word. Any
// FUSE mount ("fuse", "fuse.<subtype>") is refused with it: its kind may hide an sshfs.
//
// Two looks, both cheap: the mount that holds the folder, from the system's mount table, named
// by its kind and options; and a lock taken on a scratch file in the folder, which a second
// opening of the file through the folder's own path must see. A share neither look faults is
// let through: the program cannot prove a share safe, only refuse one it sees is not.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zenfo {

// The reason, in Italian, why the program must not run on the data folder `folder`; nothing
// when neither look finds fault.
[[nodiscard]] std::optional<QString> unsafeShareReason(const QString& folder);

// The text of the mount table the probe reads (the system's /proc/self/mountinfo); a test gives
// its own, to stand for a share it cannot mount. Returns the one it replaces.
using MountTableReader = std::function<QString()>;
MountTableReader setMountTableReader(MountTableReader reader);

} // namespace zenfo
