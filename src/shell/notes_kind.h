// Which notes window the parameter NotesEditorKind names: the notebook (NOTES, its parameters
// PARNOTE1) or the notecards (NOTES2, PARNOTE2). The parameters window saves "1" or "2"; a
// record in which the choice was never saved holds an empty text.
#pragma once

#include <QString>

namespace zenfo {

enum class NotesWindow { None, Notebook, Notecards };

// The menu's and the toolbar's notes command: empty, 0 or 1 the notebook, 2 the notecards, any
// other number nothing. A text that is no number at all opens the notebook, as an empty one.
NotesWindow notesWindowFor(const QString& kind);

// The notes pop-up's "Parametri": empty or 1 the notebook's, 2 the notecards', anything else
// (0 included) nothing.
NotesWindow notesParametersFor(const QString& kind);

} // namespace zenfo
