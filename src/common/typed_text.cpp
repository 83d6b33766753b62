#include "common/typed_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace zenfo {

namespace {

// Characters that end a line where they stand, besides the control characters.
bool breaksLine(QChar c) {
  return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Whether `text` is all digits (at least one) after optional leading blanks; the digits without
// their leading zeros go to `digits`.
bool numberName(QStringView text, QStringView& digits) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  if (i == text.size()) return false;
  for (qsizetype j = i; j < text.size(); ++j)
    if (text[j] < u'0' || text[j] > u'9') return false;
  while (i + 1 < text.size() && text[i] == u'0') ++i;
  digits = text.mid(i);
  return true;
}

// The letters of a name as its order reads them: accents and other marks left out, letter case
// folded, "ß" as "ss", the typographic apostrophes as the plain one. Blanks before the name are
// dropped; `trimEnd` drops those after it.
QString orderLetters(QStringView text, bool trimEnd) {
  QStringView view = text;
  while (!view.isEmpty() && view.front().isSpace()) view = view.mid(1);
  if (trimEnd)
    while (!view.isEmpty() && view.back().isSpace()) view.chop(1);
  // Most names are plain ASCII: their capitals and the back quote are all there is to fold.
  if (std::all_of(view.begin(), view.end(), [](QChar c) { return c.unicode() < 0x80; })) {
    QString out = view.toString();
    for (QChar& c : out) {
      if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 0x20);
      else if (c == u'`') c = u'\'';
    }
    return out;
  }
  const QString decomposed = view.toString().normalized(QString::NormalizationForm_KD);
  QString out;
  out.reserve(decomposed.size());
  for (QChar c : decomposed) {
    switch (c.category()) {
      case QChar::Mark_NonSpacing:
      case QChar::Mark_SpacingCombining:
      case QChar::Mark_Enclosing:
        continue;
      default:
        break;
    }
    switch (c.unicode()) {
      case 0x2018: case 0x2019: case 0x201B: case 0x02BC: case 0x00B4: case 0x0060:
        out += u'\'';
        continue;
      case 0x00DF:
        out += QStringLiteral("ss");
        continue;
      default:
        break;
    }
    out += c;
  }
  return out.toCaseFolded();
}

} // namespace

QString oneLineText(const QString& text) {
  if (std::none_of(text.begin(), text.end(), breaksLine)) return text;
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!breaksLine(c)) {
      out += c;
      continue;
    }
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    out += u' ';
  }
  return out;
}

QString leftWhole(const QString& text, qsizetype length) {
  qsizetype end = text.size();
  if (end > length) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(qMax<qsizetype>(0, length));
    end = characters.isAtBoundary() ? characters.position() : characters.toPreviousBoundary();
    if (end < 0) end = 0;
  }
  // Half a pair is no character: a text cut elsewhere in UTF-16 units may end with one.
  if (end > 0 && text[end - 1].isHighSurrogate()) --end;
  return end == text.size() ? text : text.left(end);
}

QString storedLineText(const QString& typed, qsizetype length) {
  return leftWhole(oneLineText(typed).normalized(QString::NormalizationForm_C).trimmed(), length).trimmed();
}

QString sameTextKey(const QString& text) {
  // Blanks of every kind (a no-break space pasted from a document, a double blank) show as one
  // blank, and the two apostrophes as one, as the name order reads them: texts that look the same
  // are one text.
  QString key = oneLineText(text).normalized(QString::NormalizationForm_C).simplified();
  for (QChar& c : key)
    if (c == QChar(0x2019) || c == QChar(0x2018) || c == QChar(0x02BC)) c = u'\'';
  return key;
}

QString sameNameKey(const QString& name) { return sameTextKey(name).toCaseFolded(); }

bool sameName(const QString& a, const QString& b) { return a == b || sameNameKey(a) == sameNameKey(b); }

NameOrderKey::NameOrderKey(const QString& name) : name_(name) {
  QStringView digits;
  number_ = numberName(name, digits);
  letters_ = number_ ? digits.toString() : orderLetters(name, true);
  lettersToEnd_ = orderLetters(name, false);
}

int NameOrderKey::compareLetters(const NameOrderKey& other) const {
  if (number_ != other.number_) return number_ ? -1 : 1;
  if (number_ && letters_.size() != other.letters_.size()) return letters_.size() < other.letters_.size() ? -1 : 1;
  const int c = letters_.compare(other.letters_);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int NameOrderKey::compare(const NameOrderKey& other) const {
  if (const int c = compareLetters(other); c != 0) return c;
  const int c = name_.compare(other.name_);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool NameOrderKey::beginsWith(const NameOrderKey& typed) const {
  return lettersToEnd_.startsWith(typed.lettersToEnd_);
}

int compareNames(QStringView a, QStringView b) { return NameOrderKey(a.toString()).compare(NameOrderKey(b.toString())); }

QString nameLetters(QStringView text) { return orderLetters(text, true); }

bool nameBeginsWith(QStringView name, QStringView typed) {
  return NameOrderKey(name.toString()).beginsWith(NameOrderKey(typed.toString()));
}

QString nameRestAfter(const QString& name, const QString& typed) {
  const NameOrderKey wanted(typed);
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
  for (qsizetype end = 0; end >= 0; end = characters.toNextBoundary())
    if (NameOrderKey(name.left(end)).beginsWith(wanted)) return name.mid(end);
  return {};
}

} // namespace zenfo
