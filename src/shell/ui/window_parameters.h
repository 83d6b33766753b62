// What the parameter record sets on the main window: the status bar, the colour behind the
// child windows and the background picture over it, the toolbar, and the theme picture the
// themed windows take. The start-up applies the first two groups at different moments (the
// status bar and colour from the record as first read, the rest once the first-run values are
// written); the parameters window applies both again whenever the parameters are saved.
#pragma once

#include "common/records/param_record.h"

#include <QColor>
#include <QPixmap>

namespace zenfo {

class MDIForm1;

// The colour a parameter stores: red in the lowest byte, then green, then blue.
QColor parameterColour(int32_t rgb);

// The main window's background picture (Picture1), drawn centred over the background colour.
QPixmap mainWindowBackgroundPicture();
// The theme pictures "Stile 1" to "Stile 3" (Picture2 to Picture4), tiled behind the controls of
// every themed window; a null picture for any other index.
QPixmap themePicture(int index);

// The status bar shown when ShowStatusBar is 1; the colour behind the child windows is
// BackgroundColor.
void applyStatusBarAndBackgroundColour(MDIForm1& main, const ParamRecord& params);

// The toolbar shown when ShowToolbar is 1; ThemeIndex 1 to 3 hands that theme picture to the
// themed windows (any other value leaves the theme as it was); the background picture shown
// when ShowBackgroundPicture is 1, otherwise the plain colour.
void applyToolbarAndPictures(MDIForm1& main, const ParamRecord& params);

// Shows the main window as the operator left it when the program last ended, maximised on the
// first start (and when what was kept cannot be read). saveMainWindowPlacement keeps it, in the
// data directory, as the program ends.
void showMainWindow(MDIForm1& main);
// Maximised, at the screen's work area before any window manager has its say.
void maximiseMainWindow(MDIForm1& main);
void saveMainWindowPlacement(const MDIForm1& main);

// The background the main window shows now: its colour and whether the picture is over it.
QColor mainWindowBackgroundColour(const MDIForm1& main);
bool mainWindowShowsBackgroundPicture(const MDIForm1& main);

} // namespace zenfo
