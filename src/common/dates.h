// Date fields. Dates are typed and shown as "dd/mm/yyyy" and kept in keys and indexes as
// "yyyymmdd", which orders them by plain text comparison.
#pragma once

#include <QDate>
#include <QString>

namespace zenfo {

// The masks of an untouched date field; both count as an empty date.
inline constexpr QStringView BlankDateMask = u"__/__/____";
inline constexpr QStringView BlankShortDateMask = u"__/__/__";

bool isBlankDateMask(QStringView text);
// Whether the number the text's leading digits form (after blanks) is 0, as it is for a text
// that starts with no digit: "00/05/2016", "a1", ""; " 1a" forms 1.
bool leadingNumberIsZero(const QString& text);

// "__/__/" followed by the working year: what a registration or document date field shows on
// entering, so that the operator types day and month only.
QString yearDateMask();

// What a date field typed, or empty when it holds the blank mask or blanks alone.
QString typedDateOrEmpty(const QString& typed);

// The text a date field stands for when it is left: `defaultText` (the start-up date, or the
// registration date for a document date) while the field still holds the preset year mask or
// the blank mask, else the field's own text.
QString dateFieldTextOnLeave(const QString& fieldText, const QString& defaultText);

enum class DateYearRule {
  AnyYear,
  Years1900To2099,
  WorkYearOnly, // the year in WorkYear
};

// blank masks, and texts whose leading number is 0 or missing, become empty (and so invalid).
void normaliseDateText(QString& text);

// Whether a typed date is a real Gregorian date of ten characters with digits in the day,
// month and year places and a year the rule allows. Shows nothing.
bool isValidDateText(const QString& text, DateYearRule rule);

// The validators every date field calls when it is left. They normalise the caller's text
// (normaliseDateText), and a refused date beeps and shows "La data inserita non è valida".
bool CheckDate(QString& text);
bool CheckDateInRange(QString& text);
bool CheckDateInWorkYear(QString& text);

bool isGregorianLeapYear(int year);
// 28 to 31; month 1 to 12.
int daysInMonth(int year, int month);
// Whether a "yyyymmdd" key is a real Gregorian date.
bool isValidDateKey(const QString& key);

// Conversions between the forms; none validates, and a short text gives a short result.
QString DateToKey(const QString& date);        // "dd/mm/yyyy" -> "yyyymmdd"
QString KeyToDigits(const QString& key);       // "yyyymmdd" -> "ddmmyyyy"
QString DigitsToDate(const QString& digits);   // "ddmmyyyy" -> "dd/mm/yyyy"
QString keyToDateText(const QString& key);     // "yyyymmdd" -> "dd/mm/yyyy"

// "dd/mm/yyyy" of a date (TodayText is dateText(currentDate()) at start-up); empty when the
// date is not valid.
QString dateText(const QDate& date);
// The date of a typed "dd/mm/yyyy" text; an invalid QDate when it is not a valid date.
QDate dateFromText(const QString& text);

} // namespace zenfo
