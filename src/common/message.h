// The program's one message box and one beep. Every warning, error and yes/no question goes
// through ShowMessage; tests replace the handler with a script of answers and read back what
// was shown.
#pragma once

#include <QString>
#include <functional>

namespace zenfo {

// Styles (Windows message-box numbers): 16 error, 48 warning, 64 information show "OK";
// 4 and 36 show "SI"/"NO" with "SI" preset, 292 and 308 with "NO" preset; anything else "OK".
// Answers: 1 "OK", 6 "SI", 7 "NO".
enum MessageAnswer : int { AnswerOk = 1, AnswerYes = 6, AnswerNo = 7 };

int ShowMessage(const QString& prompt, int style, const QString& title);
void beep();
// Whether a ShowMessage is under way: its box is up, waiting for the operator.
bool messageShowing();

using MessageHandler = std::function<int(const QString& prompt, int style, const QString& title)>;
using BeepHandler = std::function<void()>;

// Installs the handler that shows messages (the MESSAGG window in the program, a script in
// tests). Returns the previous one.
MessageHandler setMessageHandler(MessageHandler handler);
BeepHandler setBeepHandler(BeepHandler handler);

} // namespace zenfo
