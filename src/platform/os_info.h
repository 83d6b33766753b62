// What the program asks of the operating system about itself at start-up. The names come from
// the Windows program the data files are shared with; on Linux they report the running system.
#pragma once

#include <QString>

namespace zenfo {

// The name of the running system (from /etc/os-release), e.g. "Debian GNU/Linux 12 (bookworm)".
// Never "Vista": that name selects the reduced index rebuild and the other help format.
QString GetWindowsName();

// The build number of the running system: the kernel release, e.g. "6.1.0-18-amd64". The
// start-up refuses a build that begins with "2" (the oldest Windows builds); no kernel that
// can run this program is a 2.x one. When the release cannot be read, 256 blanks, as when the
// registry value is missing.
QString ReadWindowsBuild();

} // namespace zenfo
