// Makes the Qt widget of one line of a control table. Used by Form only.
#pragma once

#include "common/ui/forms/control_table.h"

class QWidget;

namespace zenfo {

// Creates the widget of `spec` as a child of `container` (for a control on a tab strip, the
// strip's page), with objectName, geometry, caption, font and the kind's settings applied.
QWidget* createControlWidget(const ControlSpec& spec, QWidget* container);

// The widget that children of `spec`'s control are placed in: the control itself for frames
// and pictures, the page for tab strips.
QWidget* containerWidget(QWidget* control, const ControlSpec& spec, int tabPage);

// True for the kinds whose text the operator edits (the edit pop-up and the keypad comma work
// there).
bool isTextKind(ControlKind kind, bool editable);

} // namespace zenfo
