// The help text of the Spesometro window's last tab.
#pragma once

#include <QString>

namespace zenfo {

QString spesometroGuideText();

} // namespace zenfo
