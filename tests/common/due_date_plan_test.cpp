// The due dates planned from payment terms, checked against the cases and results written out in
// expected/due_date_plans.txt, where each case can be read next to its due dates.

#include "common/dates.h"
#include "common/due_date_plan.h"
#include "support/expected_text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <ostream>

namespace zenfo {

void PrintTo(const PlannedDueDate& due, std::ostream* out) {
  *out << keyToDateText(due.DueDate).toStdString() << ' ' << due.DueAmount.toString().toStdString() << ' '
       << due.PaymentKind.toStdString();
}

namespace {

struct PlanCase {
  QString name;
  int line = 0;
  PaymentTermsRecord terms;
  Currency total;
  QString documentDate; // yyyymmdd
  std::vector<PlannedDueDate> expected;
};

QStringList wordsOf(const QString& line) { return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts); }

// "key=value" words into the terms; false on anything the file should not hold.
bool readTerms(const QStringList& words, PaymentTermsRecord& terms) {
  int seen = 0;
  for (const QString& word : words.mid(1)) {
    const QString key = word.section(u'=', 0, 0);
    const QString value = word.section(u'=', 1);
    bool ok = true;
    if (key == u"kind") {
      terms.PaymentKind = value == u"-" ? QString() : value;
    } else {
      const int16_t number = int16_t(value.toInt(&ok));
      if (key == u"instalments") terms.InstalmentCount = number;
      else if (key == u"months") terms.MonthsToFirstDue = number;
      else if (key == u"day") terms.DueDay = number;
      else if (key == u"august") terms.AugustRule = number;
      else if (key == u"skip") terms.SkipAugust = number;
      else ok = false;
    }
    if (!ok) return false;
    ++seen;
  }
  return seen == 6;
}

[[nodiscard]] std::optional<PlannedDueDate> readDueDate(const QStringList& words) {
  if (words.size() != 3 || !isValidDateText(words[0], DateYearRule::AnyYear)) return std::nullopt;
  const std::optional<Currency> amount = Currency::fromText(words[1]);
  if (!amount) return std::nullopt;
  return PlannedDueDate{DateToKey(words[0]), *amount, words[2]};
}

// The cases of the file; a line it cannot read fails the test where it stands.
std::vector<PlanCase> readCases(const QString& fileName) {
  std::vector<PlanCase> cases;
  int lineNumber = 0;
  for (const QString& line : test::expectedText(__FILE__, fileName).split(u'\n')) {
    ++lineNumber;
    const QStringList words = wordsOf(line);
    if (words.isEmpty() || words[0].startsWith(u'#')) continue;
    auto unreadable = [&] { ADD_FAILURE() << fileName.toStdString() << ':' << lineNumber << ": " << line.toStdString(); };
    if (words[0] == u"case") {
      PlanCase next;
      next.name = line.trimmed().mid(4).trimmed();
      next.line = lineNumber;
      cases.push_back(std::move(next));
      continue;
    }
    if (cases.empty()) {
      unreadable();
      continue;
    }
    PlanCase& current = cases.back();
    if (words[0] == u"terms") {
      if (!readTerms(words, current.terms)) unreadable();
    } else if (words[0] == u"total") {
      const std::optional<Currency> total = words.size() == 4 ? Currency::fromText(words[1]) : std::nullopt;
      if (!total || words[2] != u"on") {
        unreadable();
        continue;
      }
      current.total = *total;
      current.documentDate = DateToKey(words[3]);
    } else if (words[0] != u"nothing") {
      if (const std::optional<PlannedDueDate> due = readDueDate(words)) current.expected.push_back(*due);
      else unreadable();
    }
  }
  return cases;
}

TEST(DueDatePlan, EveryCaseOfTheExpectedFile) {
  const std::vector<PlanCase> cases = readCases(QStringLiteral("due_date_plans.txt"));
  ASSERT_FALSE(cases.empty());
  for (const PlanCase& c : cases) {
    SCOPED_TRACE("due_date_plans.txt:" + std::to_string(c.line) + " " + c.name.toStdString());
    const std::vector<PlannedDueDate> plan = planDueDates(c.terms, c.total, c.documentDate);
    EXPECT_EQ(plan, c.expected);
    if (plan.empty()) continue;

    // Whatever the dates, the money must come out whole: the amounts add up to the total and
    // only the first instalment differs from the others, by less than a cent per instalment.
    Currency sum;
    for (const PlannedDueDate& due : plan) sum += due.DueAmount;
    EXPECT_EQ(sum, c.total);
    for (std::size_t i = 2; i < plan.size(); ++i) EXPECT_EQ(plan[i].DueAmount, plan[1].DueAmount);
    if (plan.size() > 1) {
      const Currency remainder = plan[0].DueAmount - plan[1].DueAmount;
      EXPECT_GE(remainder, Currency());
      EXPECT_LT(remainder, Currency::fromUnits(100 * int64_t(plan.size())));
    }
  }
}

} // namespace
} // namespace zenfo
