/*
 * Checks the layout of a fixed-record file and gathers what is wrong as findings with a line and a
 * column. A validator passes the whole file to readRecords, whose callback gets each full-length
 * record decoded; from there it can run the character, field and pair checks on that text. They
 * all add to one list in the checker, and a finding does not stop the reading. The list is put in
 * file order only when findings is called.
 */
#include "common/telematic/fixed_file_check.h"

#include "common/ansi_text.h"
#include "common/telematic/telematic_checks.h"

#include <algorithm>

namespace zenfo {

// The free text goes in last, so a "%1" inside it is not taken for a place to fill.
QString describeFixedFileFinding(const FixedFileFinding& finding) {
  return QStringLiteral("Riga %1, colonna %2: %3").arg(finding.line).arg(finding.column).arg(finding.what);
}

// True for an empty text as well, unlike the digits, zeros and left-aligned tests, which refuse
// one.
bool isBlankText(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}
bool isDigitsText(QStringView text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
bool isZerosText(QStringView text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0'; });
}
bool isLeftAligned(QStringView text) { return !text.isEmpty() && text.front() != u' '; }

bool isRealDateDigits(QStringView digits) {
  if (digits.size() != 8 || !isDigitsText(digits)) return false;
  // The slashes give the date check the typed form it reads: "31122023" is passed as "31/12/2023".
  // An empty answer from it means the date is accepted.
  const QString typed = digits.mid(0, 2).toString() + u'/' + digits.mid(2, 2).toString() + u'/' + digits.mid(4, 4).toString();
  return telematicDateMotivo(typed).isEmpty();
}

namespace {

// "###0.00" right-aligned: blanks, then "0" or digits not starting with 0, a comma, two digits.
bool isDecimalAmount(QStringView value) {
  // An all-blank value leaves an empty amount, which the length test below refuses before any
  // character is indexed. "0,50" is the shortest amount that passes; "012,50" fails on its leading
  // zero and ",50" on its length.
  const qsizetype start = std::find_if(value.begin(), value.end(), [](QChar c) { return c != u' '; }) - value.begin();
  const QStringView amount = value.mid(start);
  if (amount.size() < 4 || amount[amount.size() - 3] != u',') return false;
  const QStringView whole = amount.first(amount.size() - 3);
  return isDigitsText(whole) && (whole.size() == 1 || whole.front() != u'0') && isDigitsText(amount.last(2));
}

} // namespace

bool isPairValueOfForm(QStringView value, PairValueForm form) {
  switch (form) {
    case PairValueForm::Text:
    case PairValueForm::Long: return isLeftAligned(value);
    case PairValueForm::RightText: return !value.isEmpty() && value.back() != u' ' && !isBlankText(value);
    case PairValueForm::Date: return isBlankText(value.left(8)) && isRealDateDigits(value.mid(8));
    case PairValueForm::Flag:
      // The width is tested first, so that back() is never asked of an empty value.
      return value.size() == PairValueWidth && isBlankText(value.left(15)) && value.back() == u'1';
    case PairValueForm::DecimalAmount: return isDecimalAmount(value);
    case PairValueForm::WholeAmount: {
      const QStringView digits = value.trimmed();
      // Trimming also drops blanks at the end, so endsWith is what proves that the digits reach
      // the last column: "12" followed by a blank fails here. Leading zeros are accepted.
      return value.size() == PairValueWidth && isDigitsText(digits) && value.endsWith(digits);
    }
    case PairValueForm::FiscalCode:
      return isLeftAligned(value) && telematicFiscalCodeMotivo(value.toString()).isEmpty();
    case PairValueForm::LetterAToE:
      return value.size() == PairValueWidth && value.front() >= u'A' && value.front() <= u'E' && isBlankText(value.mid(1));
  }
  return false;
}

// Returns the verdict as well as recording it, so the caller can tell whether the value is fit for
// further use.
bool FixedFileChecker::checkPairValue(int line, int pairColumn, QStringView value, PairValueForm form) {
  const bool right = isPairValueOfForm(value, form);
  if (!right) find(line, pairColumn + PairCodeWidth, QStringLiteral("valore non ammesso \"%1\"").arg(value));
  return right;
}

// The views returned point into `bytes`, which must outlive them unchanged. The text given to
// `record` lasts only for that call, because the next record is decoded into the same string.
QList<QByteArrayView> FixedFileChecker::readRecords(const QByteArray& bytes,
                                                    const std::function<void(int, QStringView)>& record) {
  QList<QByteArrayView> records;
  records.reserve(bytes.size() / FixedRecordLength + 1);
  int line = 0;
  qsizetype pos = 0;
  QString decoded;
  while (pos < bytes.size()) {
    ++line;
    qsizetype end = bytes.indexOf('\n', pos);
    const bool terminated = end >= 0;
    // Without a line feed the record runs to the last byte of the file, and the next pass ends the
    // loop.
    if (!terminated) end = bytes.size() - 1;
    const qsizetype size = end - pos + 1;
    const QByteArrayView raw = QByteArrayView(bytes).sliced(pos, size);
    // The size test keeps an empty line from taking the byte before it, which belongs to the
    // previous record, for its own carriage return.
    const bool withCr = size >= 2 && bytes.at(end - 1) == '\r';
    pos = end + 1;
    records << raw;
    if (!terminated) {
      // One layout finding at most is made for each record, the first that applies. This one
      // points just past the last byte: 1,200 bytes left without a line end are found at column
      // 1201.
      find(line, int(size) + 1, QStringLiteral("record senza fine riga"));
    } else if (!withCr) {
      find(line, int(size), QStringLiteral("fine riga senza ritorno carrello"));
    } else if (size != FixedRecordLength) {
      find(line, 1, QStringLiteral("record di %1 caratteri invece di %2").arg(size).arg(FixedRecordLength));
    } else if (raw.at(FixedRecordDataColumns) != 'A') {
      find(line, FixedRecordDataColumns + 1, QStringLiteral("manca \"A\" a fine record"));
    }
    // The length alone decides: a record of the right length with a bad ending or no "A" still
    // reaches `record`.
    if (size != FixedRecordLength) continue;  // columns would be misread
    fromAnsi(raw, decoded);  // one text serves every record
    record(line, decoded);
  }
  return records;
}

void FixedFileChecker::checkCharacters(int line, QStringView text, QList<int>* lowerCase) {
  const auto small = [&](int column) {
    if (lowerCase) lowerCase->append(column);
    else find(line, column, QStringLiteral("lettera minuscola"));
  };
  // Stops after the closing "A", since the CR and LF that follow are control characters and would
  // be found as not allowed.
  const qsizetype last = qMin<qsizetype>(text.size(), FixedRecordDataColumns + 1);
  for (qsizetype i = 0; i < last; ++i) {
    const QChar c = text.at(i);
    const char16_t u = c.unicode();
    if (u >= 0x20 && u < 0x7F) {  // plain ASCII: only its small letters may be wrong
      if (u >= u'a' && u <= u'z') small(int(i) + 1);
      continue;
    }
    // A no-break blank or a soft hyphen is no plain character to the agency either.
    if (c.category() == QChar::Other_Control || u == 0x7F || u == 0xA0 || u == 0xAD) {
      find(line, int(i) + 1, QStringLiteral("carattere non ammesso (codice %1)").arg(c.unicode()));
    } else if (upperCaseAnsi(QString(c)) != QString(c)) {
      small(int(i) + 1);
    }
  }
}

// The table is read from `begin` up to but not including `end`. Each field gives at most one
// finding, placed at its first column.
void FixedFileChecker::checkFields(int line, QStringView text, const FixedField* begin, const FixedField* end,
                                   const QString& constant) {
  for (const FixedField* f = begin; f != end; ++f) {
    const QStringView value = recordColumnsView(text, f->column, f->width);
    bool right = true;
    switch (f->rule) {
      case FieldRule::Constant: {
        const QString expected = *f->text ? QString::fromLatin1(f->text) : constant;
        if (value != expected) {
          find(line, f->column, QStringLiteral("atteso \"%1\"").arg(expected));
          // The finding that names the expected text is already made, so the general one below is
          // skipped.
          continue;
        }
        break;
      }
      case FieldRule::Blank: right = isBlankText(value); break;
      case FieldRule::Zeros: right = isZerosText(value); break;
      case FieldRule::Digits: right = isDigitsText(value); break;
      case FieldRule::Flag: right = value == u"0" || value == u"1"; break;
      // The length test matters because contains would also accept a longer run: with "ABC"
      // allowed, "AB" would pass.
      case FieldRule::OneOf: right = value.size() == 1 && QString::fromLatin1(f->text).contains(value); break;
      case FieldRule::FiscalCode:
        right = isLeftAligned(value) && telematicFiscalCodeMotivo(value.toString()).isEmpty();
        break;
      case FieldRule::OptionalCode:
        right = isBlankText(value) || (isLeftAligned(value) && telematicFiscalCodeMotivo(value.toString()).isEmpty());
        break;
      case FieldRule::VatNumber: right = telematicVatNumberMotivo(value.toString()).isEmpty() && isLeftAligned(value); break;
      // Zeros are accepted before the VAT check is asked, so its opinion of them does not count.
      case FieldRule::VatOrZeros: right = isZerosText(value) || telematicVatNumberMotivo(value.toString()).isEmpty(); break;
      case FieldRule::Text: right = isBlankText(value) || isLeftAligned(value); break;
      // Only a field wholly of zeros stands for no date; "00012023" must pass as a real date and
      // does not.
      case FieldRule::DateOrZeros: right = isZerosText(value) || isRealDateDigits(value); break;
    }
    if (!right) find(line, f->column, QStringLiteral("valore non ammesso \"%1\"").arg(value));
  }
}

// The sort is stable, so findings at the same line and column stay in the order they were made.
// The list is not emptied: a checker used for a second file would answer with the first file's
// findings too.
QList<FixedFileFinding> FixedFileChecker::findings() {
  std::stable_sort(findings_.begin(), findings_.end(), [](const FixedFileFinding& x, const FixedFileFinding& y) {
    return x.line != y.line ? x.line < y.line : x.column < y.column;
  });
  return findings_;
}

} // namespace zenfo
