/*
 * Composes fixed-width records column by column and reads them back. A FixedRecord starts as
 * blanks with its type in the first column; put writes fields over the blanks, and addPair fills
 * the next free pair places, counted by pairs_. The line ending is added only when the record is
 * handed out. On the reading side recordPairs cuts a line into code and value pieces, and
 * joinedPairs puts back together the values that addPair split in two.
 */
#include "common/fixed_record.h"

#include "common/ansi_text.h"

namespace zenfo {

QString upperCaseAnsi(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    const QChar upper = c.toUpper();
    // Mapping one character at a time keeps the length. A capital outside the ANSI set is not
    // taken: the micro sign would become a Greek letter, so it stays as it is.
    if (upper != c && isAnsiChar(upper)) c = upper;
  }
  return out;
}

QString fitField(const QString& text, int width, FieldAlign align) {
  // Text too long loses its end whatever the alignment: "12345" in 3 columns gives "123".
  if (text.size() >= width) return text.left(width);
  switch (align) {
    case FieldAlign::Left:
      return text.leftJustified(width, u' ');
    case FieldAlign::Right:
      return text.rightJustified(width, u' ');
    case FieldAlign::Zeros:
      return text.rightJustified(width, u'0');
  }
  return text;
}

FixedRecord::FixedRecord(QChar type) {
  data_.reserve(FixedRecordLength);
  data_.fill(u' ', FixedRecordDataColumns);
  data_[0] = type;
}

void FixedRecord::put(int column, int width, QStringView text, FieldAlign align) {
  // Columns count from 1. A field that would pass the data columns is not written at all, not even
  // in part.
  if (column < 1 || width <= 0 || column - 1 + width > FixedRecordDataColumns) return;
  QChar* out = data_.data() + column - 1;
  const qsizetype n = qMin<qsizetype>(text.size(), width);
  const qsizetype pad = width - n;
  const QChar fill = align == FieldAlign::Zeros ? QChar(u'0') : QChar(u' ');
  // "42" in 5 columns with Zeros has pad 3, so three zeros lead; with Left the same 3 columns
  // become blanks after the text.
  const qsizetype lead = align == FieldAlign::Left ? 0 : pad;
  for (qsizetype i = 0; i < lead; ++i) out[i] = fill;
  for (qsizetype i = 0; i < n; ++i) out[lead + i] = text[i];
  for (qsizetype i = lead + n; i < width; ++i) out[i] = u' ';
}

void FixedRecord::putNumber(int column, int width, qint64 value) {
  put(column, width, QString::number(value), FieldAlign::Zeros);
}

bool FixedRecord::addPair(const QString& code, const QString& value, PairForm form) {
  const bool continued = form == PairForm::Long && value.size() > PairValueWidth;
  // Checked before anything is written, so a refused pair leaves the record unchanged and a long
  // value never loses its second half to a full record.
  if (pairs_ + (continued ? 2 : 1) > MaxPairsPerRecord) return false;
  const auto write = [&](QStringView text, FieldAlign align) {
    const int column = FirstPairColumn + pairs_ * PairWidth;
    put(column, PairCodeWidth, code);
    put(column + PairCodeWidth, PairValueWidth, text, align);
    ++pairs_;
  };
  write(value, form == PairForm::Right ? FieldAlign::Right : FieldAlign::Left);
  if (continued) {
    // write has already raised pairs_, so this is the place after the first half. The "+" takes
    // one column of the value, leaving one fewer for the text.
    const int column = FirstPairColumn + pairs_ * PairWidth;
    put(column, PairCodeWidth, code);
    put(column + PairCodeWidth, 1, QStringLiteral("+"));
    put(column + PairCodeWidth + 1, PairValueWidth - 1, QStringView(value).mid(PairValueWidth, PairValueWidth - 1));
    ++pairs_;
  }
  return true;
}

QString FixedRecord::line() const & { return data_ + QStringLiteral("A\r\n"); }

void FixedRecord::appendLineTo(QString& out) const {
  out += data_;
  out += QStringLiteral("A\r\n");
}

void FixedRecord::appendBytesTo(QByteArray& out) const {
  out += toAnsi(data_);
  out += "A\r\n";
}

void FixedRecord::reset(QChar type) {
  // Fills at the present length, so the text must still be there: do not reset a record whose
  // line() && has moved it out.
  data_.fill(u' ');
  data_[0] = type;
  pairs_ = 0;
}

// Hands over the record's own text instead of a copy; the record is not to be used afterwards.
QString FixedRecord::line() && {
  data_ += QStringLiteral("A\r\n");
  return std::move(data_);
}

std::optional<QChar> firstUnfitCharacter(QStringView text) {
  for (QChar c : text)
    if (!isAnsiChar(c) || c.category() == QChar::Other_Control) return c;
  return std::nullopt;
}

QByteArray fixedRecordBytes(const QStringList& lines) {
  QByteArray out;
  out.reserve(lines.size() * FixedRecordLength);
  for (const QString& line : lines) out += toAnsi(line);
  return out;
}

// The view points into the caller's text and must not outlive it. Near the end of the line it is
// shorter than width.
QStringView recordColumnsView(QStringView line, int column, int width) {
  if (column < 1 || column > line.size()) return {};
  return line.mid(column - 1, width);
}

QString recordColumns(QStringView line, int column, int width) {
  return recordColumnsView(line, column, width).toString();
}

QList<RecordPair> recordPairs(QStringView line, int lastColumn) {
  QList<RecordPair> pairs;
  pairs.reserve((lastColumn - FirstPairColumn) / PairWidth + 1);
  // lastColumn is the last column where a pair may start, not where it ends.
  for (int column = FirstPairColumn; column <= lastColumn && column <= line.size();
       column += PairWidth) {
    RecordPair pair;
    pair.column = column;
    pair.code = recordColumnsView(line, column, PairCodeWidth);
    pair.value = recordColumnsView(line, column + PairCodeWidth, PairValueWidth);
    pairs.append(pair);
  }
  return pairs;
}

QList<JoinedPair> joinedPairs(QStringView line,
                              const std::function<bool(const QString&, const QString&)>& joined) {
  const QList<RecordPair> pieces = recordPairs(line);
  QList<JoinedPair> out;
  out.reserve(pieces.size());
  for (int i = 0; i < pieces.size(); ++i) {
    const RecordPair& piece = pieces[i];
    JoinedPair value{piece.section().toString(), piece.field().toString(), piece.trimmedValue()};
    if (joined && i + 1 < pieces.size() && joined(value.section, value.field)) {
      const RecordPair& next = pieces[i + 1];
      const QStringView nextValue = next.value.trimmed();
      // Both the same field and the leading "+" are needed; otherwise the next piece is a value of
      // its own.
      if (next.field() == piece.field() && nextValue.startsWith(u'+')) {
        // "ABCDEFGHIJKLMNOP" followed by "+QRS" gives "ABCDEFGHIJKLMNOPQRS"; the piece used up is
        // then skipped.
        value.value += nextValue.mid(1, 15);
        ++i;
      }
    }
    out.append(value);
  }
  return out;
}

QStringList telematicFileLines(const QByteArray& bytes) {
  QStringList lines = fromAnsi(bytes).split(u'\n');
  // split returns at least one element, so last() exists even for empty input, which ends as no
  // lines.
  if (lines.last().isEmpty()) lines.removeLast();  // the end of the last line
  for (QString& line : lines)
    if (line.endsWith(u'\r')) line.chop(1);
  return lines;
}

} // namespace zenfo
