// Splash: the picture on the screen while the main window loads. It has no title bar, stands
// centred on the screen, and goes at the first key pressed on it or when the main window shows.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class Splash : public Form {
  Q_OBJECT

 public:
  Splash();

  // Shows the splash centred, outside the taskbar, and paints it at once.
  static Splash* showOnScreen();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The splash's picture, `size` pixels.
QPixmap splashPicture(QSize size);

} // namespace zenfo
