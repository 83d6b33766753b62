// The registration lists of ANN and VISREG over a small book of the three journals, and the
// revision window each registration opens, with stand-ins registered under the revision windows'
// names that record what they were handed.
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "common/records/journal_records.h"
#include "common/records/table.h"
#include "journals/registration_review.h"
#include "journals/ui/ANN.h"
#include "journals/ui/VISREG.h"
#include "journals/ui/registration_list.h"
#include "masterdata/masterdata_fixture.h"
#include "support/expected_text.h"
#include "support/journal_book.h"
#include "support/window_driver.h"
#include "support/data_seeding.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

#include <sys/wait.h>
#include <unistd.h>

namespace zenfo::test {
namespace {

QString testFile(const QString& name) { return QDir(QStringLiteral(ZENFO_JOURNALS_TESTS_DIR)).filePath(name); }

QStringList textsOf(const std::vector<RegistrationLine>& lines) {
  QStringList texts;
  for (const RegistrationLine& line : lines) texts << line.text;
  return texts;
}

QStringList numbersOf(const std::vector<RegistrationLine>& lines) {
  QStringList numbers;
  for (const RegistrationLine& line : lines) numbers << line.registrationNumber;
  return numbers;
}

const QStringList RevisionWindows{"mcyy2", "MCFA2", "MCCA2", "MCFAW2", "mcfv2", "mccv2", "mcfv2w", "mcco2"};

// What a stand-in revision window was handed as it opened.
struct Handed {
  QString window;
  QString lookupText;
  QString exchangeCode;
  bool operator==(const Handed&) const = default;
};

void PrintTo(const Handed& h, std::ostream* os) {
  *os << "{" << h.window.toStdString() << ", " << h.lookupText.toStdString() << ", " << h.exchangeCode.toStdString() << "}";
}

class RevisionStandIn : public Form {
 public:
  explicit RevisionStandIn(const QString& name) : Form(spec(name), {ctl::button("command1", "&Registra", 240, 240, 1455, 375)}) {}

 private:
  static FormSpec spec(const QString& name) {
    FormSpec s;
    s.name = name;
    s.caption = name;
    s.width = 2400;
    s.height = 1200;
    return s;
  }
};

class RegistrationReviewTest : public MasterdataTest {
 protected:
  void SetUp() override {
    MasterdataTest::SetUp();
    putSmallChart();
    loadBook(testFile("books/review.book"));
    for (const QString& name : RevisionWindows)
      registerWindow({QString(), name, OpenMode::Modal, [name] { return new RevisionStandIn(name); }, {}});
  }
  ~RegistrationReviewTest() override { closeWindows(); }

  static QListWidget* list(Form& w) { return w.control<QListWidget>("List1"); }

  // ANN listing the purchases, or the journal of `option`, from 01/01/2016.
  static QPointer<Form> openReview(const QString& option = "Option1") {
    openWindowWithoutWaiting();
    QPointer<Form> w = findOpenWindow("ANN");
    if (!w) return w;
    click(*w, option);
    focusControl(*w, "text1");
    w->setText("text1", "01/01/2016");
    leaveField(*w, "text1");
    return w;
  }
  // ANN is modal: the test goes on inside its loop, as the operator would.
  static void openWindowWithoutWaiting() { showChild(new ANN); }

  static void selectRegistration(Form& w, const QString& number) {
    QListWidget* lines = list(w);
    for (int i = 0; i < lines->count(); ++i)
      if (lines->item(i)->text().endsWith(number)) {
        lines->setCurrentRow(i);
        return;
      }
    ADD_FAILURE() << "no line of " << number.toStdString();
  }

  // What "&Varia" opens for the line of `number`, and whether the list was built again.
  struct Dispatched {
    std::optional<Handed> handed;
    bool rebuilt = false;
  };
  Dispatched vary(Form& w, const QString& number) {
    selectRegistration(w, number);
    list(w)->addItem("marker: gone when the list is built again");
    Dispatched result;
    const QString expected = dispatchWindow;
    if (!expected.isEmpty())
      modals.expect(expected, [&](Form& standIn) {
        result.handed = Handed{standIn.name(), LookupText, ExchangeCode};
        standIn.unload();
      });
    click(w, "command1");
    processEvents();
    result.rebuilt = !listItems(list(w)).last().startsWith("marker");
    return result;
  }
  QString dispatchWindow;

