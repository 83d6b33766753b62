// The name a screen reader gives each control of a window, taken from what the operator sees on
// the window. A field has no caption of its own: its name is the caption printed for it, which is
// the caption left of it on its row unless that caption belongs to another column (a caption
// right above the field, starting where it starts and heading it alone, is the field's own, and a
// caption left of it that heads a field under it is that field's); else the caption right above
// it, unless that caption leads the field beside it on its own row; else the title of the frame
// or tab page that holds it. The lines of a table add their row: "Codice iva, riga 3" under a
// heading, "Note, riga 2" under a first line captioned beside it. A name the table gives the
// control (ControlSpec::spokenName) comes before all of these: a field no caption is printed for
// has one, never the window's title, which the screen reader says already. A button of dots
// ("...") is named by what it chooses for: "Scegli percorso". No two controls of a window share a
// name: each adds the heading of its block (the nearest caption before it, up or left, that names
// no control) or else of its frame or tab page, "Cognome, Dati relativi al sostituto"; one
// without any (the head of the window, before the blocks) keeps its name; like boxes side by side
// under one caption add their place, "casella 2". A control with a caption of its own (a button,
// a check box, an option, a frame) speaks that, and needs a name from here only when another
// control of its window speaks the same: "Elimina riga, <tab page>".
#pragma once

#include "common/ui/forms/control_table.h"

#include <vector>

namespace zenfo {

struct SpokenName {
  QString text;     // empty when the control speaks its own caption, as a button does
  QString caption;  // the label of the table the name was read from, when it was read from one
};

// The names of `table`'s controls, one for each, in the table's order. A button gets none unless
// its caption is shared or is dots: one without a caption shows a picture, and is named by what it
// does where the picture is put on it.
std::vector<SpokenName> spokenNamesOf(const ControlTable& table);

} // namespace zenfo
