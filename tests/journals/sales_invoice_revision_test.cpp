#include "journals/journal_fixture.h"

#include "common/archive_errors.h"
#include "common/data_file_dump.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "journals/journal_revision.h"
#include "journals/ui/mcfv2.h"
#include "support/lock_held_elsewhere.h"
#include "support/other_process.h"
#include "support/scoped_handler.h"
#include "support/data_seeding.h"

#include <QPointer>

#include <functional>
#include <set>

namespace zenfo::test {
namespace {

class SalesInvoiceRevision : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    // The typed lines' keys cross from two digits to three inside the invoice.
    setCounter("dati", 98);
    JournalEntry entry = invoice();
    entry.lines[2] = entry.lines[1];
    entry.lines[1] = {};
    JournalRegistration done;
    ASSERT_TRUE(RegisterSalesInvoice(entry, done).done());
    ASSERT_EQ(done.registrationNumber, "00000042");
    // A due date of an earlier document of the customer with the same number.
    putDue("00000099", "00017", "20150505", "");
  }
  static void putDue(const std::string& key, const QString& number, const QString& date, const QString& paid) {
    DueDateRecord due;
    due.InvoiceNumber = number;
    due.InvoiceDate = date;
    due.PartyKey = "00062";
    due.DueAmount = 10;
    due.DueDate = "20150630";
    due.PartyDueKey = "0006220150630";
    due.PaymentKind = "rb";
    due.PaymentDate = paid;
    putRecord("sd", key, due.toRecord(DueBook::Customers));
  }
  // Opens the revision of `number` as the registration review does and hands it to `action`.
  void revise(const QString& number, std::function<void(Form&)> action) {
    LookupText = number;
    modals.expect(mcfv2::WindowName, std::move(action));
    openWindow(mcfv2::WindowName, [] { return new mcfv2; }, OpenMode::Modal);
    EXPECT_TRUE(modals.allUsed());
  }
  static void type(Form& w, const QString& field, const QString& text) {
    focusControl(w, field);
    w.setText(field, QString());
    typeText(w, field, text);
    leaveField(w, field);
  }
};

TEST_F(SalesInvoiceRevision, OpensOnTheInvoiceWhileTheBooksStillHoldIt) {
  const std::vector<std::string> before = books();
  bool shown = false;
  revise("00000042", [&](Form& w) {
    shown = true;
    EXPECT_EQ(w.text("text1"), "10/05/2016");
    EXPECT_EQ(w.text("Text2"), "17");
    EXPECT_FALSE(w.isChecked("Check15"));
    EXPECT_EQ(w.text("text3"), "05/05/2016");
    EXPECT_EQ(w.text("Text5"), "Rossi Spa");
    const QStringList line0{"Fitti attivi", "100,00", "22", "22,00"}, line1{"Ricavi vendite", "50,00", "10", "5,00"};
    EXPECT_EQ((QStringList{w.text("controp(0)"), w.text("imponibile(0)"), w.text("codiva(0)"), w.text("importoiva(0)")}), line0);
    EXPECT_EQ((QStringList{w.text("controp(1)"), w.text("imponibile(1)"), w.text("codiva(1)"), w.text("importoiva(1)")}), line1);
    EXPECT_EQ(w.text("controp(2)"), "");
    EXPECT_EQ(w.text("Text6"), "177,00");
    EXPECT_EQ(w.text("xxTotImp"), "150,00");
    EXPECT_EQ(w.text("Command2"), "&Elimina");
    EXPECT_EQ(books(), before);
    // Its own number passes; another invoice's does not.
    messages.clear();
    type(w, "Text2", "17");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(w.text("text3"), "05/05/2016");
    type(w, "Text2", "18");
    EXPECT_EQ(messages.prompts(), QStringList{"Fattura già registrata"});
    w.setText("Text2", "17");
    // Ticking the sectional box keeps a number that fits its four digits and empties one that
    // does not.
    click(w, "Check15");
    EXPECT_EQ(w.text("Text2"), "17");
    EXPECT_EQ(w.lineEdit("Text2")->maxLength(), 4);
    click(w, "Check15");
    w.setText("Text2", "12345");
    click(w, "Check15");
    EXPECT_EQ(w.text("Text2"), "");
    // Esc and the close box leave it open: only its buttons end it.
    pressKey(w, "Text5", Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(w.isClosed());
    w.close();
    EXPECT_FALSE(w.isClosed());
    w.unload();
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(books(), before);
}

TEST_F(SalesInvoiceRevision, RegistraReplacesTheRegistrationUnderANewNumber) {
  messages.clear();
  revise("00000042", [](Form& w) { click(w, "command1"); });
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(books(), expectedBooks("revised_invoice.txt"));
}

TEST_F(SalesInvoiceRevision, EliminaDeletesTheLinesAndTheOpenDueDatesOfTheDocumentOnly) {
  revise("00000042", [](Form& w) { click(w, "Command2"); });
  EXPECT_EQ(books(), expectedBooks("deleted_invoice.txt"));
  JournalRegistration done;
  EXPECT_TRUE(RegisterSalesInvoice(invoice(), done).done());
}

TEST_F(SalesInvoiceRevision, APaidDueDateOrAVanishedRegistrationClosesTheWindowAndChangesNothing) {
  const struct {
    const char* what;
    QString number;
    QString message;
  } cases[] = {
      {"paid", "00000042", PaidDueDatesMessage},
      {"no journal line carries the number", "00000077", ChangedElsewhereMessage},
  };
  putDue("00000001", "00017", "20160505", "20160630");
  const std::vector<std::string> before = books();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    LookupText = c.number;
    Form* w = openWindow(mcfv2::WindowName, [] { return new mcfv2; }, OpenMode::Modal);
    EXPECT_TRUE(w == nullptr || w->isClosed());
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{c.message, 48, "Errore"}}));
    EXPECT_EQ(books(), before);
  }
}