  // A journal record put or removed by another workstation, through its own handle.
  template <typename R>
  static int removeElsewhere(std::string_view prefix, const QString& registrationNumber) {
    const pid_t child = ::fork();
    if (child == 0) {
      int32_t handle = 0;
      if (datafiles::open(dataFileName(prefix), handle) != 0) ::_exit(1);
      const Table<R> table(prefix, handle);
      std::vector<QString> keys;
      if (table.scan(Table<R>::template on<&R::RegistrationNumber>, KeyText(registrationNumber),
                     KeyText(registrationNumber), Direction::Forward, [&](const Read<R>& read) {
                       keys.push_back(read.key);
                       return true;
                     }) != 0)
        ::_exit(4);
      for (const QString& key : keys)
        if (table.remove(key) != 0) ::_exit(2);
      EXPECT_EQ(datafiles::close(handle), 0);
      ::_exit(keys.empty() ? 3 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(RegistrationReviewTest, LinesOfEachJournalEqualTheTextWrittenForThem) {
  struct Case {
    ReviewJournal journal;
    const char* expected;
  };
  for (const Case& c : {Case{ReviewJournal::Purchases, "review_purchases.txt"}, Case{ReviewJournal::Sales, "review_sales.txt"},
                        Case{ReviewJournal::Receipts, "review_receipts.txt"}}) {
    SCOPED_TRACE(c.expected);
    const std::vector<RegistrationLine> lines = ListRegistrations(c.journal, QString(), ReviewTaxableWidth);
    EXPECT_EQ(textsOf(lines), expectedLines(__FILE__, c.expected));
    for (const RegistrationLine& line : lines) {
      EXPECT_EQ(line.journal, c.journal);
      // The number travels beside the text, which a doubled "&" or a wide amount may shift.
      EXPECT_TRUE(line.text.endsWith(line.registrationNumber));
    }
  }
}

TEST_F(RegistrationReviewTest, AStartDateListsFromThatDateToTheEndOfTheJournal) {
  struct Case {
    ReviewJournal journal;
    QString startKey;
    QStringList numbers;
  };
  const std::vector<Case> cases{
      {ReviewJournal::Purchases, "20160310", {"00000003", "00000003", "00000004", "00000005", "00000006"}},
      {ReviewJournal::Purchases, "20160101", {"00000002", "00000003", "00000003", "00000004", "00000005", "00000006"}},
      {ReviewJournal::Purchases, "20160401", {}},
      {ReviewJournal::Sales, "20160311", {"00000010", "00000009"}},
      // The receipts index holds the whole date: the first record of that date is listed too.
      {ReviewJournal::Receipts, "20160312", {"00000011", "00000011", "00000012"}},
      {ReviewJournal::Receipts, "20160313", {"00000012"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startKey.toStdString());
    EXPECT_EQ(numbersOf(ListRegistrations(c.journal, c.startKey, ReviewTaxableWidth)), c.numbers);
  }
}

TEST_F(RegistrationReviewTest, PurchaseAmountsEndUnderTheEndOfTheirWindowsTaxableHeader) {
  struct Case {
    QString header;
    int width;
    qsizetype length;
  };
  for (const Case& c : {Case{registration_headers::ReviewPurchases, ReviewTaxableWidth, 105},
                        Case{registration_headers::ListingPurchases, ListingTaxableWidth, 104},
                        Case{registration_headers::Opening, ReviewTaxableWidth, 105}}) {
    EXPECT_EQ(c.header.size(), c.length);
    const QString invoice = ListRegistrations(ReviewJournal::Purchases, "20160310", c.width).front().text;
    const qsizetype headerEnd = c.header.indexOf("Imponibile") + 10;
    EXPECT_EQ(invoice.indexOf("100,00") + 6, headerEnd) << invoice.toStdString();
  }
  for (const QString& header : {registration_headers::Sales, registration_headers::Receipts}) {
    EXPECT_EQ(header.size(), 104);
    const QString line = ListRegistrations(header == registration_headers::Sales ? ReviewJournal::Sales : ReviewJournal::Receipts,
                                           QString(), ReviewTaxableWidth)
                             .front()
                             .text;
    EXPECT_EQ(line.indexOf(header == registration_headers::Sales ? "100,00" : "81,97") +
                  (header == registration_headers::Sales ? 6 : 5),
              header.indexOf("Imponibile") + 10);
  }
}

TEST_F(RegistrationReviewTest, VariaOpensTheWindowTheStoredRegistrationCallsFor) {
  loadBook(testFile("books/review_dispatch.book"));
  struct Case {
    const char* what;
    QString option;
    QString number;
    QString window;  // empty: none opens
    QString exchangeCode;
    bool rebuilt;
  };
  const std::vector<Case> cases{
      {"purchase invoice", "Option1", "00000003", "MCFA2", "", true},
      {"supplier credit note", "Option1", "00000004", "MCCA2", "", true},
      {"purchase amount outside VAT", "Option1", "00000005", "mcyy2", "1", true},
      {"taxable amount of ten million or more", "Option1", "00000006", "MCFA2", "", true},
      {"positive invoice with a negative line", "Option1", "00000020", "MCFA2", "", true},
      {"purchase without accounts", "Option1", "00000025", "MCFAW2", "", true},
      {"purchase without accounts, negative", "Option1", "00000021", "", "", true},
      {"flag neither 0 nor 1", "Option1", "00000024", "", "", false},
      {"sales invoice", "Option2", "00000007", "mcfv2", "", true},
      {"customer credit note", "Option2", "00000008", "mccv2", "", true},
      {"self-assessed line without accounts", "Option2", "00000010", "mcfv2w", "", true},
      {"sales amount outside VAT", "Option2", "00000009", "mcyy2", "2", true},
      {"sales without accounts of nothing", "Option2", "00000022", "", "", true},
      {"sales invoice of nothing", "Option2", "00000023", "", "", true},
      {"receipts", "Option3", "00000011", "mcco2", "", true},
      {"receipts amount outside VAT", "Option3", "00000012", "mcyy2", "3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QPointer<Form> w = openReview(c.option);
    ASSERT_TRUE(w);
    LookupText.clear();
    ExchangeCode.clear();
    messages.clear();
    dispatchWindow = c.window;
    const Dispatched done = vary(*w, c.number);
    if (c.window.isEmpty()) {
      EXPECT_FALSE(done.handed);
    } else {
      ASSERT_TRUE(done.handed);
      EXPECT_EQ(*done.handed, (Handed{c.window, c.number, c.exchangeCode}));
    }
    EXPECT_EQ(done.rebuilt, c.rebuilt);
    EXPECT_EQ(messages.beeps(), 0);
    EXPECT_TRUE(modals.allUsed());
    w->unload();
    processEvents();
  }
}

TEST_F(RegistrationReviewTest, ARegistrationDeletedElsewhereSinceTheListingBeepsAndLeavesTheList) {
  QPointer<Form> w = openReview();
  ASSERT_TRUE(w);
  ASSERT_EQ(removeElsewhere<PurchaseJournalRecord>("ia", "00000003"), 0);
  const Dispatched done = vary(*w, "00000003");
  EXPECT_FALSE(done.handed);
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(listItems(list(*w)).filter("00000003").size(), 0);
  EXPECT_EQ(list(*w)->count(), 4);
}

TEST_F(RegistrationReviewTest, VariaWithoutASelectedLineOnlyBeeps) {
  QPointer<Form> w = openReview();
  ASSERT_TRUE(w);
  ASSERT_EQ(list(*w)->count(), 6);
  list(*w)->setCurrentRow(-1);
  messages.clear();
  click(*w, "command1");
  processEvents();
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_TRUE(modals.seen().isEmpty());
  EXPECT_EQ(list(*w)->count(), 6);
}

TEST_F(RegistrationReviewTest, TheReviewOpensOnPurchasesWithTodayAndAnEmptyList) {
  showChild(new ANN);
  QPointer<Form> w = findOpenWindow("ANN");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Revisione/annullamento registrazioni");
  EXPECT_EQ(w->text("text1"), TodayText);
  EXPECT_TRUE(w->isChecked("Option1"));
  EXPECT_FALSE(w->isChecked("Option2"));
  EXPECT_EQ(w->text("Label2"), registration_headers::Opening);
  EXPECT_EQ(list(*w)->count(), 0);
  EXPECT_EQ(w->controlSpec("List1")->fontName, "Courier New");
  EXPECT_EQ(w->controlSpec("Label2")->fontName, "Courier New");
}

TEST_F(RegistrationReviewTest, AnOptionEmptiesTheListUntilTheDateIsLeft) {
  QPointer<Form> w = openReview();
  ASSERT_TRUE(w);
  EXPECT_EQ(list(*w)->count(), 6);
  click(*w, "Option2");
  EXPECT_EQ(list(*w)->count(), 0);
  EXPECT_EQ(w->text("Label2"), registration_headers::Sales);
  focusControl(*w, "text1");
  leaveField(*w, "text1");
  EXPECT_EQ(listItems(list(*w)), expectedLines(__FILE__, "review_sales.txt"));
  click(*w, "Option3");
  EXPECT_EQ(w->text("Label2"), registration_headers::Receipts);
  EXPECT_EQ(list(*w)->count(), 0);
  click(*w, "Option1");
  EXPECT_EQ(w->text("Label2"), registration_headers::ReviewPurchases);
  EXPECT_EQ(list(*w)->count(), 0);
}

TEST_F(RegistrationReviewTest, TheStartDateListsFromTodayWhenLeftEmptyAndStillListsWhenRefused) {
  TodayText = "12/03/2016";
  struct Case {
    QString typed;
    QString shown;
    QStringList messages;
    QString focus;
    int lines;
  };
  const std::vector<Case> cases{
      {"", "12/03/2016", {}, "Option1", 3},
      {"__/__/____", "12/03/2016", {}, "Option1", 3},
      {"31/02/2016", "31/02/2016", {"La data inserita non è valida"}, "text1", 5},
      {"10/03/2015", "10/03/2015", {"La data inserita non è valida"}, "text1", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    QPointer<Form> w = openReview();
    ASSERT_TRUE(w);
    focusControl(*w, "text1");
    EXPECT_EQ(list(*w)->count(), 0);
    messages.clear();
    w->setText("text1", c.typed);
    leaveField(*w, "text1");
    processEvents();
    EXPECT_EQ(w->text("text1"), c.shown);
    EXPECT_EQ(messages.prompts(), c.messages);
    EXPECT_EQ(w->focusedControl(), c.focus);
    EXPECT_EQ(list(*w)->count(), c.lines);
    w->unload();
    processEvents();
  }
}

TEST_F(RegistrationReviewTest, TheListingShowsNothingUntilAnOptionIsClickedThenTheJournalAsItIsAtEachClick) {
  QPointer<Form> w = openWindow("VISREG", [] { return new VISREG; }, OpenMode::Child);
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->isChecked("Option1") || w->isChecked("Option2") || w->isChecked("Option3"));
  EXPECT_EQ(w->text("Label2"), registration_headers::Opening);
  EXPECT_EQ(list(*w)->count(), 0);

  click(*w, "Option1");
  EXPECT_EQ(w->text("Label2"), registration_headers::ListingPurchases);
  QStringList expected;
  for (const RegistrationLine& line : ListRegistrations(ReviewJournal::Purchases, QString(), ListingTaxableWidth))
    expected << line.text;
  EXPECT_EQ(listItems(list(*w)), expected);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  ASSERT_EQ(removeElsewhere<PurchaseJournalRecord>("ia", "00000003"), 0);
  click(*w, "Option3");
  EXPECT_EQ(w->text("Label2"), registration_headers::Receipts);
  EXPECT_EQ(listItems(list(*w)), expectedLines(__FILE__, "review_receipts.txt"));
  click(*w, "Option1");
  EXPECT_EQ(list(*w)->count(), 4);
  EXPECT_EQ(listItems(list(*w)).filter("00000003").size(), 0);

  click(*w, "Option3");
  EXPECT_EQ(w->text("Label2"), registration_headers::Receipts);
  EXPECT_EQ(listItems(list(*w)), expectedLines(__FILE__, "review_receipts.txt"));

  list(*w)->setCurrentRow(0);
  click(*w, "List1");
  processEvents();
  EXPECT_TRUE(modals.seen().isEmpty());
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(messages.beeps(), 0);
}

TEST_F(RegistrationReviewTest, NeitherWindowWritesARecord) {
  const std::vector<std::string> before[] = {dump("ia"), dump("iv"), dump("ic")};
  QPointer<Form> w = openReview();
  ASSERT_TRUE(w);
  dispatchWindow = "MCFA2";
  vary(*w, "00000003");
  w->unload();
  QPointer<Form> v = openWindow("VISREG", [] { return new VISREG; }, OpenMode::Child);
  for (const char* option : {"Option1", "Option2", "Option3"}) click(*v, option);
  EXPECT_EQ(dump("ia"), before[0]);
  EXPECT_EQ(dump("iv"), before[1]);
  EXPECT_EQ(dump("ic"), before[2]);
}

} // namespace
} // namespace zenfo::test
