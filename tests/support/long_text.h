// A text too long for the record that keeps it, as a long paste brings it, and what the box that
// refuses it says.
#pragma once

#include "support/message_script.h"

#include <QString>

namespace zenfo::test {

// `characters` characters in lines of a hundred (the last may be shorter), the line ends counted.
QString linesOfText(qsizetype characters);

// The refusal among the boxes shown: its characters, and the most it says the text may have. Both
// -1 when no box refused a text too long (its title, "troppo lungo", the two figures).
struct TooLongTold {
  qsizetype characters = -1;
  qsizetype mostCharacters = -1;
};
TooLongTold tooLongTold(const MessageScript& messages);

} // namespace zenfo::test
