// The layout checks every validator of a fixed-record telematic file makes: records of 1,900
// bytes ending "A" CR LF, the characters a file may carry, and fixed fields by rule. Each
// validator declares its own record tables and keeps its own cross-record checks; the findings
// name a line, a column and what is wrong there.
#pragma once

#include "common/telematic/fixed_record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

namespace zenfo {

struct FixedFileFinding {
  int line = 0;    // from 1
  int column = 0;  // from 1
  QString what;
  friend bool operator==(const FixedFileFinding&, const FixedFileFinding&) = default;
};

// "Riga 3, colonna 90: <what>".
QString describeFixedFileFinding(const FixedFileFinding& finding);

// What a fixed field must hold.
enum class FieldRule {
  Constant,      // the text given
  Blank,
  Zeros,
  Digits,
  Flag,          // "0" or "1"
  OneOf,         // one character of the text given
  FiscalCode,    // a right code, left-aligned
  OptionalCode,  // blank or a right code
  VatNumber,     // a right VAT number
  VatOrZeros,    // 11 zeros or a right VAT number
  Text,          // left-aligned or blank
  DateOrZeros,   // ddmmyyyy of a real date, or zeros
};

struct FixedField {
  int column;
  int width;
  FieldRule rule;
  const char* text = "";
};

// What the 16 characters of a pair's value must hold, by the kind of the field.
enum class PairValueForm {
  Text,           // text from the first column
  Long,           // text, possibly followed by one "+" continuation of the same code
  RightText,      // text ending in the last column
  Date,           // eight blanks and ddmmyyyy
  Flag,           // fifteen blanks and "1"
  DecimalAmount,  // "###0.00" right-aligned
  WholeAmount,    // digits ending in the last column
  FiscalCode,     // a right code from the first column
  LetterAToE,     // a letter "A" to "E", then blanks
};

bool isPairValueOfForm(QStringView value, PairValueForm form);

bool isBlankText(QStringView text);
bool isDigitsText(QStringView text);
bool isZerosText(QStringView text);
bool isLeftAligned(QStringView text);
// Eight digits ddmmyyyy of a real date, years 1900 to 2099.
bool isRealDateDigits(QStringView digits);

class FixedFileChecker {
 public:
  void find(int line, int column, const QString& what) { findings_.append({line, column, what}); }

  // Splits the bytes into records, each found at fault when it lacks its CR LF, its length or
  // its "A"; `record` sees each record of the full length, decoded from Windows-1252. Answers
  // every record's bytes, in order, whatever its length.
  QList<QByteArrayView> readRecords(const QByteArray& bytes,
                                    const std::function<void(int line, QStringView text)>& record);

  // Columns 1 to 1,898 printable Windows-1252. A small letter is a finding unless `lowerCase`
  // is given: its columns go there for the caller to judge.
  void checkCharacters(int line, QStringView text, QList<int>* lowerCase = nullptr);

  // Each field by its rule; a Constant without text takes `constant`.
  void checkFields(int line, QStringView text, const FixedField* begin, const FixedField* end,
                   const QString& constant = {});

  // A pair's value by its form; a wrong one is found at the value's first column.
  bool checkPairValue(int line, int pairColumn, QStringView value, PairValueForm form);

  // The findings in file order (line, then column).
  QList<FixedFileFinding> findings();

 private:
  QList<FixedFileFinding> findings_;
};

} // namespace zenfo
