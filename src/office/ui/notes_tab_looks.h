// The captions and colours the notes parameters give the notes windows' tabs, as the parameter
// record holds them turned into the colours the windows paint.
#pragma once

#include "common/records/office_records.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace zenfo {

struct NotesTabLook {
  QString caption;
  QColor colour;
  std::optional<QColor> ink;  // none: the caption keeps the colour it has
};

// The colour the record keeps: red in the lowest byte, then green, then blue.
QColor notesColour(int32_t rgb);
int32_t notesColourValue(const QColor& colour);

// Ink 1 white, 2 black, any other value none.
[[nodiscard]] std::optional<QColor> notesInk(int16_t ink);

// The looks of the notebook's five tabs and of the notecards' eight (elements 1 onwards).
std::vector<NotesTabLook> notebookTabLooks(const NotesParamRecord& record);
std::vector<NotesTabLook> notecardTabLooks(const NotesParamRecord& record);

} // namespace zenfo
