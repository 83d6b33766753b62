#include "common/text_too_long.h"

#include "common/numbers.h"
#include "isam/isam.h"

#include <QTextBoundaryFinder>

namespace zenfo {

std::optional<TextTooLong> textTooLong(std::size_t storedLength, qsizetype characters) {
  if (storedLength <= isam::kLongestRecord) return std::nullopt;
  // A shorter text of the same kind takes about as many bytes a character; the figure is rounded
  // down to the thousand, which also leaves room for the markup that does not shrink with it.
  const double share = double(isam::kLongestRecord) / double(storedLength);
  const auto most = qsizetype(double(characters) * share);
  return TextTooLong{characters, most >= 1000 ? most / 1000 * 1000 : most};
}

std::optional<TextTooLong> plainTextTooLong(std::size_t storedLength, const QString& plainText) {
  if (storedLength <= isam::kLongestRecord) return std::nullopt;
  return textTooLong(storedLength, perceivedCharacters(plainText));
}

qsizetype perceivedCharacters(const QString& text) {
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  qsizetype count = 0;
  while (characters.toNextBoundary() > 0) ++count;
  return count;
}

qsizetype richTextCharacters(const QString& html) {
  const qsizetype body = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
  qsizetype at = body < 0 ? 0 : html.indexOf(u'>', body) + 1;
  if (at <= 0) return 0;
  // The editors start the body on a line of its own, which is no character of the text.
  if (body >= 0 && at < html.size() && html.at(at) == u'\n') ++at;
  constexpr qsizetype LongestEntity = 10;
  QString shown;
  while (at < html.size()) {
    const QChar c = html.at(at);
    if (c == u'<') {
      const qsizetype end = html.indexOf(u'>', at);
      if (end < 0) break;
      at = end + 1;
      continue;
    }
    const qsizetype entityEnd = c == u'&' ? html.indexOf(u';', at) : -1;
    if (entityEnd > at && entityEnd - at <= LongestEntity) {
      // An entity stands for one character, whichever it is.
      shown += QChar::ReplacementCharacter;
      at = entityEnd + 1;
    } else {
      shown += c;
      ++at;
    }
  }
  return perceivedCharacters(shown);
}

QString textTooLongMessage(const TextTooLong& tooLong) {
  return QStringLiteral("Il testo è troppo lungo per essere conservato: ha %1 caratteri e ne può avere fino a "
                        "circa %2.\nAccorciarlo, poi continuare: finché è troppo lungo non viene salvato.")
      .arg(formatInteger(tooLong.characters, u"###,###,###,##0"), formatInteger(tooLong.mostCharacters, u"###,###,###,##0"));
}

} // namespace zenfo
