// The program's help file, when one has been put in the program folder: no help is shipped, so
// the help is offered only when the file is there. It opens in whatever viewer the desktop
// associates with it.
#pragma once

#include <QString>

namespace zenfo {

// "zenfo95.chm", else "zenfo95.hlp", in `folder`, the case of the name ignored; empty when
// neither is there.
QString findHelpFile(const QString& folder);

// Opens the help file of `folder` through the desktop; false when there is none or the desktop
// refused it.
[[nodiscard]] bool openHelpFile(const QString& folder);

} // namespace zenfo
