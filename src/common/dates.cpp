/*
 * Checks typed dates and converts them between shown text, plain digits and sortable key. The
 * Check procedures share checkReporting, which normalises the caller's text, asks isValidDateText
 * and tells the operator of a refusal; isValidDateText itself is silent, and the key check and
 * dateFromText rest on it too. The conversions only cut and join characters by position, so a
 * caller that needs a real date validates first.
 */
#include "common/dates.h"

#include "common/globals.h"
#include "common/message.h"

namespace zenfo {

namespace {

// The digits at [from, from + count) as a number, or -1 when any of them is not a digit.
int digitsAt(const QString& text, int from, int count) {
  int value = 0;
  for (int i = from; i < from + count; ++i) {
    const QChar c = text.at(i);
    // The -1 falls below each lower bound tested in isValidDateText, so no separate error is
    // needed.
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

bool checkReporting(QString& text, DateYearRule rule) {
  normaliseDateText(text);
  if (isValidDateText(text, rule)) return true;
  beep();
  ShowMessage(QStringLiteral("La data inserita non è valida"), 48, QStringLiteral("Errore"));
  return false;
}

} // namespace

bool leadingNumberIsZero(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  // A single non-zero digit decides: "10/05/2016" stops at its 1, while "00/05/2016" runs to the
  // slash and counts as 0.
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    if (text[i] != u'0') return false;
  return true;
}

// 2016 and 2000 are leap years, 1900 is not.
bool isGregorianLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  switch (month) {
  case 2: return isGregorianLeapYear(year) ? 29 : 28;
  case 4: case 6: case 9: case 11: return 30;
  default: return 31;
  }
}

bool isValidDateKey(const QString& key) {
  // Without the length test a longer key could pass, because the conversion skips its middle:
  // "2016039905" would read as 05/03/2016.
  return key.size() == 8 && isValidDateText(keyToDateText(key), DateYearRule::AnyYear);
}

bool isBlankDateMask(QStringView text) { return text == BlankDateMask || text == BlankShortDateMask; }

QString yearDateMask() { return QStringLiteral("__/__/") + WorkYear; }

QString dateFieldTextOnLeave(const QString& fieldText, const QString& defaultText) {
  if (fieldText == yearDateMask() || fieldText == BlankDateMask) return defaultText;
  return fieldText;
}

void normaliseDateText(QString& text) {
  if (isBlankDateMask(text) || leadingNumberIsZero(text)) text.clear();
}

bool isValidDateText(const QString& typed, DateYearRule rule) {
  QString text = typed;
  normaliseDateText(text);
  // The length test also keeps digitsAt within the text, which it reads up to index 9.
  if (text.size() != 10 || text.contains(u'_')) return false;
  // The separators at 3 and 6 come from the field's mask and are not looked at.
  const int day = digitsAt(text, 0, 2);
  const int month = digitsAt(text, 3, 2);
  const int year = digitsAt(text, 6, 4);
  // The month is tested before daysInMonth, which answers 31 for a number that is no month.
  if (month < 1 || month > 12 || year < 0 || day < 1 || day > daysInMonth(year, month)) return false;
  switch (rule) {
  case DateYearRule::AnyYear:
    return true;
  case DateYearRule::Years1900To2099:
    return year >= 1900 && year <= 2099;
  case DateYearRule::WorkYearOnly: {
    bool ok = false;
    const int workYear = WorkYear.trimmed().toInt(&ok);
    // A WorkYear that is no number refuses every date.
    return ok && year == workYear;
  }
  }
  return false;
}

bool CheckDate(QString& text) { return checkReporting(text, DateYearRule::AnyYear); }

bool CheckDateInRange(QString& text) { return checkReporting(text, DateYearRule::Years1900To2099); }

bool CheckDateInWorkYear(QString& text) { return checkReporting(text, DateYearRule::WorkYearOnly); }

QString DateToKey(const QString& date) { return date.right(4) + date.mid(3, 2) + date.left(2); }

QString KeyToDigits(const QString& key) { return key.right(2) + key.mid(4, 2) + key.left(4); }

QString DigitsToDate(const QString& digits) {
  return digits.left(2) + u'/' + digits.mid(2, 2) + u'/' + digits.right(4);
}

QString keyToDateText(const QString& key) { return DigitsToDate(KeyToDigits(key)); }

QString dateText(const QDate& date) {
  return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate dateFromText(const QString& text) {
  if (!isValidDateText(text, DateYearRule::AnyYear)) return QDate();
  return QDate(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.left(2).toInt());
}

QString typedDateOrEmpty(const QString& typed) {
  QString date = typed;
  // Only the copy is stripped: "05/__/____" comes back as typed, "__/__/____" as empty.
  date.remove(QLatin1Char('_'));
  if (date.remove(QLatin1Char('/')).trimmed().isEmpty()) return QString();
  return typed;
}

} // namespace zenfo
