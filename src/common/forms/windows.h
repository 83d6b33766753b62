// Opening windows. Every window of the program opens here, so that each exists at most once,
// its load step runs once, and child and modal windows behave the same everywhere.
//
//   OpenWindow("RPC", [] { return new RPC; }, OpenMode::Child);   // or from the shell's
//                                                                 // registry (window_commands.h)
//   auto* box = new MESSAGG; ShowModal(box);                       // a window made afresh
//
// Child windows open in the main window's MDI area, which the shell hands over with
// SetMdiArea; with none (tools, tests) they are top-level windows. Modal windows are top-level
// over the main window; ShowModal returns when the window closes or hides.
#pragma once

#include "common/forms/form.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <functional>

class QMdiArea;

namespace zenfo {

enum class OpenMode { Child, Modal };
using FormFactory = std::function<Form*()>;

void SetMdiArea(QMdiArea* area);  // nullptr: children become top-level windows
QMdiArea* MdiArea();

// Opens the window `name`: when it is open already it only comes to the front (its load step
// does not run again); otherwise `factory` makes it and it opens as `mode` says. Returns the
// window for a child; a modal window has closed when this returns, so nullptr.
Form* OpenWindow(const QString& name, const FormFactory& factory, OpenMode mode);

// Shows a window made by the caller: registers it as open, runs its load step, places it and
// shows it. ShowModal waits until the window closes or hides; the rest of the program takes no
// input meanwhile.
void ShowChild(Form* form);
void ShowModal(Form* form);

// The window named `name` that is open now (the first one for a window shown more than once,
// like the message box), nullptr when none.
Form* FindOpenWindow(const QString& name);
QList<Form*> OpenForms();
// The program's open windows that are visible, a minimised child included, a hidden one not;
// the main window is not counted here.
int VisibleWindowCount();

// Where a window of `window` size goes in an area of `area` size (the screen, or the MDI area
// for a child): Centred halves the free room both ways, EntryRule centres across and puts the
// top at one eighth of the free height; a window larger than the area is never placed above or
// left of it. Whole-number division; AsDesigned gives (-1, -1).
QPoint PlacementFor(Placement placement, QSize window, QSize area);

// Test seam: called each time a modal window has appeared, from inside its modal loop, so a
// test can answer it. Returns the previous handler.
using ModalShownHandler = std::function<void(Form&)>;
ModalShownHandler SetModalShownHandler(ModalShownHandler handler);

} // namespace zenfo
