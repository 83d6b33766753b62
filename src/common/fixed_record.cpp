#include "common/fixed_record.h"

#include "common/ansi_text.h"

namespace zenfo {

QString upperCaseAnsi(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    const QChar upper = c.toUpper();
    if (upper != c && isAnsiChar(upper)) c = upper;
  }
  return out;
}

QString fitField(const QString& text, int width, FieldAlign align) {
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

FixedRecord::FixedRecord(QChar type) : data_(FixedRecordDataColumns, u' ') { data_[0] = type; }

void FixedRecord::put(int column, int width, const QString& text, FieldAlign align) {
  if (column < 1 || width <= 0 || column - 1 + width > FixedRecordDataColumns) return;
  data_.replace(column - 1, width, fitField(text, width, align));
}

void FixedRecord::putNumber(int column, int width, qint64 value) {
  put(column, width, QString::number(value), FieldAlign::Zeros);
}

bool FixedRecord::addPair(const QString& code, const QString& value, PairForm form) {
  QStringList values;
  switch (form) {
    case PairForm::Left:
      values << fitField(value, PairValueWidth, FieldAlign::Left);
      break;
    case PairForm::Right:
      values << fitField(value, PairValueWidth, FieldAlign::Right);
      break;
    case PairForm::Long:
      values << fitField(value, PairValueWidth, FieldAlign::Left);
      if (value.size() > PairValueWidth)
        values << fitField(u'+' + value.mid(PairValueWidth, PairValueWidth - 1), PairValueWidth,
                           FieldAlign::Left);
      break;
  }
  if (pairs_ + values.size() > MaxPairsPerRecord) return false;
  const QString fittedCode = fitField(code, PairCodeWidth, FieldAlign::Left);
  for (const QString& v : values) {
    data_.replace(FirstPairColumn - 1 + pairs_ * PairWidth, PairWidth, fittedCode + v);
    ++pairs_;
  }
  return true;
}

QString FixedRecord::line() const { return data_ + QStringLiteral("A\r\n"); }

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

QString recordColumns(QStringView line, int column, int width) {
  if (column < 1 || column > line.size()) return {};
  return line.mid(column - 1, width).toString();
}

QList<RecordPair> recordPairs(QStringView line, int lastColumn) {
  QList<RecordPair> pairs;
  for (int column = FirstPairColumn; column <= lastColumn && column <= line.size();
       column += PairWidth) {
    RecordPair pair;
    pair.column = column;
    pair.code = recordColumns(line, column, PairCodeWidth);
    pair.value = recordColumns(line, column + PairCodeWidth, PairValueWidth);
    pairs.append(pair);
  }
  return pairs;
}

} // namespace zenfo
