// Widths of many texts in one font without shaping each of them. In a font that is really of
// fixed pitch (every character of the Latin-1 range one advance, no pair of them joined or kerned
// closer), a text of those characters is as wide as its length times that advance, to the last
// bit of what the font metrics answer; any other text (a combining accent, a wide or a missing
// character, a tab) and every text of any other font is measured by the font metrics.
#pragma once

#include <QFontMetricsF>
#include <QString>

namespace zenfo {

class TextWidths {
 public:
  explicit TextWidths(const QFontMetricsF& metrics);

  double width(const QString& text) const;
  // Whether the width of `text` is counted rather than measured.
  bool counts(const QString& text) const;
  // The advance every Latin-1 character has; negative when the font is not of fixed pitch.
  double fixedAdvance() const { return advance_; }

 private:
  QFontMetricsF metrics_;
  double advance_ = -1;
};

} // namespace zenfo