// A customer that cannot be read is no customer gone: the revision does not open on a blank
// customer, which "&Registra" would write back; it closes saying which file and why.
TEST_F(SalesInvoiceRevision, ACustomerThatCannotBeReadClosesTheWindowSayingWhy) {
  const std::vector<std::string> before = books();
  for (const int16_t status : {int16_t(isam::Busy), int16_t(isam::Corrupt)}) {
    SCOPED_TRACE(status);
    messages.clear();
    const ScopedHandler fault{records::setReadFault, records::ReadFault{status, 0, true, "pc"}};
    LookupText = "00000042";
    Form* w = openWindow(mcfv2::WindowName, [] { return new mcfv2; }, OpenMode::Modal);
    EXPECT_TRUE(w == nullptr || w->isClosed());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.prompts().front().contains(u"Archivio: piano conti"));
    EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(status)));
    EXPECT_EQ(books(), before);
  }
}

TEST_F(SalesInvoiceRevision, APaymentLandingWhileTheRevisionWaitsForItsDueDateStopsTheRevision) {
  // Another workstation is paying the invoice's due date: it holds the due date's lock, and its
  // payment is written just before it lets go.
  int32_t other = 0;
  openFileInto("sd", other);
  const Table<DueDateRecord> dues("sd", other);
  const Read<DueDateRecord> read = dues.find("00000001");
  ASSERT_TRUE(read);
  DueDateRecord due = read.record();
  ASSERT_EQ(due.InvoiceNumber, "00017");
  const std::vector<std::string> unpaid = books();
  for (const char* button : {"command1", "Command2"}) {
    SCOPED_TRACE(button);
    LockHeldElsewhere elsewhere(other);
    messages.clear();
    revise("00000042", [&](Form& w) {
      due.PaymentDate = "20160630";
      elsewhere.hold("00000001", [&] {
        ASSERT_EQ(dues.put("00000001", due, isam::Rewrite), 0);
      });
      click(w, button);
    });
    EXPECT_TRUE(elsewhere.released());
    EXPECT_EQ(messages.prompts(), QStringList{PaidDueDatesMessage});
    // With the payment taken back, every book is exactly as before the revision.
    due.PaymentDate.clear();
    ASSERT_EQ(dues.put("00000001", due, isam::Rewrite), 0);
    EXPECT_EQ(books(), unpaid);
  }
  EXPECT_EQ(datafiles::close(other), 0);
}

