// The program's one way out: the toolbar's "Esci" and every request to close the main window
// (close box, system menu, the desktop's logout) come here.
#pragma once

#include <QString>

namespace zenfo {

inline const QString ExitQuestionText = QStringLiteral("Le finestre non risultano tutte chiuse. Terminare Zenfo");

// With other windows open: beep and ask (style 292, "NO" preset); anything but "SI" leaves
// everything as it is and returns false. Then each open window's close rule has its say
// (Form::agreesToProgramEnd); one that refuses leaves everything as it is too. Then the
// shutdown hook (backup reminder, close-down) and the end of the program (shell_hooks.h);
// returns true.
bool ExitProgram();

} // namespace zenfo
