// Records of fixed length for the telematic files sent to the tax agency: 1,897 columns of data,
// "A", CR LF. A record has fixed fields at known columns and, from column 90, a run of
// 24-column pairs (an 8-character field code, a 16-character value). The writing side builds a
// record as text; the bytes are made once the values are known to be printable Windows-1252
// (telematicTextMotivo, telematic_checks.h). The reading side serves the files' validators and
// prints. Columns count from 1.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace zenfo {

inline constexpr int FixedRecordDataColumns = 1897;
inline constexpr int FixedRecordLength = 1900;  // with "A", CR and LF
inline constexpr int FirstPairColumn = 90;
inline constexpr int PairWidth = 24;
inline constexpr int PairCodeWidth = 8;
inline constexpr int PairValueWidth = 16;
// Whole pairs that fit between column 90 and column 1897.
inline constexpr int MaxPairsPerRecord = (FixedRecordDataColumns - FirstPairColumn + 1) / PairWidth;

enum class FieldAlign {
  Left,   // padded with blanks on the right, cut on the right
  Right,  // blanks on the left; a longer text keeps its first characters
  Zeros,  // zeros on the left; a longer text keeps its first characters
};

enum class PairForm {
  Left,   // the value padded to 16, cut to 16
  Right,  // the value right-aligned in 16, a longer one cut to its first 16
  Long,   // up to 16 as Left; longer: 16 characters, then a second pair of the same code with
          // "+" and characters 17 to 31; what follows is dropped
};

// A text as a telematic file carries it: accents composed ("a" and a separate grave accent are
// "à"), every kind of blank (the no-break ones pasted from a web page or a PDF) a plain blank,
// soft hyphens left out. The agency's rules take none of them as they are, and an operator
// cannot see them.
QString telematicText(QStringView text);

// The text as telematicText makes it, in upper case: "ß" is "SS", as the capitals of a name
// are written; a letter whose capital is not in Windows-1252 (µ) stays as it is.
QString upperCaseAnsi(const QString& text);

// The text padded or cut to `width` as `align` says.
QString fitField(const QString& text, int width, FieldAlign align);

class FixedRecord {
 public:
  // A record of blanks with its type letter in column 1.
  explicit FixedRecord(QChar type);

  // Writes `text` fitted to `width` at `column`.
  void put(int column, int width, QStringView text, FieldAlign align = FieldAlign::Left);
  // A count or progressive, zero-filled.
  void putNumber(int column, int width, qint64 value);

  // Appends a pair (two for a long text) after the last one. False, the record unchanged, when
  // the pairs would pass column 1897.
  [[nodiscard]] bool addPair(QStringView code, QStringView value, PairForm form);
  int pairCount() const { return pairs_; }

  // The 1,897 data columns.
  const QString& data() const { return data_; }
  // The whole record as written: data, "A", CR, LF. The second form hands over the record's own
  // text, already sized for the whole line.
  QString line() const &;
  QString line() &&;
  // Appends the whole record to `out`, and starts again as a record of blanks of `type`: a long
  // file is written into one text without a block of memory per record.
  void appendLineTo(QString& out) const;
  // The same as Windows-1252 bytes (see fixedRecordBytes).
  void appendBytesTo(QByteArray& out) const;
  void reset(QChar type);

 private:
  QString data_;
  int pairs_ = 0;
};

// The first character of the text as telematicText makes it that a telematic file cannot carry
// (outside Windows-1252, or a control character), if any, as a whole code point.
[[nodiscard]] std::optional<char32_t> firstUnfitCharacter(QStringView text);

// An empty buffer with room for `records` whole records, taken at once: a file of many records
// is written into it without growing, on large memory pages where the system gives them.
QByteArray fixedRecordBuffer(qsizetype records);

// The records one after another as Windows-1252 bytes. Every character must have passed
// firstUnfitCharacter: toAnsi would turn any other into "?".
QByteArray fixedRecordBytes(const QStringList& lines);

// Reading side.

// `width` characters of `line` from `column`; fewer, or none, where the line is shorter.
QString recordColumns(QStringView line, int column, int width);
QStringView recordColumnsView(QStringView line, int column, int width);

// A piece of a line; code and value look into the line, which must outlive them.
struct RecordPair {
  int column = 0;     // of the code's first character
  QStringView code;   // 8 characters, fewer at the end of a short line
  QStringView value;  // the 16 characters as they stand (fewer at the end of a short line)
  QString trimmedValue() const { return value.trimmed().toString(); }
  QStringView section() const { return code.mid(2, 3); }  // "002" of "DA002005"
  QStringView field() const { return code.mid(5, 3); }    // "005" of "DA002005"
};

// The 24-column pieces of a line from column 90, one every 24 columns, while `lastColumn`
// (where a piece may begin) is not passed and the line still has characters there.
QList<RecordPair> recordPairs(QStringView line, int lastColumn = 1890);

// A piece as the model-page prints walk it, looking into the line (which must outlive it).
struct JoinedPairView {
  QStringView section;       // "002" of "DA002005"
  QStringView field;         // "005"
  QStringView value;         // trimmed
  QStringView continuation;  // what a joined next piece adds, without its "+"; empty when none
  QString text() const;      // the value with its continuation
};

// The pieces of recordPairs, each handed to `visit` in turn; for a piece `joined` names, a next
// piece of the same field whose value begins with "+" becomes its continuation (at most 15
// characters after the "+") and is passed over. Nothing is copied out of the line: a print
// makes texts only of the pieces it places.
void walkJoinedPairs(QStringView line, const std::function<bool(QStringView section, QStringView field)>& joined,
                     const std::function<void(const JoinedPairView&)>& visit);

// A piece as the model-page prints read it.
struct JoinedPair {
  QString section;  // "002" of "DA002005"
  QString field;    // "005"
  QString value;    // trimmed, a joined continuation appended
  friend bool operator==(const JoinedPair&, const JoinedPair&) = default;
};

// The pieces of walkJoinedPairs as texts, each value with its continuation appended. A long
// text loses the blanks that end its first 16 characters at the joint.
QList<JoinedPair> joinedPairs(QStringView line,
                              const std::function<bool(const QString& section, const QString& field)>& joined);

// A telematic file's bytes read as Windows-1252 into one text (on large memory pages where the
// system gives them).
QString telematicFileText(const QByteArray& bytes);
// The lines of a file's text, each without its CR LF or LF; no line after the last line end.
// The lines look into `text`.
QList<QStringView> telematicFileLines(QStringView text);

} // namespace zenfo
