/*
 * Checks the date validators, the conversions between shown dates, keys, digit strings and QDate,
 * and the text a date field takes when it is left. Validator tests run in a fixture that sets the
 * working year to 2016 and records messages and beeps. Its helper ties each answer to what the
 * operator saw: silence for an accepted date, one message and one beep for a refused one.
 * Conversion tests need no working year, while the field test sets up its own.
 */
#include "common/dates.h"

#include "common/globals.h"
#include "support/message_script.h"
#include "support/qt_printers.h"
#include "support/temp_folders.h"
#include "support/working_context.h"

#include <gtest/gtest.h>

namespace zenfo {
namespace {

const test::ShownMessage InvalidDate{QStringLiteral("La data inserita non è valida"), 48,
                                     QStringLiteral("Errore")};

class DateCheck : public ::testing::Test {
protected:
  void SetUp() override { test::useYear(QStringLiteral("2016")); }

  // Runs a validator on a copy and checks that what it showed agrees with what it returned.
  bool check(bool (*validator)(QString&), const QString& typed) {
    // Shown messages and beeps pile up over a test, so without this a second refusal would count
    // two.
    messages.clear();
    // A validator may empty the text it is given, so each call gets a fresh copy and the next
    // validator sees the same input.
    QString text = typed;
    const bool accepted = validator(text);
    if (accepted) {
      EXPECT_TRUE(messages.shown().empty()) << typed.toStdString();
      EXPECT_EQ(messages.beeps(), 0) << typed.toStdString();
    } else {
      EXPECT_EQ(messages.shown(), std::vector<test::ShownMessage>{InvalidDate}) << typed.toStdString();
      EXPECT_EQ(messages.beeps(), 1) << typed.toStdString();
    }
    return accepted;
  }

