// The name a screen reader gives each control of a window, taken from what the operator sees
// beside it on the window: a field has no caption of its own, so its name is the caption the
// table puts left of it on its row, else the one right above it, else the title of the frame or
// the tab page that holds it, else the window's own title (the one list of a search window). A
// control with a caption of its own (a button, a check box, an
// option, a frame) speaks that, and needs none from here.
#pragma once

#include "common/ui/forms/control_table.h"

namespace zenfo {

struct SpokenName {
  QString text;     // empty when the control speaks its own caption or is a button
  QString caption;  // the label of the table the name was read from, when it was read from one
};

// The name of `spec`'s control among `table`'s in the window titled `windowCaption`. A button
// gets none: one without a caption shows a picture, and is named by what it does where the
// picture is put on it.
SpokenName spokenNameOf(const ControlSpec& spec, const ControlTable& table, const QString& windowCaption);

} // namespace zenfo