TEST_F(SalesInvoiceRevision, StoredNumbersReopenAndAreStoredBackUnchanged) {
  const struct {
    const char* typed;
    bool sectional;
    const char* shown;
    bool shownSectional;
  } cases[] = {
      {"12", false, "12", false},
      {"3", true, "3", true},
      {"345", true, "345", true},
      {"20346", false, "346", true}, // an ordinary number of the sectional range
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    JournalEntry entry = invoice();
    entry.documentNumber = c.typed;
    entry.sectional = c.sectional;
    JournalRegistration done;
    ASSERT_TRUE(RegisterSalesInvoice(entry, done).done());
    JournalRegistration revised;
    revise(done.registrationNumber, [&](Form& w) {
      EXPECT_EQ(w.text("Text2"), c.shown);
      EXPECT_EQ(w.isChecked("Check15"), c.shownSectional);
      const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
      click(w, "command1");
      EXPECT_TRUE(isClosed(guard));
    });
    const LoadedRegistration after = LoadRegistrationForRevision(salesInvoiceProfile(), formatNumber(counter("iv").value() - 2, u"00000000"));
    ASSERT_TRUE(after.found());
    EXPECT_EQ(after.journalLines.front().second.DocumentNumber, done.documentNumberKey);
  }
  // A stored "20000" reopens as 0 and is refused until a number is typed.
  SalesJournalRecord zero;
  zero.DocumentNumber = "20000";
  zero.RegistrationNumber = "00000500";
  zero.RegistrationDate = "10/05/2016";
  zero.DocumentDate = "10/05/2016";
  zero.PartyKey = "00062";
  putRecord("iv", " 501", zero.toRecord());
  revise("00000500", [&](Form& w) {
    EXPECT_EQ(w.text("Text2"), "0");
    EXPECT_TRUE(w.isChecked("Check15"));
    messages.clear();
    click(w, "command1");
    EXPECT_EQ(messages.prompts(), QStringList{"NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO"});
    EXPECT_FALSE(w.isClosed());
    w.unload();
  });
}

// Two workstations load invoice 42 each in its own process, then confirm at the same moment:
// one is done, the other refused as changed elsewhere, and the books hold the winner's work
// whole and nothing of the loser's.
class SalesInvoiceRevisionRace : public SalesInvoiceRevision, public ::testing::WithParamInterface<bool> {};

TEST_P(SalesInvoiceRevisionRace, TheFirstConfirmationWinsAndTheOtherWritesNothing) {
  const bool otherDeletes = GetParam();
  Turn loaded, go;
  // The exit code: 0 done, 1 refused as changed elsewhere, anything else a fault.
  auto workstation = [&](bool deleting) {
    return runElsewhere([&, deleting] {
      reopenInChild();
      const LoadedRegistration mine = LoadRegistrationForRevision(salesInvoiceProfile(), "00000042");
      if (!mine.found() || !loaded.give() || !go.take()) return 91;
      JournalRegistration done;
      const Outcome outcome =
          deleting ? deleteRegistration(mine) : reviseRegistration(salesInvoiceProfile(), mine, mine.entry, done);
      if (outcome.done()) return 0;
      return outcome.refused() && outcome.message == ChangedElsewhereMessage && outcome.closeWindow ? 1 : 99;
    });
  };
  const pid_t reviser = workstation(false);
  const pid_t other = workstation(otherDeletes);
  const bool bothLoaded = loaded.take() && loaded.take();
  EXPECT_TRUE(bothLoaded && go.give() && go.give());
  const int reviserExit = exitCodeOf(reviser);
  const int otherExit = exitCodeOf(other);
  ASSERT_EQ(std::multiset<int>({reviserExit, otherExit}), std::multiset<int>({0, 1}));
  EXPECT_EQ(books(), expectedBooks(otherDeletes && otherExit == 0 ? "deleted_invoice.txt" : "revised_invoice.txt"));
}

INSTANTIATE_TEST_SUITE_P(RegistraOrElimina, SalesInvoiceRevisionRace, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AgainstElimina" : "AgainstRegistra"; });

TEST_F(SalesInvoiceRevision, AFailedWriteLeavesTheRegistrationAsItWas) {
  const LoadedRegistration loaded = LoadRegistrationForRevision(salesInvoiceProfile(), "00000042");
  const std::vector<std::string> before = books();
  for (int writes = 0;; ++writes) {
    SCOPED_TRACE(writes);
    isam::setDiskFullAfterWrites(writes);
    JournalRegistration done;
    const Outcome outcome = reviseRegistration(salesInvoiceProfile(), loaded, loaded.entry, done);
    isam::setDiskFullFault(false);
    if (outcome.done()) break;
    ASSERT_TRUE(outcome.failed());
    ASSERT_EQ(books(), before);
    ASSERT_LT(writes, 500);
  }
  EXPECT_EQ(books(), expectedBooks("revised_invoice.txt"));
}

} // namespace
} // namespace zenfo::test
