// The system's word on its drives, as text: the mount table (/proc/self/mountinfo, what is
// mounted now) and the fstab (/etc/fstab, the drives the administrator listed). Both spell a
// blank, a tab, a line break and a backslash in a path as octal escapes ("\040").
#pragma once

#include <QString>

namespace zenfo {

// The system's mount table; empty when it cannot be read.
QString systemMountTable();
// The system's fstab; empty when there is none.
QString systemFstab();

// A path as the tables spell it, its escapes read.
QString unescapedMountPath(const QString& field);

} // namespace zenfo
