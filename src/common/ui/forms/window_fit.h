// Windows on the screen they open on, 1024x768 at the smallest. A window whose design is larger
// than the room the screen leaves it shows its controls inside a scrolling ground, in a frame
// sized to the room: its title bar and close box stay in sight, and whatever it holds is scrolled
// to rather than lost past the screen's edge. A window the room holds opens at its own size.
#pragma once

#include <QSize>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace zenfo {

class Form;

// The screen every window must fit.
inline constexpr QSize SmallestScreen{1024, 768};
// What the window manager takes round a top-level window (borders and title bar): the same
// allowance for every desktop, so a window's fit does not hang on where it runs.
inline constexpr QSize WindowManagerFrame{8, 32};

// The room a child window's client area has in `area`, `frame` being what the sub-window's own
// title bar and borders take: what the area holds as it stands, and never less than it holds once
// its main window fills the smallest screen (a smaller area scrolls to the rest).
QSize childWindowRoom(const QMdiArea& area, QSize frame);
// The room a top-level window's client area has on a screen whose room for windows is `screen`,
// taken as the smallest screen where that is smaller.
QSize topLevelWindowRoom(QSize screen = SmallestScreen);

// Fits the window into `room`: when its design is larger either way, its controls move onto a
// ground of the design size inside a scroll area, the window takes the room's size on that side,
// and the tab order stays as it was. A window that fits, or was fitted already, is left as it is.
// True when the window scrolls now.
bool fitWindowInto(Form& form, QSize room);

// Puts a child window into `area` as a sub-window with its frame, fitted to the room the area
// leaves it, shown and placed as its description says (windows.cpp).
QMdiSubWindow* placeInMdiArea(QMdiArea& area, Form& form);

} // namespace zenfo