  // Built first and destroyed last, so the context guard encloses the folders and the message
  // script; SetUp sets the year once all three exist.
  test::WorkingContextGuard context;
  // The work year is taken in a data folder of the test's own, never in whatever folder the
  // tests before it left.
  test::TempFolders folders;
  test::MessageScript messages;
};

TEST_F(DateCheck, CalendarRulesInEveryValidator) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Every valid row falls in 2016, so one flag serves all the year rules. "15-05-2016" passes: the
  // separators need not be slashes.
  const Case cases[] = {
      {"30/04/2016", true},  {"31/04/2016", false}, {"31/11/2016", false}, {"31/06/2016", false},
      {"31/09/2016", false}, {"31/12/2016", true},  {"29/02/2016", true},  {"30/02/2016", false},
      {"29/02/2017", false}, {"28/02/2016", true},  {"00/05/2016", false}, {"15/13/2016", false},
      {"15/00/2016", false}, {"32/01/2016", false}, {"1/05/2016", false},  {"01/05/20166", false},
      {"__/__/____", false}, {"__/__/__", false},   {"", false},           {"15/__/2016", false},
      {"1a/05/2016", false}, {"15/05/2o16", false}, {"15-05-2016", true},  {"01/01/2016", true},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(check(CheckDate, text), c.valid) << c.text;
    EXPECT_EQ(check(CheckDateInRange, text), c.valid) << c.text;
    EXPECT_EQ(check(CheckDateInWorkYear, text), c.valid) << c.text;
    EXPECT_EQ(isValidDateText(text, DateYearRule::AnyYear), c.valid) << c.text;
  }
}

// 2000 and 2400 divide by 400 and are leap years; 1900 and 2100 divide only by 100. 2100 and 2400
// go through CheckDate because the range check would refuse them for their year alone.
TEST_F(DateCheck, GregorianLeapYears) {
  EXPECT_TRUE(check(CheckDateInRange, QStringLiteral("29/02/2000")));
  EXPECT_TRUE(check(CheckDateInRange, QStringLiteral("29/02/2020")));
  EXPECT_FALSE(check(CheckDate, QStringLiteral("29/02/1900")));
  EXPECT_FALSE(check(CheckDate, QStringLiteral("29/02/2100")));
  EXPECT_TRUE(check(CheckDate, QStringLiteral("29/02/2400")));
}

TEST_F(DateCheck, YearRules) {
  struct Case {
    const char* text;
    bool any;
    bool inRange;
    bool inWorkYear;
  };
  // The range includes both its ends: 1900 and 2099 pass, 1899 and 2100 fail.
  const Case cases[] = {
      {"15/05/2016", true, true, true},   {"15/05/2015", true, true, false},
      {"15/05/1899", true, false, false}, {"01/01/1900", true, true, false},
      {"31/12/2099", true, true, false},  {"01/01/2100", true, false, false},
      {"29/02/2020", true, true, false},  {"01/01/0001", true, false, false},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(check(CheckDate, text), c.any) << c.text;
    EXPECT_EQ(check(CheckDateInRange, text), c.inRange) << c.text;
    EXPECT_EQ(check(CheckDateInWorkYear, text), c.inWorkYear) << c.text;
  }
  // The year is read at each call: 29/02/2020, refused under 2016 above, is now accepted.
  test::useYear(QStringLiteral("2020"));
  EXPECT_TRUE(check(CheckDateInWorkYear, QStringLiteral("29/02/2020")));
  test::useYear(QString()); // no year chosen: nothing is in the working year
  EXPECT_FALSE(check(CheckDateInWorkYear, QStringLiteral("15/05/2016")));
}

TEST_F(DateCheck, BlankAndZeroTextsAreEmptiedInTheCallersVariable) {
  // Called directly, since check() would hide the change in its copy. None of these texts starts
  // with a day above zero; 31/04/2016 below does, and stays for the operator to correct.
  for (const char* typed : {"__/__/____", "__/__/__", "00/05/2016", "x"}) {
    QString text = QString::fromLatin1(typed);
    EXPECT_FALSE(CheckDateInRange(text));
    EXPECT_TRUE(text.isEmpty()) << typed;
  }
  QString kept = QStringLiteral("31/04/2016");
  EXPECT_FALSE(CheckDateInRange(kept));
  EXPECT_EQ(kept, QStringLiteral("31/04/2016"));
}

TEST(DateConversions, KeyAndDigitForms) {
  const QString key = DateToKey(QStringLiteral("05/03/2016"));
  EXPECT_EQ(key, QStringLiteral("20160305"));
  EXPECT_EQ(KeyToDigits(key), QStringLiteral("05032016"));
  EXPECT_EQ(DigitsToDate(KeyToDigits(key)), QStringLiteral("05/03/2016"));
  EXPECT_EQ(keyToDateText(QStringLiteral("20991231")), QStringLiteral("31/12/2099"));
  // Short texts give short results and never fail.
  EXPECT_EQ(DateToKey(QString()), QString());
  // The last two characters come first, then the month, then the first four: "16", nothing,
  // "2016".
  EXPECT_EQ(KeyToDigits(QStringLiteral("2016")), QStringLiteral("162016"));
}

TEST(DateConversions, KeysOrderLikeTheDates) {
  // The walk crosses two year ends and 29/02/2000. Day-first text would fail here, as "31/12/1999"
  // sorts after "01/01/2000".
  QDate previous(1999, 12, 25);
  for (QDate d = previous.addDays(1); d.year() < 2001; d = d.addDays(1)) {
    ASSERT_LT(DateToKey(dateText(previous)), DateToKey(dateText(d))) << dateText(d).toStdString();
    previous = d;
  }
}

TEST(DateConversions, QDateRoundTrip) {
  EXPECT_EQ(dateText(QDate(2016, 3, 5)), QStringLiteral("05/03/2016"));
  EXPECT_EQ(dateText(QDate()), QString());
  EXPECT_EQ(dateFromText(QStringLiteral("29/02/2016")), QDate(2016, 2, 29));
  EXPECT_FALSE(dateFromText(QStringLiteral("29/02/2100")).isValid());
  EXPECT_FALSE(dateFromText(QStringLiteral("__/__/____")).isValid());
  setCurrentDateForTests(QDate(2016, 1, 20));
  EXPECT_EQ(dateText(currentDate()), QStringLiteral("20/01/2016"));
  // EXPECT above, unlike ASSERT, lets this run even after a mismatch, so 20/01/2016 is not left
  // set for later tests.
  setCurrentDateForTests(QDate());
}

TEST(DateField, UntouchedFieldTakesItsDefault) {
  const test::WorkingContextGuard context;
  const test::TempFolders folders;
  test::useYear(QStringLiteral("2016"));
  TodayText = QStringLiteral("20/01/2016");
  EXPECT_EQ(yearDateMask(), QStringLiteral("__/__/2016"));
  // The mask counts as untouched with the year filled in or blank.
  EXPECT_EQ(dateFieldTextOnLeave(QStringLiteral("__/__/2016"), TodayText), TodayText);
  EXPECT_EQ(dateFieldTextOnLeave(QStringLiteral("__/__/____"), TodayText), TodayText);
  EXPECT_EQ(dateFieldTextOnLeave(QStringLiteral("03/01/2016"), TodayText), QStringLiteral("03/01/2016"));
  // A half-typed date is the operator's, and goes to the validator as it is.
  EXPECT_EQ(dateFieldTextOnLeave(QStringLiteral("03/__/2016"), TodayText), QStringLiteral("03/__/2016"));
  test::useYear(QString());
  TodayText.clear();
}

} // namespace
} // namespace zenfo
