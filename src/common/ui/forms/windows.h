// Opening windows. Every window of the program opens here, so that each exists at most once,
// its load step runs once, and child and modal windows behave the same everywhere.
//
//   openWindow("RPC", [] { return new RPC; }, OpenMode::Child);   // or from the shell's
//                                                                 // registry (window_commands.h)
//   auto* box = new MESSAGG; showModal(box);                       // a window made afresh
//
// Child windows open in the main window's MDI area, which the shell hands over with
// setMdiArea; with none (tools, tests) they are top-level windows. Modal windows are top-level
// over the main window; showModal returns when the window closes or hides.
#pragma once

#include "common/ui/forms/form.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <functional>

class QMdiArea;

namespace zenfo {

enum class OpenMode { Child, Modal };
using FormFactory = std::function<Form*()>;

void setMdiArea(QMdiArea* area);  // nullptr: children become top-level windows
QMdiArea* mdiArea();

// Opens the window `name`: when it is open already it only comes to the front (its load step
// does not run again); otherwise `factory` makes it and it opens as `mode` says. Returns the
// window for a child; a modal window has closed when this returns, so nullptr.
Form* openWindow(const QString& name, const FormFactory& factory, OpenMode mode);

// Shows a window made by the caller: registers it as open, runs its load step, places it and
// shows it. showModal waits until the window closes or hides; the rest of the program takes no
// input meanwhile.
void showChild(Form* form);
void showModal(Form* form);

// The window named `name` that is open now (the first one for a window shown more than once,
// like the message box), nullptr when none.
Form* findOpenWindow(const QString& name);
QList<Form*> openForms();
// The program's open windows that are visible, a minimised child included, a hidden one not;
// the main window is not counted here.
int visibleWindowCount();

// Where a window of `window` size goes in an area of `area` size (the screen, or the MDI area
// for a child): Centred halves the free room both ways, EntryRule centres across and puts the
// top at one eighth of the free height, AtTop centres across with the top at 10 twips, TopEdge
// with the top at 1 twip; a window larger than the area is never placed above or left of it. Whole-number division; AsDesigned
// gives (-1, -1).
QPoint placementFor(Placement placement, QSize window, QSize area);

// Test seam: called each time a modal window has appeared, from inside its modal loop, so a
// test can answer it. Returns the previous handler.
using ModalShownHandler = std::function<void(Form&)>;
ModalShownHandler setModalShownHandler(ModalShownHandler handler);

} // namespace zenfo
