// Registering mastri and conti: numbers from the counter "conto", the fields of each kind, the
// refusals, and the window RPC driving the same rule.
#include "masterdata/ui/RPC.h"
#include "masterdata/account_registration.h"
#include "masterdata/accounts_file.h"
#include "masterdata/party_registration.h"
#include "masterdata/payment_terms.h"
#include "common/archive_errors.h"
#include "support/scoped_handler.h"
#include "masterdata_fixture.h"
#include "support/data_seeding.h"

#include <QListWidget>

#include <functional>

namespace zenfo::test {
namespace {

// Registers mastri and conti through registerAccount, then does the same from the window RPC.
// Numbers come from the counter "conto", which stands at 50 when a test begins, so the first
// record registered is 00051. A conto names its mastro by description, and that mastro must
// already be in the chart. RpcWindowTest builds on this class: it puts four accounts in the chart
// and opens the window before each test. A refusal carries its message in the Outcome, while a
// failure is looked for in `messages`.
class AccountRegistrationTest : public MasterdataTest {
 protected:
  // The braces fill the entry by position: description, whether it is a mastro, whether its side
  // is revenues, and the mastro's description, left empty because a mastro belongs to no other.
  static Outcome registerMastro(const QString& name, bool revenues = false) {
    return registerAccount({name, true, revenues, {}});
  }
  // The side passed here is a plain false and does not decide anything: a conto takes the side of
  // its mastro, so "Fitti attivi" is stored with "r" under a revenues mastro.
  static Outcome registerConto(const QString& name, const QString& mastro) {
    return registerAccount({name, false, false, mastro});
  }
};

TEST_F(AccountRegistrationTest, AGroupAndAnAccountUnderItTakeTheNextNumbersOfConto) {
  // The literal numbers below depend on this start. The counter holds the last number given, so 50
  // leads to 00051 and 00052 and ends at 52.
  ASSERT_EQ(counter("conto"), 50);
  const Outcome mastro = registerMastro("  Ricavi diversi ", true);
  ASSERT_TRUE(mastro.done());
  EXPECT_EQ(mastro.key, "00051");
  // The mastro was entered with blanks around its name and is found here without them, because the
  // trimmed form is what was stored.
  const Outcome conto = registerConto("Fitti attivi", "Ricavi diversi");
  ASSERT_TRUE(conto.done());
  EXPECT_EQ(conto.key, "00052");
  EXPECT_EQ(counter("conto"), 52);

  const auto m = account("00051");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->AccountName, "Ricavi diversi");  // stored without the blanks around it
  EXPECT_EQ(m->AccountType, "m");
  EXPECT_EQ(m->AccountSide, "r");
  EXPECT_EQ(m->MastroNumber, "00051");
  // The full code is the mastro's number followed by five more digits: zeros for the mastro
  // itself, 00051 and 00000, and the conto's own number for a conto, 00051 and 00052.
  EXPECT_EQ(m->FullAccountCode, "0005100000");

  const auto c = account("00052");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->AccountType, "cc");
  EXPECT_EQ(c->AccountSide, "r");  // the mastro's side
  EXPECT_EQ(c->MastroNumber, "00051");
  EXPECT_EQ(c->FullAccountCode, "0005100052");

  // Nothing else of the record is set: the whole stored line is the name, the four chart fields
  // and empty texts and zeros.
  const auto lines = dump("pc");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "00052|Fitti attivi|||||||||00051|cc|r|0005100052|||||||0|0|0|0|0|0||||||0||||||||||");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AccountRegistrationTest, ACostGroupIsTheDefaultSideAndTheNumbersGoOnFromTheCounter) {
  // The counter is shared with the bank accounts: whatever they took is never given again.
  ASSERT_TRUE(registerMastro("Spese").done());
  // The mastro above has already moved the counter to 51, so its record is replaced. The next
  // number is then 70 + 1 = 71, although the highest account in the chart is 00051: the counter
  // decides, not the records.
  CounterRecord c;
  c.CounterValue = 70;
  ASSERT_EQ(counterTable().put("conto", c, isam::InsertOrReplace), 0);
  const Outcome next = registerConto("Telefono", "Spese");
  EXPECT_EQ(next.key, "00071");
  EXPECT_EQ(account("00051")->AccountSide, "c");
  EXPECT_EQ(account("00071")->AccountSide, "c");
}

