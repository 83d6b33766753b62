// Deleting from the chart: predefined accounts, mastri with records under them and records named
// by journal lines are refused; anything else goes after the confirmation window.
#include "masterdata/account_deletion.h"
#include "masterdata/ui/anpc.h"
#include "masterdata_fixture.h"
#include "test_lookup_list.h"
#include "support/data_seeding.h"

namespace zenfo::test {
namespace {

// Deletes chart records first through checkAccountDeletable and deleteAccount directly, then
// through the modal window anpc and its confirmation anpc1. SetUp adds a conto, a mastro and a
// customer to the small chart, so that a test can either tie a record to a journal line or leave
// it free to go. The window tests hand their steps over as handlers, which run while the windows
// are open; what they need to check later is copied into locals. Messages collect in `messages`,
// where a test reads them after the windows have closed.
class AccountDeletionTest : public MasterdataTest {
 protected:
  void SetUp() override {
    MasterdataTest::SetUp();
    putSmallChart();
    putAccount("00054", "Telefono", "cc", "00053", "c");
    // A mastro carries its own number as its mastro, here 00055 in 00055. A search for conti under
    // it therefore meets the record itself, which must not count as one, or no mastro could be
    // deleted.
    putAccount("00055", "Cancelleria", "m", "00055", "c");
    putAccount("00062", "Gialli Snc", "c", "00001", "");
  }

  // Opens anpc modally and runs `drive` on it, then `confirm` on the confirmation window when
  // one is expected; the windows are gone when this returns.
  void withDeletionWindow(std::function<void(Form&)> drive, std::function<void(Form&)> confirm = {}) {
    // The handlers must be in place before the window opens, because a modal open returns only
    // once the window has closed. anpc1 opens from a click made inside `drive`, so the two run
    // nested.
    modals.expect("anpc", std::move(drive));
    if (confirm) modals.expect("anpc1", std::move(confirm));
    openWindow("anpc", [] { return new anpc; }, OpenMode::Modal);
  }
  // Esc leaves a window whose name field holds a refused name (a click elsewhere would run the
  // field's check again).
  static void escape(Form& w) { pressKey(w, "text1", Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))); }
};

TEST_F(AccountDeletionTest, RecordsInUseAreRefusedWithTheirMessages) {
  purchaseLine("00061", "00018", 100);  // a conto on a purchase line, the supplier as its party
  salesLine("00060", "00052", 100);     // a customer as the party of a sales invoice
  receiptsLine("00054", 10);            // a conto on a receipts line
  const auto before = dump("pc");
  // The titles are compared exactly: ATTENZIONE for a predefined account, Attenzione for the other
  // refusals. The row "FITTI ATTIVI " shows that neither capitals nor a trailing blank get a name
  // past the check.
  struct Case {
    const char* name;
    const char* message;
    const char* title;
  } cases[] = {
      {"Clienti", "Un conto predefinito non può essere annullato", "ATTENZIONE"},
      {"Merci c/acquisti", "Un conto predefinito non può essere annullato", "ATTENZIONE"},
      {"Spese varie", "Non può essere annullato - Risultano registrati conti associati", "Attenzione"},
      {"Fitti attivi", "Non può essere annullato - Risultano effettuate delle registrazioni", "Attenzione"},
      {"FITTI ATTIVI ", "Non può essere annullato - Risultano effettuate delle registrazioni", "Attenzione"},
      {"Bianchi Srl", "Non può essere annullato - Risultano effettuate delle registrazioni", "Attenzione"},
      {"Verdi Spa", "Non può essere annullato - Risultano effettuate delle registrazioni", "Attenzione"},
      {"Telefono", "Non può essere annullato - Risultano effettuate delle registrazioni", "Attenzione"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = checkAccountDeletable(c.name);
    EXPECT_EQ(outcome.kind, Outcome::Refused);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.title, c.title);
  }
  EXPECT_EQ(dump("pc"), before);
  EXPECT_FALSE(workingContext().isOpen<PurchaseJournalRecord>());  // every journal closed again
  EXPECT_FALSE(workingContext().isOpen<SalesJournalRecord>());
  EXPECT_FALSE(workingContext().isOpen<ReceiptsJournalRecord>());
}

