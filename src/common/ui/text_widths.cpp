#include "common/ui/text_widths.h"

namespace zenfo {

namespace {

// The characters a width is counted for: printable ASCII and the printable rest of Latin-1
// (the soft hyphen, which a font may draw with no width, left out).
bool countedCharacter(char16_t c) { return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff && c != 0xad); }

// Pairs a font could join into a ligature or kern closer, and the sequences a font for code
// draws as one sign: each must come out as wide as its length for the count to hold.
const char* const kJoinProbes[] = {
    "fi fl ff ffi ffl ft st ct Th", "AV AW AY Av Aw Ay LT LV LY PA TA Te To Ta Tr VA Va Ve Vo WA Wa We Wo YA Ya Ye Yo",
    "-> <- => <= >= != == === !== :: ... // /* */ && || ++ -- ## www <!-- --> |> <|", "r. r, y. y, f. f, F. P. T. V. W. Y.",
};

} // namespace

TextWidths::TextWidths(const QFontMetricsF& metrics) : metrics_(metrics) {
  const double advance = metrics_.horizontalAdvance(QStringLiteral(" "));
  if (advance <= 0) return;
  QString every;
  for (char16_t c = 0x20; c <= 0xff; ++c) {
    if (!countedCharacter(c)) continue;
    if (metrics_.horizontalAdvance(QString(QChar(c))) != advance) return;
    every += QChar(c);
  }
  if (metrics_.horizontalAdvance(every) != advance * every.size()) return;
  for (const char* probe : kJoinProbes) {
    const QString text = QString::fromLatin1(probe);
    if (metrics_.horizontalAdvance(text) != advance * text.size()) return;
  }
  advance_ = advance;
}

bool TextWidths::counts(const QString& text) const {
  if (advance_ < 0) return false;
  for (const QChar c : text)
    if (!countedCharacter(c.unicode())) return false;
  return true;
}

double TextWidths::width(const QString& text) const {
  return counts(text) ? advance_ * text.size() : metrics_.horizontalAdvance(text);
}

} // namespace zenfo
