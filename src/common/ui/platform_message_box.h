// The message boxes of the two stand-alone tools: the platform's own boxes, without the main
// program's message window. A box given no title shows the tool's title.
#pragma once

#include <QString>

namespace zenfo {

// Routes ShowMessage to the platform's boxes for the rest of the run: styles 16, 48 and 64 with
// "OK", the questions (4, 36, 292, 308) with Yes and No, the preset answer as the style says.
void installPlatformMessageBox(const QString& programTitle);

} // namespace zenfo
