// MESSAGG: the program's message box, the window behind ShowMessage (message.h).
//
// It shows the text with one of four icons and either "OK" or "SI"/"NO", sizes itself to the
// text in four width steps, beeps as it opens, and can be left only through its buttons.
// installMessageWindow makes it the handler of ShowMessage; tests answer ShowMessage from a
// script instead (tests/support).
#pragma once

#include "common/ui/forms/form.h"
#include "platform/enrolment.h"

#include <QString>
#include <cstdint>

namespace zenfo {

// The program's title: the message box's title when the caller gives none.
inline const QString ProgramTitle = QStringLiteral("Zenfo 9 Cont.Redidaduzodi");

// What a message carries into the window and its answer back: 0 none yet (and when the window
// went without a button), 1 "OK", 6 "SI", 7 "NO".
inline QString MsgPrompt;
ZENFO_ENROLLED(MsgPrompt);
inline int16_t MsgStyle = 0;
ZENFO_ENROLLED(MsgStyle);
inline QString MsgTitle;
ZENFO_ENROLLED(MsgTitle);
inline int MsgResult = 0;
ZENFO_ENROLLED(MsgResult);

// The prompt as the box shows it: a lone carriage return, a line feed and the pair each break
// the line (the archive-error report joins its lines with carriage returns).
QString messageLines(QString prompt);

// The window's measures for a text whose width on one line is `textWidth` twips.
struct MessageLayout {
  int windowWidth;  // outer width, twips
  int labelLeft;
  int labelWidth;
  int labelTop;
  int okLeft;
  int yesLeft;
  int noLeft;
  bool centred;  // a short text, centred in the room beside the icon
};
MessageLayout messageLayoutFor(int textWidth);

class MESSAGG : public Form {
  Q_OBJECT

 public:
  MESSAGG();

 protected:
  void load() override;
  bool queryClose() override { return false; }  // no control box: only the buttons close it

 private:
  void applyStyle(int style);
  void applyWidth();
  void answer(int result);
};

// ShowMessage's body with the MESSAGG window: hands the arguments over, shows the window
// modally and returns MsgResult. Failures inside it are ignored.
int runMessageWindow(const QString& prompt, int style, const QString& title);

// Makes MESSAGG the window of ShowMessage (the main program calls it at start-up).
void installMessageWindow();

} // namespace zenfo
