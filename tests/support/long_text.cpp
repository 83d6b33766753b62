/*
 * Builds a text of an exact length and reads back, from the recorded boxes, the two figures of a
 * refusal.
 */
#include "support/long_text.h"

#include "common/text_too_long.h"

#include <QRegularExpression>

#include <algorithm>

namespace zenfo::test {

QString linesOfText(qsizetype characters) {
  constexpr qsizetype LineLength = 100;
  QString text;
  text.reserve(characters);
  while (text.size() < characters) {
    const qsizetype line = std::min(LineLength - 1, characters - text.size());
    // Each full line is 99 equal letters and its line end, the letter moving on by line: 250
    // characters are 99 "a", 99 "b" and 50 "c".
    text += QString(line, QChar(char16_t(u'a' + text.size() / LineLength % 26)));
    if (text.size() < characters) text += u'\n';
  }
  return text;
}

TooLongTold tooLongTold(const MessageScript& messages) {
  static const QRegularExpression figures(QStringLiteral("troppo lungo.* ([0-9.]+) caratteri.* circa ([0-9.]+)"),
                                          QRegularExpression::DotMatchesEverythingOption);
  // Drops the dots between thousands, and one ending the sentence: "65.000." reads as 65000.
  const auto number = [](QString text) { return text.remove(u'.').toLongLong(); };
  for (const ShownMessage& shown : messages.shown()) {
    const QRegularExpressionMatch match = figures.match(shown.prompt);
    if (shown.title == TextTooLongTitle && match.hasMatch())
      return {qsizetype(number(match.captured(1))), qsizetype(number(match.captured(2)))};
  }
  return {};
}

} // namespace zenfo::test