TEST_F(AccountRegistrationTest, RefusalsWriteNothingAndTakeNoNumber) {
  putAccount("00060", "Bianchi Srl", "c", "00001", "");
  ASSERT_TRUE(registerMastro("Spese").done());
  const auto before = dump("pc");
  // Each entry breaks one rule. "Telefono" is a free name, so only the missing mastro can refuse
  // it.
  struct Case {
    AccountRegistration entry;
    const char* message;
  } cases[] = {
      {{"", true, false, {}}, "Non è stata inserita nessuna descrizione"},
      {{"    ", false, false, "Spese"}, "Non è stata inserita nessuna descrizione"},
      {{"Spese", true, false, {}}, "Descrizione già registrata"},
      {{" Spese  ", false, false, "Spese"}, "Descrizione già registrata"},
      {{"Bianchi Srl", true, false, {}}, "Descrizione già registrata"},  // a customer's name too
      {{"SPESE", true, false, {}}, "Descrizione già registrata"},  // in other letters
      {{"Telefono", false, false, {}}, "Non è stato associato nessun mastro"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome outcome = registerAccount(c.entry);
    EXPECT_EQ(outcome.kind, Outcome::Refused);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.style, 48);
    EXPECT_EQ(outcome.title, "Errore");
  }
  EXPECT_EQ(dump("pc"), before);
  // One number went to the mastro "Spese" registered at the start; the seven refusals took none.
  EXPECT_EQ(counter("conto"), 51);
}

// A name whose look-up cannot be read is not known to be free: the registration of an account,
// a party or payment terms fails saying which file and why, writes nothing and takes no number,
// rather than registering a second record under a name already there.
TEST_F(AccountRegistrationTest, ANameCheckThatCannotReadRegistersNothing) {
  PartyEntry party;
  party.name = "Verdi Luca";
  PaymentTermsEntry terms;
  terms.description = "Bonifico 30 gg";
  // `file` selects the file whose reads fail and `archive` is the name the message gives it, so a
  // fault on "pc" is reported as "piano conti". A customer's registration fails on "pc" too,
  // because its name is checked in the chart like an account's.
  const struct {
    const char* what;
    std::string_view file;
    const char* archive;
    std::function<Outcome()> registration;
    bool finds = true;  // a name of the chart is checked against the whole chart, read as a range
  } cases[] = {
      {"mastro", "pc", "piano conti", [] { return registerMastro("Spese"); }, false},
      {"customer", "pc", "piano conti", [&] { return registerParty(party, PartyKind::Customer, NextYearCopy::Leave); },
       false},
      {"payment terms", "cpag", "codici pag.", [&] { return registerPaymentTerms(terms); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> accounts = dump("pc");
    const std::vector<std::string> termsFile = dump("cpag");
    // The cases share `messages`, and each expects exactly one report of its own.
    messages.clear();
    Outcome outcome;
    {
      // The fault lasts only for this block. The dumps and the counter are read outside it, as
      // they would otherwise run into the same failing files.
      const ScopedHandler fault{records::setReadFault, records::ReadFault{isam::Busy, 0, c.finds, c.file}};
      outcome = c.registration();
    }
    EXPECT_EQ(outcome.kind, Outcome::Failed);
    EXPECT_EQ(dump("pc"), accounts);
    EXPECT_EQ(dump("cpag"), termsFile);
    EXPECT_EQ(counter("conto"), 50);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.prompts().front().contains(QStringLiteral("Archivio: ") + QString::fromUtf8(c.archive)));
    EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(isam::Busy)));
  }
}

TEST_F(AccountRegistrationTest, AContoUnderAMastroThatIsGoneTakesNoNumber) {
  // A mastro that is named but not found gives Failed, unlike an entry with no mastro at all,
  // which is Refused.
  const Outcome outcome = registerConto("Telefono", "Mastro cancellato");
  EXPECT_EQ(outcome.kind, Outcome::Failed);
  EXPECT_EQ(counter("conto"), 50);
  EXPECT_TRUE(dump("pc").empty());
  ASSERT_EQ(messages.shown().size(), 1u);  // the failed read, reported
  EXPECT_EQ(messages.shown()[0].title, "Errore durante operazione sugli archivi");
}

// ---- The window ------------------------------------------------------------------------------

