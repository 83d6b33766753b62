// The font of a notes editor's selection, as the notes pop-up's "Font" reads and sets it: each
// property is reported only when it is the same over the whole selection, and is set for the
// whole selection.
#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QTextEdit;

namespace zenfo {

struct FontChoice {
  QString name;
  double size = 0;  // points
  bool bold = false;
  bool italic = false;
  bool strikethrough = false;
  bool underline = false;
  QColor colour;
};

struct SelectionFont {
  std::optional<QString> name;
  std::optional<double> size;
  std::optional<bool> bold, italic, strikethrough, underline;
  std::optional<QColor> colour;
};

// Without a selection, the font at the caret.
SelectionFont fontOfSelection(const QTextEdit& editor);

// Writes into `choice` every property the selection reports (the name only when not empty).
void presetFontChoice(FontChoice& choice, const SelectionFont& selection);

// Sets every property of `choice` on the selection (without one, on what is typed next); an
// empty name leaves the names as they are.
void applyFontChoice(QTextEdit& editor, const FontChoice& choice);

} // namespace zenfo
