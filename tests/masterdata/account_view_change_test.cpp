// Showing a mastro or conto (vispc) and giving it a new description (VARPC): the exact name
// lookup, the kinds accepted, the refusals, the F5 lookup list, and what a change leaves alone.
#include "masterdata/ui/VARPC.h"
#include "masterdata/account_change.h"
#include "masterdata/account_view.h"
#include "masterdata/accounts_file.h"
#include "masterdata/ui/vispc.h"
#include "common/ui/forms/hint_line.h"
#include "masterdata_fixture.h"
#include "test_lookup_list.h"
#include "support/relaxed_checks.h"

namespace zenfo::test {
namespace {

class AccountViewTest : public MasterdataTest {
 protected:
  void SetUp() override {
    MasterdataTest::SetUp();
    putSmallChart();
  }
  Form* open(const QString& name) {
    Form* w = name == "vispc" ? openWindow(name, [] { return new vispc; }, OpenMode::Child)
                              : openWindow(name, [] { return new VARPC; }, OpenMode::Child);
    activateWindow(w);
    return w;
  }
};

TEST_F(AccountViewTest, AContoShowsItsSideAndMastroAndAMastroItsSideOnly) {
  Form* w = open("vispc");
  typeText(*w, "text7", "Merci c/acquisti");
  leaveField(*w, "text7");
  EXPECT_EQ(w->text("Label1"), "Costi");
  EXPECT_EQ(w->text("Label3"), "Mastro: Acquisti");

  w->setText("text7", "Ricavi diversi");
  click(*w, "command1");
  EXPECT_EQ(w->text("Label1"), "Ricavi");
  EXPECT_EQ(w->text("Label3"), "Mastro: Acquisti");  // a mastro sets no mastro line
  EXPECT_EQ(messages.beeps(), 0);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AccountViewTest, ANameNotInTheChartOrOfACustomerBeepsAndKeepsTheFocus) {
  Form* w = open("vispc");
  for (const char* name : {"Nessuno", "Bianchi Srl", "acquisti"}) {
    SCOPED_TRACE(name);
    messages.clear();
    w->setText("text7", name);
    focusControl(*w, "text7");
    leaveField(*w, "text7");
    EXPECT_EQ(focusedControl(*w), "text7");
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(w->text("Label1"), "");
  }
  // "OK" on an empty field does nothing.
  messages.clear();
  w->setText("text7", "");
  click(*w, "command1");
  EXPECT_EQ(messages.beeps(), 0);
}

TEST_F(AccountViewTest, F5HandsTheTypedTextToTheMastriAndContiList) {
  Form* w = open("vispc");
  focusControl(*w, "text7");
  EXPECT_EQ(hintLineText(), "F5 ricerca facilitata");
  // No list registered (a fault of the program's wiring, which a release build logs): the typed
  // name stays.
  typeText(*w, "text7", "Acq");
  {
    RelaxedChecks relaxed;
    pressF5(*w, "text7");
    EXPECT_EQ(relaxed.logged(), QStringList{"the window ricerca9 is not registered"});
  }
  EXPECT_EQ(w->text("text7"), "Acq");

  TestLookupList::install("ricerca9", "Acquisti");
  pressF5(*w, "text7");
  TestLookupList::uninstall("ricerca9");
  EXPECT_EQ(TestLookupList::received, "Acq");
  EXPECT_EQ(w->text("text7"), "Acquisti");
  leaveField(*w, "text7");
  EXPECT_EQ(w->text("Label1"), "Costi");
  EXPECT_EQ(hintLineText(), "");
}

// ---- Change ----------------------------------------------------------------------------------

TEST_F(AccountViewTest, AChangeRewritesTheDescriptionOnly) {
  const auto before = account("00018");
  const Outcome outcome = changeAccountName("00018", "Merci c/acquisti", " Merci  ");
  ASSERT_TRUE(outcome.done());
  auto after = account("00018");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->AccountName, "Merci");  // stored without the blanks around it
  after->AccountName = before->AccountName;
  EXPECT_EQ(*after, *before);  // mastro, side, full code and the rest as they were
  EXPECT_FALSE(findAccountByName("Merci c/acquisti"));
}

// Two change windows chose the same account; the other renames it first. This one's rename asks:
// "NO" keeps the other's name, "SI" puts this one's.
TEST_F(AccountViewTest, ARenameOverARenameMadeElsewhereAsks) {
  for (const int answer : {AnswerNo, AnswerYes}) {
    SCOPED_TRACE(answer);
    const QString chosen = account("00018")->AccountName;
    const QString other = QStringLiteral("Merci altra %1").arg(answer);
    ASSERT_TRUE(changeAccountName("00018", chosen, other).done());
    messages.clear();
    messages.answerNext(answer);
    const QString here = QStringLiteral("Merci qui %1").arg(answer);
    EXPECT_EQ(changeAccountName("00018", chosen, here).done(), answer == AnswerYes);
    EXPECT_EQ(messages.prompts(), QStringList{"La scheda del conto " + chosen +
                                              " è stata variata su un'altra postazione dopo che questa finestra l'ha "
                                              "letta.\nRegistrare comunque le variazioni fatte qui? Le altre variazioni "
                                              "restano."});
    EXPECT_EQ(account("00018")->AccountName, answer == AnswerYes ? here : other);
  }
}

TEST_F(AccountViewTest, ChangeRefusalsWriteNothing) {
  const auto before = dump("pc");
  struct Case {
    const char* key;
    const char* description;
    const char* message;  // empty: a beep alone
    const char* focus;
  } cases[] = {
      {"00018", "", "Non è stata inserita la descrizione", "text1"},
      {"00018", "   ", "Non è stata inserita la descrizione", "text1"},
      {"00018", "Merci c/acquisti", "Descrizione già registrata", "text1"},  // its own name
      {"00018", "Verdi Spa", "Descrizione già registrata", "text1"},
      {"00018", " verdi SPA", "Descrizione già registrata", "text1"},  // another's name in other letters
      {"", "Nuovo nome", "", "text7"},       // no account chosen yet
      {"00060", "Nuovo nome", "", "text7"},  // a customer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    const Outcome outcome = changeAccountName(c.key, "Merci c/acquisti", c.description);
    EXPECT_EQ(outcome.kind, Outcome::Refused);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.focus, c.focus);
  }
  EXPECT_EQ(dump("pc"), before);
}

