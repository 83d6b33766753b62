// What the directory picker shows: the drives of the machine (on this system the mounted
// volumes, "/" first) and, for the folder it has open, the way down to it and its sub-folders.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zenfo {

// The roots of the drives, "/" first, then the other mount points in name order.
QStringList pickerDrives();
// Tests put their own folders in place of the machine's drives; an empty function brings the
// machine's back. Returns the previous one.
using DriveLister = std::function<QStringList()>;
DriveLister setPickerDrivesForTests(DriveLister lister);

// The drive among `drives` that holds `folder`: the longest root it lies under.
QString driveOf(const QString& folder, const QStringList& drives);

// Whether the folder can be listed now (a drive that is not ready cannot).
bool folderReadable(const QString& folder);

// A folder as the picker names it: the full path without a closing "/", but for the root.
QString pickerFolderName(const QString& path);

// The sub-folders of `folder`, full names, in name order; hidden ones are left out.
QStringList subFolders(const QString& folder);

} // namespace zenfo
