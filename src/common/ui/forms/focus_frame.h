// The focus as a control of the window's own making shows it: a frame in the highlight colour
// drawn over the control's edge while the focus is on it or on a part of it (a grid's cells, a
// list's rows, a picture in its area), so that the operator sees where Tab has come whatever
// the control paints. Qt's own controls show the focus as the style draws them.
#pragma once

class QWidget;

namespace zenfo {

// From now on `control` shows the frame whenever the focus is in it; the frame goes with it.
void showFocusFrame(QWidget& control);

} // namespace zenfo