TEST_F(AccountViewTest, TheChangeWindowRenamesTheAccountChosenAndClearsForTheNext) {
  Form* w = open("VARPC");
  typeText(*w, "text7", "Fitti attivi");
  leaveField(*w, "text7");
  EXPECT_EQ(focusedControl(*w), "text1");
  typeText(*w, "text1", "Affitti attivi");
  click(*w, "command1");
  EXPECT_EQ(account("00052")->AccountName, "Affitti attivi");
  EXPECT_EQ(w->text("text7"), "");
  EXPECT_EQ(w->text("text1"), "");
  EXPECT_EQ(focusedControl(*w), "text7");

  // A customer's name is refused with a beep, and the key of the last account is not replaced
  // by the customer's.
  typeText(*w, "text7", "Bianchi Srl");
  leaveField(*w, "text7");
  EXPECT_EQ(focusedControl(*w), "text7");
  EXPECT_EQ(messages.beeps(), 1);
  // Entering the name field again empties the description.
  w->setText("text7", "Acquisti");
  leaveField(*w, "text7");
  typeText(*w, "text1", "xyz");
  focusControl(*w, "text7");
  EXPECT_EQ(w->text("text1"), "");
}

TEST_F(AccountViewTest, TheChangeWindowShowsTheRefusalAndKeepsWhatWasTyped) {
  Form* w = open("VARPC");
  typeText(*w, "text7", "Fitti attivi");
  leaveField(*w, "text7");
  typeText(*w, "text1", "Acquisti");
  click(*w, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Descrizione già registrata"});
  EXPECT_EQ(messages.shown()[0].title, "Errore");
  EXPECT_EQ(focusedControl(*w), "text1");
  EXPECT_EQ(w->text("text1"), "Acquisti");
  EXPECT_EQ(account("00052")->AccountName, "Fitti attivi");
}

} // namespace
} // namespace zenfo::test
