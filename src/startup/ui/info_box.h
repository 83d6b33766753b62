// The information boxes the company choice shows after a company and year are chosen (SUGGER9,
// SUGGER10, INFO5). Each has a check box "Non mostrare più in futuro"; "OK" with it ticked
// writes the box's flag file in the data directory, holding "n", and from then on the box is
// not shown again, for any company and any workstation sharing the data directory.
#pragma once

#include "common/ui/forms/forms.h"

#include <QString>

namespace zenfo {

// The base of the three boxes: "OK" (command1) writes the flag when Check1 is ticked, then
// closes the box. Closing it by its close box writes nothing.
class InfoBox : public Form {
  Q_OBJECT

 public:
  InfoBox(FormSpec spec, const ControlTable& controls, QString flagFile);

 protected:
  // Puts a text notice into the box's read-only field Text1, scrolled by a vertical bar.
  void showNotice(const QString& notice);

 private:
  void confirm();

  QString flagFile_;
};

// A box's window: fixed, centred, with a close box; the text boxes themed on the usual background.
FormSpec infoBoxSpec(const QString& name, const QString& caption, int width, int height);
// The check box and the button every box has, placed where the box wants them.
ControlSpec infoBoxCheck(int left, int top);
ControlSpec infoBoxOkButton(int left, int top);

// Whether the flag file in DataPath says the box is not to be shown: its first value is "n".
// A missing, empty, unreadable or otherwise filled file does not, so the box shows as it would
// on a new installation.
bool infoBoxSuppressed(const QString& flagFile);

// Writes "n" and a line end into the flag file in DataPath. Failures are ignored: the box shows
// again next time.
void suppressInfoBox(const QString& flagFile);

// Shows the box modally unless its flag file suppresses it; returns once the box is closed.
void ShowInfoBoxUnlessSuppressed(const FormFactory& makeBox, const QString& flagFile);

} // namespace zenfo