class RpcWindowTest : public AccountRegistrationTest {
 protected:
  void SetUp() override {
    AccountRegistrationTest::SetUp();
    // The accounts go in before the window opens so that its list can show them. They are written
    // directly and leave the counter at 50.
    putAccount("00001", "Clienti", "m", "00001", "r");
    putAccount("00017", "Acquisti", "m", "00017", "c");
    putAccount("00018", "Merci c/acquisti", "cc", "00017", "c");
    putAccount("00003", "Ricavi delle vendite", "m", "00003", "r");
    // A child window stays open after this call returns, so the tests drive it step by step
    // through `window` instead of handing over a handler.
    window = openWindow("RPC", [] { return new RPC; }, OpenMode::Child);
    activateWindow(window);
    list = window->control<QListWidget>("List1");
  }
  // Reads the control afresh at each call, so a mastro added while the window is open is seen.
  QStringList listed() const { return listItems(list); }
  Form* window = nullptr;
  QListWidget* list = nullptr;
};

TEST_F(RpcWindowTest, OpensInContoModeWithEveryMastroListedByName) {
  EXPECT_EQ(window->windowTitle(), "Registrazione piano dei conti");
  EXPECT_TRUE(window->isChecked("Option2"));
  EXPECT_FALSE(window->control("frame2")->isVisibleTo(window));
  EXPECT_TRUE(window->control("List1")->isVisibleTo(window));
  // The order is by name, not number: "Acquisti" is 00017 and comes before "Ricavi delle vendite",
  // 00003. "Merci c/acquisti" is missing because it is a conto.
  EXPECT_EQ(listed(), (QStringList{"Acquisti", "Clienti", "Ricavi delle vendite"}));
  EXPECT_EQ(focusedControl(*window), "text1");
}

TEST_F(RpcWindowTest, AMastroRegisteredJoinsTheListAndTakesAContoAtOnce) {
  click(*window, "Option1");
  EXPECT_TRUE(window->control("frame2")->isVisibleTo(window));
  EXPECT_FALSE(window->control("List1")->isVisibleTo(window));
  EXPECT_TRUE(window->isChecked("Option5"));  // "Costi"
  click(*window, "Option6");
  typeText(*window, "text1", "Altri ricavi");
  click(*window, "command1");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(window->text("text1"), "");
  EXPECT_EQ(focusedControl(*window), "text1");
  EXPECT_TRUE(window->isChecked("Option1"));  // ready for the next mastro
  // The new mastro is added at the end. By name it would stand second, after "Acquisti", so the
  // last row is the one to select below.
  EXPECT_EQ(listed().last(), "Altri ricavi");

  typeText(*window, "text1", "anything");
  click(*window, "Option2");
  EXPECT_EQ(window->text("text1"), "");  // a change of kind empties the description
  // Neither side stays chosen in conto mode, where the side comes from the mastro.
  EXPECT_FALSE(window->isChecked("Option5"));
  EXPECT_FALSE(window->isChecked("Option6"));
  // Four mastri are listed now, so this selects row 3, "Altri ricavi".
  list->setCurrentRow(int(listed().size()) - 1);
  typeText(*window, "text1", "Interessi attivi");
  click(*window, "command1");

  const auto mastro = account("00051");
  const auto conto = account("00052");
  ASSERT_TRUE(mastro && conto);
  EXPECT_EQ(mastro->AccountSide, "r");
  EXPECT_EQ(conto->AccountName, "Interessi attivi");
  EXPECT_EQ(conto->FullAccountCode, "0005100052");
  EXPECT_EQ(conto->AccountSide, "r");
}

TEST_F(RpcWindowTest, ARefusalBeepsShowsItsMessageAndKeepsWhatWasTyped) {
  typeText(*window, "text1", "Telefono");
  click(*window, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Non è stato associato nessun mastro"});
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(window->text("text1"), "Telefono");

  messages.clear();
  window->setText("text1", "Merci c/acquisti");
  // With a mastro selected, the first refusal no longer applies and only the name already in the
  // chart is left to refuse.
  list->setCurrentRow(0);
  click(*window, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Descrizione già registrata"});
  EXPECT_EQ(messages.shown()[0].title, "Errore");
  EXPECT_EQ(counter("conto"), 50);
}

} // namespace
} // namespace zenfo::test
