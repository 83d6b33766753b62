// The schedule on screen: which due dates each option lists, from which day, how many.
#include "duedates/ui/VISSCA.h"

#include "due_date_window_fixture.h"
#include "support/data_seeding.h"

#include <QListWidget>

namespace zenfo::test {
namespace {

// Seeds the customer and supplier books with due dates, then drives the window by option and start
// date and compares the rows it lists as text. Today is fixed at 01/02/2016 and there is one party
// per book, so whole rows can be predicted. The rows are written before the window opens, and the
// list is read once the date field has been left.
class VISSCATest : public DueDateWindowTest {
protected:
  void SetUp() override {
    DueDateWindowTest::SetUp();
    TodayText = QStringLiteral("01/02/2016");
    party("00050", "ROSSI & FIGLI", "c");
    party("00051", "BIANCHI SPA", "f");
  }

  // Keys run from first to first + count - 1, padded to eight digits, so calls on the same book
  // take separate ranges. A prefix other than "sd" means the supplier book.
  static void putDues(const char* prefix, int first, int count, const char* dueDate, const char* kind,
                      const char* paid = "") {
    const DueBook book = std::string(prefix) == "sd" ? DueBook::Customers : DueBook::Suppliers;
    SeedRows rows;
    for (int i = first; i < first + count; ++i) {
      DueDateRecord r;
      r.InvoiceNumber = book == DueBook::Customers ? "00042" : "A/15";
      r.InvoiceDate = "20160115";
      r.PartyKey = book == DueBook::Customers ? "00050" : "00051";
      r.DueAmount = -12.5;
      r.DueDate = dueDate;
      r.PaymentDate = paid;
      r.PartyDueKey = r.PartyKey + r.DueDate;
      r.PaymentKind = kind;
      rows.emplace_back(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')).toStdString(), r.toRecord(book));
    }
    putValueRows(prefix, rows);
  }

  // The option comes first because choosing one can reset the date and empty the list. Empty
  // digits leave the proposed date as it stands.
  QStringList listFrom(Form& w, const char* option, const QString& digits) {
    click(w, option);
    focusControl(w, "text1");
    if (!digits.isEmpty()) typeText(w, "text1", digits);
    leaveField(w, "text1");
    QStringList lines;
    auto* list = w.control<QListWidget>("List1");
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }
};

// From 01/02/2016, Option1 lists key 2 alone: key 1 is due earlier, key 3 is "rb" and key 4 is
// paid.
TEST_F(VISSCATest, EachOptionListsItsOpenDueDatesFromTheStartDate) {
  putDues("sd", 1, 1, "20160131", "rd");            // before today
  putDues("sd", 2, 1, "20160301", "rd");
  putDues("sd", 3, 1, "20160302", "rb");
  putDues("sd", 4, 1, "20160303", "rd", "20160304"); // paid
  putDues("sf", 1, 1, "20160305", "rb");
  Form* w = openWindow(VISSCA::WindowName, [] { return new VISSCA; }, OpenMode::Child);
  // Left untouched, the start date is today.
  EXPECT_EQ(listFrom(*w, "Option1", ""),
            QStringList{"42               15/01/2016 ROSSI & FIGLI                         -12,50 01/03/2016"});
  EXPECT_EQ(w->text("text1"), "01/02/2016");
  EXPECT_EQ(listFrom(*w, "Option2", "0103"),
            QStringList{"42               15/01/2016 ROSSI & FIGLI                         -12,50 02/03/2016"});
  // Choosing the option drops both the rows and the date, so the date is typed again below.
  click(*w, "Option3");
  EXPECT_EQ(w->control<QListWidget>("List1")->count(), 0);
  EXPECT_EQ(w->text("text1"), "__/__/____");
  EXPECT_EQ(listFrom(*w, "Option3", "0103"),
            QStringList{"A/15             15/01/2016 BIANCHI SPA                           -12,50 05/03/2016 rb"});
}

TEST_F(VISSCATest, FiveHundredLinesFollowTheOneFoundOnTheStartDay) {
  putDues("sd", 1, 50, "20160301", "rb");  // other kind: not counted
  // With 600 rows on each day the limit decides the count, not the data.
  putDues("sd", 51, 600, "20160301", "rd");
  putDues("sd", 651, 600, "20160302", "rd");
  Form* w = openWindow(VISSCA::WindowName, [] { return new VISSCA; }, OpenMode::Child);
  // The first due date of the start day is of the other kind: 500 lines.
  EXPECT_EQ(listFrom(*w, "Option1", "0103").size(), 500);
  // The first due date of the start day qualifies: it and 500 more.
  EXPECT_EQ(listFrom(*w, "Option1", "0203").size(), 501);
  EXPECT_EQ(listFrom(*w, "Option2", "0103").size(), 50);
}

TEST_F(VISSCATest, ABadStartDateIsToldKeepsTheFocusAndStillListsAndEscCloses) {
  // As key text, 20160231 sorts between 20160229 and 20160301, so just the second row qualifies.
  putDues("sd", 1, 1, "20160229", "rd");
  putDues("sd", 2, 1, "20160301", "rd");
  Form* w = openWindow(VISSCA::WindowName, [] { return new VISSCA; }, OpenMode::Child);
  // The guard turns null when the window is destroyed, so closing can be checked without touching
  // w.
  const QPointer<Form> guard(w);
  // 31/02 is no day: the list starts from the key typed, after the 29th.
  const QStringList lines = listFrom(*w, "Option1", "3102");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  EXPECT_EQ(focusedControl(*w), "text1");
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].endsWith("01/03/2016"));
  // Escape must close the window even while the refused date holds the focus.
  pressKey(*w, "text1", Qt::Key_Escape);
  EXPECT_TRUE(isClosed(guard));
}

} // namespace
} // namespace zenfo::test
