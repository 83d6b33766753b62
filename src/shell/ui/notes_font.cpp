/*
 * Reads the font of a text editor's selection, preloads a font choice from it and writes a chosen
 * font back. Reading collects the character formats under the selection and folds them property by
 * property, so a value survives only if no character disagrees. A mixed property stays empty and
 * leaves the choice's earlier value in place. Writing merges the choice into the editor's current
 * format.
 */
#include "shell/ui/notes_font.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace zenfo {

namespace {

// The first value is taken as it is, and a later different one empties the optional for good:
// sizes 10, 12, 10 give 10, then empty, then still empty.
template <class T>
void narrow(std::optional<T>& kept, bool first, const T& value) {
  if (first) {
    kept = value;
  } else if (kept && *kept != value) {
    kept.reset();
  }
}

} // namespace

SelectionFont fontOfSelection(const QTextEdit& editor) {
  const QTextCursor cursor = editor.textCursor();
  const QTextDocument* document = editor.document();
  const QColor defaultColour = editor.palette().color(QPalette::Text);

  std::vector<QTextCharFormat> formats;
  if (!cursor.hasSelection()) {
    formats.push_back(cursor.charFormat());
  } else {
    // QTextCursor wants a mutable document; the probe only moves and reads formats.
    QTextCursor probe(const_cast<QTextDocument*>(document));
    for (int at = cursor.selectionStart(); at < cursor.selectionEnd(); ++at) {
      // The format of a paragraph break must not make evenly formatted text look mixed.
      if (document->characterAt(at) == QChar::ParagraphSeparator) continue;
      probe.setPosition(at + 1);  // the format of the character before the position
      formats.push_back(probe.charFormat());
    }
    // A selection of paragraph breaks alone collects nothing, so the cursor's own format stands
    // in.
    if (formats.empty()) formats.push_back(cursor.charFormat());
  }

  SelectionFont result;
  bool first = true;
  for (const QTextCharFormat& format : formats) {
    const QFont font = format.font().resolve(document->defaultFont());
    // Text without a colour of its own is painted in the palette's text colour, so that is the
    // colour compared.
    const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : defaultColour;
    narrow(result.name, first, font.family());
    narrow(result.size, first, font.pointSizeF());
    narrow(result.bold, first, font.bold());
    narrow(result.italic, first, font.italic());
    narrow(result.strikethrough, first, font.strikeOut());
    narrow(result.underline, first, font.underline());
    narrow(result.colour, first, colour);
    first = false;
  }
  return result;
}

void presetFontChoice(FontChoice& choice, const SelectionFont& selection) {
  if (selection.name && !selection.name->isEmpty()) choice.name = *selection.name;
  if (selection.size) choice.size = *selection.size;
  if (selection.bold) choice.bold = *selection.bold;
  if (selection.italic) choice.italic = *selection.italic;
  if (selection.strikethrough) choice.strikethrough = *selection.strikethrough;
  if (selection.underline) choice.underline = *selection.underline;
  if (selection.colour) choice.colour = *selection.colour;
}

void applyFontChoice(QTextEdit& editor, const FontChoice& choice) {
  QTextCharFormat format;
  if (!choice.name.isEmpty()) format.setFontFamilies(QStringList{choice.name});
  if (choice.size > 0) format.setFontPointSize(choice.size);
  format.setFontWeight(choice.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(choice.italic);
  format.setFontStrikeOut(choice.strikethrough);
  format.setFontUnderline(choice.underline);
  if (choice.colour.isValid()) format.setForeground(choice.colour);
  // Merging touches only the properties set above, so an empty name, a size of 0 or an invalid
  // colour leaves what the text already has.
  editor.mergeCurrentCharFormat(format);  // the selection, or what is typed next
}

} // namespace zenfo
