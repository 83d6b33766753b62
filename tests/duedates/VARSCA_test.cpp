// The change window driven as the operator does: the list from a start date, a line chosen, a
// change that rebuilds the list, a deletion that leaves the other lines.
#include "duedates/ui/VARSCA.h"

#include "due_date_window_fixture.h"
#include "support/lock_held_elsewhere.h"
#include "support/data_seeding.h"

#include <QListWidget>

namespace zenfo::test {
namespace {

class VARSCATest : public DueDateWindowTest {
protected:
  void SetUp() override {
    DueDateWindowTest::SetUp();
    TodayText = QStringLiteral("01/02/2016");
    party("00050", "ROSSI & FIGLI", "c");
    openFileInto("sd", sd);
  }
  void TearDown() override { EXPECT_EQ(datafiles::close(sd), 0); }

  Table<DueDateRecord> dues() const { return {"sd", sd}; }

  void putDue(const char* key, const char* dueDate, double amount, const char* paid = "") {
    DueDateRecord r;
    r.InvoiceNumber = "00017";
    r.InvoiceDate = "20160115";
    r.PartyKey = "00050";
    r.DueAmount = amount;
    r.DueDate = dueDate;
    r.PaymentDate = paid;
    r.PartyDueKey = QStringLiteral("00050") + dueDate;
    r.PaymentKind = "rd";
    ASSERT_EQ(dues().put(key, r, isam::InsertOnly), 0);
  }

  Form* open() { return openWindow(VARSCA::WindowName, [] { return new VARSCA; }, OpenMode::Child); }

  void listFrom(Form& w, const QString& digits) {
    focusControl(w, "text1");
    typeText(w, "text1", digits);
    leaveField(w, "text1");
  }

  static QStringList keys(Form& w) {
    QStringList out;
    auto* list = w.control<QListWidget>("List1");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text().right(8);
    return out;
  }

  static void choose(Form& w, int row) {
    auto* list = w.control<QListWidget>("List1");
    list->setCurrentRow(row);
    processEvents();
  }

  int32_t sd = 0;
};

TEST_F(VARSCATest, ListsOpenAndPaidFromTheStartDateAndChangesTheOneChosen) {
  putDue("00000001", "20160110", 10);
  putDue("00000002", "20160331", 30, "20160401");
  putDue("00000003", "20160215", 20);
  Form* w = open();
  listFrom(*w, "0102");
  EXPECT_EQ(keys(*w), (QStringList{"00000003", "00000002"}));
  EXPECT_TRUE(w->control<QListWidget>("List1")->item(0)->text().contains("ROSSI & FIGLI"));

  choose(*w, 1);
  EXPECT_EQ(w->text("text3"), "31/03/2016");
  w->lineEdit("text3")->clear();
  typeText(*w, "text3", "10022016");
  click(*w, "command1");
  EXPECT_EQ(keys(*w), (QStringList{"00000002", "00000003"}));
  EXPECT_EQ(book("sd")[1],
            "00000002|00017|20160115|00050|30|20160210|20160401|0005020160210|rd||||0|0");

  // "NO" deletes nothing; "SI" deletes the line chosen and leaves the others.
  choose(*w, 1);
  messages.answerNext(AnswerNo);
  click(*w, "Command2");
  EXPECT_EQ(book("sd").size(), 3u);
  messages.answerNext(AnswerYes);
  click(*w, "Command2");
  EXPECT_EQ(keys(*w), QStringList{"00000002"});
  EXPECT_EQ(book("sd").size(), 2u);
  EXPECT_EQ(messages.prompts(), (QStringList{"Confermare l'operazione?", "Confermare l'operazione?"}));
}

TEST_F(VARSCATest, ListsAThousandLinesAfterTheStartDaysOwnAndBeepsWithoutAChoice) {
  {
    TableUnit unit(dues());
    for (int i = 1; i <= 1002; ++i) putDue(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')).toLatin1().constData(), "20160301", 1);
    ASSERT_EQ(unit.commit(), 0);
  }
  Form* w = open();
  // From a day with no due date of its own a thousand; from the day of the first one, that one
  // and a thousand after it.
  listFrom(*w, "0102");
  EXPECT_EQ(w->control<QListWidget>("List1")->count(), 1000);
  listFrom(*w, "0103");
  EXPECT_EQ(w->control<QListWidget>("List1")->count(), 1001);
  click(*w, "command1");
  click(*w, "Command2");
  EXPECT_EQ(messages.beeps(), 2);
  EXPECT_TRUE(messages.shown().empty());
  // Choosing "Fornitori" empties the list until the date is left again.
  click(*w, "Option3");
  EXPECT_EQ(w->control<QListWidget>("List1")->count(), 0);
  EXPECT_EQ(w->text("Label2"), " N. fatt.         Data fatt. Fornitore                           Importo  Scadenza   Data pag.");
}

TEST_F(VARSCATest, ABadStartDateIsToldKeepsTheFocusAndStillListsAndEscCloses) {
  putDue("00000001", "20160229", 10);
  putDue("00000002", "20160301", 20, "20160302");
  Form* w = open();
  const QPointer<Form> guard(w);
  listFrom(*w, "3102");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  EXPECT_EQ(focusedControl(*w), "text1");
  EXPECT_EQ(keys(*w), QStringList{"00000002"});
  pressKey(*w, "text1", Qt::Key_Escape);
  EXPECT_TRUE(isClosed(guard));
}

// The other workstation holds the due date (through the second handle) for three seconds of
// the wait's clock: "&Varia" and then "&Elimina" wait for it and then do their work.
TEST_F(VARSCATest, ADueDateLockedElsewhereMakesTheChangeAndTheDeletionWait) {
  putDue("00000001", "20160301", 10);
  putDue("00000002", "20160302", 20);
  Form* w = open();
  listFrom(*w, "0102");
  LockHeldElsewhere elsewhere(sd);
  elsewhere.hold("00000001");
  choose(*w, 0);
  w->lineEdit("Text2")->clear();
  typeText(*w, "Text2", "15");
  click(*w, "command1");
  EXPECT_TRUE(elsewhere.released());
  EXPECT_EQ(book("sd")[0], "00000001|00017|20160115|00050|15|20160301||0005020160301|rd||||0|0");

  elsewhere.hold("00000001");
  choose(*w, 0);
  messages.answerNext(AnswerYes);
  click(*w, "Command2");
  EXPECT_TRUE(elsewhere.released());
  EXPECT_EQ(keys(*w), QStringList{"00000002"});
  EXPECT_EQ(book("sd").size(), 1u);
  EXPECT_EQ(messages.prompts(), QStringList{"Confermare l'operazione?"});
}

} // namespace
} // namespace zenfo::test