TEST_F(AccountDeletionTest, AMastroWithoutContiAndARecordWithoutLinesAreDeleted) {
  // The purchase journal is not empty, but its line names 00061 and 00018, so it must not hold
  // back 00055 or 00062.
  purchaseLine("00061", "00018", 100);
  for (const char* name : {"Cancelleria", "Gialli Snc", "Ricavi diversi"}) {
    SCOPED_TRACE(name);
    const Outcome check = checkAccountDeletable(name);
    if (QString(name) == "Ricavi diversi") {  // its conto is still there
      EXPECT_EQ(check.kind, Outcome::Refused);
      continue;
    }
    ASSERT_TRUE(check.done());
    // A passed check leaves the number and the name in these shared variables, and the deletion
    // below takes its key from there.
    EXPECT_EQ(ExchangeCode, check.key);
    EXPECT_EQ(ExchangeText, name);
    ASSERT_TRUE(deleteAccount(ExchangeCode).done());
    EXPECT_FALSE(account(check.key));
  }
  EXPECT_EQ(counter("conto"), 50);  // never given back
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AccountDeletionTest, AJournalThatCannotBeCheckedStopsTheDeletion) {
  // No line names Gialli Snc, so a check that took an unreadable journal for an empty one would
  // let the record go. The outcome has to be Failed, with 00062 still in the chart.
  ASSERT_EQ(datafiles::kill(dataFileName("iv")), 0);
  const Outcome outcome = checkAccountDeletable("Gialli Snc");
  EXPECT_EQ(outcome.kind, Outcome::Failed);
  EXPECT_FALSE(messages.shown().empty());  // the failed open, reported
  EXPECT_TRUE(account("00062"));
}

TEST_F(AccountDeletionTest, LeavingTheFieldWithAPredefinedAccountShowsTheMessageAndKeepsTheFocus) {
  QString focus;
  withDeletionWindow([&](Form& w) {
    typeText(w, "text1", "Clienti");
    leaveField(w, "text1");
    // Read inside the handler, since the window no longer exists when withDeletionWindow returns.
    focus = focusedControl(w);
    escape(w);
  });
  EXPECT_EQ(focus, "text1");
  // Exactly one message: leaving the field raises it, and Esc does not run the check a second
  // time.
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].prompt, "Un conto predefinito non può essere annullato");
  EXPECT_EQ(messages.shown()[0].style, 48);
  EXPECT_EQ(messages.shown()[0].title, "ATTENZIONE");
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(account("00001"));
}

TEST_F(AccountDeletionTest, TheConfirmationDeletesAndClosesBothWindows) {
  QString named;
  withDeletionWindow(
      [](Form& w) {
        typeText(w, "text1", "Gialli Snc");
        click(w, "command1");
      },
      [&](Form& confirm) {
        named = confirm.text("Label2");
        click(confirm, "command1");
      });
  EXPECT_EQ(named, "Gialli Snc");
  EXPECT_FALSE(account("00062"));
  EXPECT_EQ(findWindow("anpc"), nullptr);
  EXPECT_EQ(modals.seen(), (QStringList{"anpc", "anpc1"}));
}

TEST_F(AccountDeletionTest, CancellingTheConfirmationDeletesNothingAndClosesBothWindows) {
  withDeletionWindow(
      [](Form& w) {
        typeText(w, "text1", "Cancelleria");
        click(w, "command1");
      },
      [](Form& confirm) { click(confirm, "Command2"); });
  EXPECT_TRUE(account("00055"));
  // `drive` never closes anpc itself, so its absence shows that cancelling anpc1 closes the window
  // underneath too.
  EXPECT_EQ(findWindow("anpc"), nullptr);
}

TEST_F(AccountDeletionTest, ARefusedDeletionLeavesTheWindowOpenWithTheName) {
  QString kept;
  // No handler for anpc1 is given: the refusal has to come before the confirmation would open.
  withDeletionWindow([&](Form& w) {
    typeText(w, "text1", "Spese varie");
    click(w, "command1");
    kept = w.text("text1");
    EXPECT_FALSE(w.isClosed());
    // A refusal keeps anpc open, so the handler has to close it.
    click(w, "Command2");
  });
  EXPECT_EQ(kept, "Spese varie");
  EXPECT_EQ(messages.prompts(), QStringList{"Non può essere annullato - Risultano registrati conti associati"});
  EXPECT_TRUE(account("00053"));
}

TEST_F(AccountDeletionTest, EscInTheNameFieldAndElsewhereWithAnEmptyFieldCloseTheWindow) {
  withDeletionWindow([](Form& w) {
    typeText(w, "text1", "Gia");
    escape(w);
  });
  withDeletionWindow([](Form& w) { click(w, "command1"); });
  EXPECT_EQ(findWindow("anpc"), nullptr);
  // "Gia" is only the start of Gialli Snc; leaving with a partial name must not touch 00062.
  EXPECT_TRUE(account("00062"));
}

TEST_F(AccountDeletionTest, F5ChecksTheNameTheListHandsBack) {
  TestLookupList::install("ricerca1", "Fornitori");
  QString field;
  withDeletionWindow([&](Form& w) {
    typeText(w, "text1", "F");
    // F5 passes the typed "F" to the list and puts the answer, "Fornitori", in the field. The
    // refusal expected below belongs to that name, so the check runs on what came back and not on
    // what was typed.
    pressF5(w, "text1");
    field = w.text("text1");
    escape(w);
  });
  TestLookupList::uninstall("ricerca1");
  EXPECT_EQ(TestLookupList::received, "F");
  EXPECT_EQ(field, "Fornitori");
  EXPECT_EQ(messages.prompts(), QStringList{"Un conto predefinito non può essere annullato"});
}

} // namespace
} // namespace zenfo::test
