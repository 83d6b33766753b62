/*
 * Builds fixed-length records in memory and takes the lines of such files apart again. Writing
 * starts from a record of blanks: put overwrites columns in place, so the text keeps its length,
 * and addPair derives each pair's column from a running count. The "A", CR, LF ending joins the
 * data only on output, and reset readies a record for reuse. Reading goes from bytes to one text,
 * then to views of its lines and of their pairs.
 */
#include "common/telematic/fixed_record.h"

#include "common/ansi_text.h"
#include "common/large_pages.h"

#include <algorithm>
#include <cstring>

namespace zenfo {

namespace {
// Gives one character for one, so a capital of two letters is left to the caller: upperCaseAnsi
// replaces "ß" before it comes here.
QChar upperAnsi(QChar c) {
  if (c.unicode() < 0x80) return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 0x20) : c;
  const QChar upper = c.toUpper();
  return upper != c && isAnsiChar(upper) ? upper : c;
}

bool isPlainAscii(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

constexpr char16_t SoftHyphen = 0xAD;
constexpr char16_t SharpS = 0xDF;
} // namespace

QString telematicText(QStringView text) {
  // Most texts are plain ASCII: nothing to look at further.
  if (isPlainAscii(text)) return text.toString();
  // Composing first makes a letter and its separate accent one character, which then takes one
  // column.
  QString composed = text.toString().normalized(QString::NormalizationForm_C);
  QString out;
  out.reserve(composed.size());
  for (QChar c : composed) {
    if (c.unicode() == SoftHyphen) continue;
    // Tabs and line ends are control characters, not Separator_Space: they stay, and
    // firstUnfitCharacter reports them.
    out += c.category() == QChar::Separator_Space ? QChar(u' ') : c;
  }
  return out;
}

QString upperCaseAnsi(const QString& text) {
  // Most texts of a file are upper case already: they are handed back shared, not copied.
  const qsizetype first = std::find_if(text.begin(), text.end(), [](QChar c) {
                            // Any character from 0x80 up takes the slow path, even a capital,
                            // since it may still need telematicText.
                            return c.unicode() >= 0x80 || upperAnsi(c) != c;
                          }) - text.begin();
  if (first == text.size()) return text;
  QString out = telematicText(text);
  // Lengthens the text ("Straße", 6 characters, ends as "STRASSE", 7), so it comes before the
  // pointer and the loop over the final size.
  out.replace(QChar(SharpS), QStringLiteral("SS"));
  QChar* c = out.data();
  for (qsizetype i = 0; i < out.size(); ++i) c[i] = upperAnsi(c[i]);
  return out;
}

QString fitField(const QString& text, int width, FieldAlign align) {
  // Counts characters: at width 5 with Zeros, "42" gives "00042" and "123456" gives "12345".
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
  // Room for the line end too, so that line() on a record given up appends its three characters in
  // the same block.
  data_.reserve(FixedRecordLength);
  data_.fill(u' ', FixedRecordDataColumns);
  data_[0] = type;
}

void FixedRecord::put(int column, int width, QStringView typed, FieldAlign align) {
  // A field that doesn't fit whole is dropped without a word: width 8 fits at column 1890 (1889 +
  // 8 = 1897) but not at 1891.
  if (column < 1 || width <= 0 || column - 1 + width > FixedRecordDataColumns) return;
  // What the character check passed is what is written: no-break blanks as blanks, no soft
  // hyphens, accents composed.
  const bool plain = isPlainAscii(typed);
  const QString normal = plain ? QString() : telematicText(typed);
  const QStringView text = plain ? typed : QStringView(normal);
  QChar* out = data_.data() + column - 1;
  const qsizetype n = qMin<qsizetype>(text.size(), width);
  // "42" at width 5 with Zeros: n is 2, pad and lead are 3, so three zeros come first and no
  // blanks follow. The whole width is written, so nothing of an earlier value stays.
  const qsizetype pad = width - n;
  const QChar fill = align == FieldAlign::Zeros ? QChar(u'0') : QChar(u' ');
  const qsizetype lead = align == FieldAlign::Left ? 0 : pad;
  for (qsizetype i = 0; i < lead; ++i) out[i] = fill;
  for (qsizetype i = 0; i < n; ++i) out[lead + i] = text[i];
  for (qsizetype i = lead + n; i < width; ++i) out[i] = u' ';
}

// Expects a value from 0 up whose digits fit the width: the zeros go before whatever is written,
// and put cuts on the right.
void FixedRecord::putNumber(int column, int width, qint64 value) {
  put(column, width, QString::number(value), FieldAlign::Zeros);
}

bool FixedRecord::addPair(QStringView code, QStringView typed, PairForm form) {
  const bool plain = isPlainAscii(typed);
  const QString normal = plain ? QString() : telematicText(typed);
  const QStringView value = plain ? typed : QStringView(normal);
  // Measured after telematicText, since composing accents or dropping soft hyphens can bring a
  // text down to 16.
  const bool continued = form == PairForm::Long && value.size() > PairValueWidth;
  // Tested before anything is written, so a refusal leaves no half pair. The limit is 1808 / 24 =
  // 75: with 74 pairs in place a short value still fits, a continued one doesn't.
  if (pairs_ + (continued ? 2 : 1) > MaxPairsPerRecord) return false;
  const auto write = [&](QStringView text, FieldAlign align) {
    const int column = FirstPairColumn + pairs_ * PairWidth;
    put(column, PairCodeWidth, code);
    put(column + PairCodeWidth, PairValueWidth, text, align);
    ++pairs_;
  };
  write(value, form == PairForm::Right ? FieldAlign::Right : FieldAlign::Left);
  // A value of 20 characters leaves 16 in the first pair; the second holds "+" and the last 4,
  // padded with blanks.
  if (continued) {
    const int column = FirstPairColumn + pairs_ * PairWidth;
    put(column, PairCodeWidth, code);
    put(column + PairCodeWidth, 1, QStringLiteral("+"));
    put(column + PairCodeWidth + 1, PairValueWidth - 1, value.mid(PairValueWidth, PairValueWidth - 1));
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
  const qsizetype at = out.size();
  out.resize(at + data_.size() + 3);
  char* to = out.data() + at;
  // One byte for each character, which is what the resize above counted on.
  for (QChar c : data_) *to++ = c.unicode() < 0x80 ? char(c.unicode()) : ansiByte(c);
  std::memcpy(to, "A\r\n", 3);
}

// This fill keeps the current length, so data_ must still hold its columns: a record whose text
// was handed over by the && form of line can't be reset.
void FixedRecord::reset(QChar type) {
  data_.fill(u' ');
  data_[0] = type;
  pairs_ = 0;
}

QString FixedRecord::line() && {
  data_ += QStringLiteral("A\r\n");
  return std::move(data_);
}

std::optional<char32_t> firstUnfitCharacter(QStringView typed) {
  const QString text = telematicText(typed);
  const auto control = std::find_if(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
  // Looks only at what comes before the first control character, so the answer is the earliest
  // unfit character of either kind.
  if (const std::optional<char32_t> outside = firstCharacterOutsideAnsi(QStringView(text.begin(), control))) return outside;
  if (control != text.end()) return control->unicode();
  return std::nullopt;
}

QByteArray fixedRecordBuffer(qsizetype records) {
  QByteArray out;
  out.reserve(records * FixedRecordLength);
  // The advice covers the whole reserved block and is given before the first record is written
  // into it.
  adviseLargePages(out.data(), std::size_t(out.capacity()));
  return out;
}

// Nothing is added between records: each line must already carry its "A", CR, LF.
QByteArray fixedRecordBytes(const QStringList& lines) {
  QByteArray out = fixedRecordBuffer(lines.size());
  for (const QString& line : lines) out += toAnsi(line);
  return out;
}

QStringView recordColumnsView(QStringView line, int column, int width) {
  if (column < 1 || column > line.size()) return {};
  return line.mid(column - 1, width);
}

QString recordColumns(QStringView line, int column, int width) {
  return recordColumnsView(line, column, width).toString();
}

namespace {

// Where the last piece of a line may begin: a 76th piece, cut short by the record's end.
constexpr int LastPairColumn = 1890;

RecordPair pairAt(QStringView line, int column) {
  RecordPair pair;
  pair.column = column;
  pair.code = recordColumnsView(line, column, PairCodeWidth);
  pair.value = recordColumnsView(line, column + PairCodeWidth, PairValueWidth);
  return pair;
}

} // namespace

QList<RecordPair> recordPairs(QStringView line, int lastColumn) {
  QList<RecordPair> pairs;
  // With the default last column, (1890 - 90) / 24 + 1 = 76 pieces.
  pairs.reserve((lastColumn - FirstPairColumn) / PairWidth + 1);
  for (int column = FirstPairColumn; column <= lastColumn && column <= line.size(); column += PairWidth)
    pairs.append(pairAt(line, column));
  return pairs;
}

QString JoinedPairView::text() const {
  QString out;
  out.reserve(value.size() + continuation.size());
  return out.append(value).append(continuation);
}

// An empty `joined` means no piece is ever merged. The views passed to `visit` point into `line`.
void walkJoinedPairs(QStringView line, const std::function<bool(QStringView, QStringView)>& joined,
                     const std::function<void(const JoinedPairView&)>& visit) {
  const auto hasPieceAt = [&](int column) { return column <= LastPairColumn && column <= line.size(); };
  for (int column = FirstPairColumn; hasPieceAt(column); column += PairWidth) {
    const RecordPair piece = pairAt(line, column);
    JoinedPairView view{piece.section(), piece.field(), piece.value.trimmed(), {}};
    if (joined && hasPieceAt(column + PairWidth) && joined(view.section, view.field)) {
      const RecordPair next = pairAt(line, column + PairWidth);
      const QStringView nextValue = next.value.trimmed();
      if (next.field() == piece.field() && nextValue.startsWith(u'+')) {
        view.continuation = nextValue.mid(1, 15);
        // Together with the loop's own step this moves 48 columns: a piece at 90 continued at 114
        // is followed by the one at 138. A piece takes one continuation at most.
        column += PairWidth;
      }
    }
    visit(view);
  }
}

QList<JoinedPair> joinedPairs(QStringView line,
                              const std::function<bool(const QString&, const QString&)>& joined) {
  QList<JoinedPair> out;
  out.reserve((LastPairColumn - FirstPairColumn) / PairWidth + 1);
  std::function<bool(QStringView, QStringView)> joinedView;
  // The wrapper is made only for a real function; an empty one stays empty, so the walk skips it
  // instead of calling it and throwing.
  if (joined)
    joinedView = [&](QStringView section, QStringView field) { return joined(section.toString(), field.toString()); };
  walkJoinedPairs(line, joinedView, [&](const JoinedPairView& piece) {
    out.append({piece.section.toString(), piece.field.toString(), piece.text()});
  });
  return out;
}

QString telematicFileText(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  // Capacity counts characters of two bytes, hence the factor.
  adviseLargePages(text.data(), std::size_t(text.capacity()) * sizeof(QChar));
  fromAnsi(bytes, text);
  return text;
}

QList<QStringView> telematicFileLines(QStringView text) {
  QList<QStringView> lines = text.split(u'\n');
  // split gives at least one piece, so last() holds even for an empty text, which ends as no
  // lines. Only one empty piece goes; blank lines before it stay.
  if (lines.last().isEmpty()) lines.removeLast();  // the end of the last line
  for (QStringView& line : lines)
    if (line.endsWith(u'\r')) line.chop(1);
  return lines;
}

} // namespace zenfo
