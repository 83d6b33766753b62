// Registering and changing bank accounts: keys from "conto" shared with the chart, trimmed
// names in name order, the refusals, the duplicate test on leaving the description, and the
// change keeping the balance another workstation moved meanwhile.
#include "bank/bank_accounts.h"
#include "bank/bank_files.h"
#include "bank/ui/REGCC.h"
#include "bank/ui/VARCC.h"
#include "bank_fixture.h"

#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/records/data_files.h"
#include "support/data_seeding.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTextEdit>

#include <sys/wait.h>
#include <unistd.h>

#include <set>

namespace zenfo::test {
namespace {

// Covers bank accounts from two sides: registerBankAccount and changeBankAccount called directly,
// then the same work done through the REGCC and VARCC windows. A new account takes its key from
// the conto counter and starts with a zero balance. A change gets both the entry as it was loaded
// and the entry as it is now, so it can tell what was saved elsewhere in between. Direct calls to
// putAccount and UpdateAccountBalance play the other workstation while a window is open. Refusals
// come back in the Outcome, and the windows show them through messages.
class AccountRegistrationTest : public BankTest {};

BankAccountEntry named(const QString& name) {
  BankAccountEntry entry;
  entry.name = name;
  return entry;
}

TEST_F(AccountRegistrationTest, KeysFollowTheChartsNumbersAndTakenKeysArePassedOver) {
  BankAccountEntry entry = named("  Banca Popolare  ");
  entry.address = "Via Roma 1";
  entry.abi = "05034";
  entry.cab = "11701";
  entry.extraLine = "filiale";
  entry.fax = "0451234";
  entry.notes = "<p>note</p>";
  const Outcome first = registerBankAccount(entry);
  ASSERT_TRUE(first.done());
  EXPECT_EQ(first.key, "00051");  // the chart's counter stood at 50
  putAccount("00052", "Già qui");
  putAccount("00053", "Anche questo");
  const Outcome second = registerBankAccount(named("Banca Agricola"));
  // The counter went from 50 to 51 for the first account. It now meets 52 and 53, both taken, and
  // settles on 54, which is also the value it keeps.
  EXPECT_EQ(second.key, "00054");
  EXPECT_EQ(counter("conto"), 54);

  const std::optional<BankAccountRecord> stored = account("00051");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->BankAccountName, "Banca Popolare");
  EXPECT_EQ(stored->BankExtraLine, "filiale");
  EXPECT_EQ(stored->BankFax, "0451234");
  EXPECT_EQ(stored->BankNotes, "<p>note</p>");
  // The entry sets none of these, so a new account starts with them at zero or empty.
  EXPECT_EQ(stored->Balance, 0);
  EXPECT_EQ(stored->ExtraBalance, 0);
  EXPECT_EQ(stored->SpareAmount1, 0);
  EXPECT_TRUE(stored->SpareText1.isEmpty() && stored->SpareText2.isEmpty());

  const std::vector<BankAccountItem> expected{{"00053", "Anche questo"}, {"00054", "Banca Agricola"},
                                              {"00051", "Banca Popolare"}, {"00052", "Già qui"}};
  EXPECT_EQ(listBankAccounts(CashAccountListed::No), expected);
  std::vector<BankAccountItem> withCash = expected;
  // Cassa contante, already in the archive under 99999, falls between Banca Popolare and Già qui,
  // as the order is by name and not by key.
  withCash.insert(withCash.begin() + 3, {"99999", "Cassa contante"});
  EXPECT_EQ(listBankAccounts(CashAccountListed::Yes), withCash);
}

TEST_F(AccountRegistrationTest, AnEmptyDescriptionIsRefusedAndNothingIsWritten) {
  const auto accounts = dump("cc");
  for (const char* name : {"", "    "}) {
    // Registration and change give the same refusal; four blanks count as empty because the outer
    // blanks of a name are dropped.
    for (const Outcome& outcome : {registerBankAccount(named(name)), changeBankAccount("99999", named("Cassa contante"), named(name))}) {
      EXPECT_TRUE(outcome.refused());
      EXPECT_EQ(outcome.message, "Non è stata inserita la descrizione ");
      EXPECT_EQ(outcome.style, 48);
      EXPECT_EQ(outcome.title, "");
    }
  }
  EXPECT_EQ(dump("cc"), accounts);
  // The counter still stands at 50, so a refused description uses up no number.
  EXPECT_EQ(counter("conto"), 50);
}

TEST_F(AccountRegistrationTest, TwoProcessesRegisteringAtOnceGetDistinctKeys) {
  constexpr int PerProcess = 25;
  EXPECT_EQ(workingContext().closeQuietly<CounterRecord>(), 0);
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = ::fork();
    ASSERT_GE(children[i], 0);
    // A child must end in _exit, or it would go on through the rest of the test and the
    // framework's teardown as a second copy of the parent.
    if (children[i] == 0) {
      if (workingContext().openQuietly<CounterRecord>() != 0) ::_exit(2);
      for (int n = 0; n < PerProcess; ++n)
        if (!registerBankAccount(named(QStringLiteral("Banca %1-%2").arg(i).arg(n))).done()) ::_exit(3);
      ::_exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  std::set<QString> keys;
  for (const BankAccountItem& item : listBankAccounts(CashAccountListed::No)) keys.insert(item.key);
  // Fifty distinct keys whose first is 00051 and last 00100 leave no number unused and none given
  // twice. The cash account is kept out of the list, or 99999 would be the last.
  EXPECT_EQ(keys.size(), size_t(2 * PerProcess));
  EXPECT_EQ(*keys.begin(), "00051");
  EXPECT_EQ(*keys.rbegin(), "00100");
}

TEST_F(AccountRegistrationTest, AChangeKeepsTheBalanceMovedSinceTheAccountWasLoaded) {
  putAccount("00051", "Banca Uno", 1250.00, 3);
  ASSERT_TRUE(UpdateAccountBalance("00051", Currency::fromWhole(100), Currency()).done());
  const BankAccountEntry loaded = bankAccountEntryOf(*account("00051"));
  BankAccountEntry entry = loaded;
  entry.address = "Corso Italia 5";
  ASSERT_TRUE(changeBankAccount("00051", loaded, entry).done());
  const std::optional<BankAccountRecord> changed = account("00051");
  EXPECT_EQ(changed->BankAddress, "Corso Italia 5");
  // 1250 plus the deposit of 100: the change writes the address and leaves the stored amounts
  // alone.
  EXPECT_EQ(changed->Balance, 1350.00);
  EXPECT_EQ(changed->ExtraBalance, 3);

  const auto before = dump("cc");
  // A key that is not in the archive is refused with a message of its own, and the change does not
  // create the account.
  const Outcome gone = changeBankAccount("00077", loaded, entry);
  EXPECT_TRUE(gone.refused());
  EXPECT_EQ(gone.message, "L'operazione non è stata effettuata");
  EXPECT_EQ(gone.title, "Errore");
  EXPECT_EQ(dump("cc"), before);
}

// Two change windows over one account: the other saves a phone number first; this one's address
// change asks, and "SI" keeps both while "NO" writes nothing.
TEST_F(AccountRegistrationTest, AChangeOverDataSavedElsewhereAsksAndKeepsTheOtherChanges) {
  putAccount("00051", "Banca Uno", 1250.00, 3);
  // Each round loads the account afresh. The number of the answer goes into the phone and the
  // address, so the second round writes values that differ from those the first one left.
  for (const int answer : {AnswerNo, AnswerYes}) {
    SCOPED_TRACE(answer);
    const BankAccountEntry loaded = bankAccountEntryOf(*account("00051"));
    BankAccountEntry other = loaded;
    other.phone = "06 12345" + QString::number(answer);
    // This save asks nothing, as the archive still matches what was loaded. It is the one that
    // makes loaded out of date for the change below.
    ASSERT_TRUE(changeBankAccount("00051", loaded, other).done());
    BankAccountEntry here = loaded;
    here.address = "Corso Italia " + QString::number(answer);
    messages.clear();
    messages.answerNext(answer);
    EXPECT_EQ(changeBankAccount("00051", loaded, here).done(), answer == AnswerYes);
    EXPECT_EQ(messages.prompts(), QStringList{"La scheda del conto corrente Banca Uno è stata variata su un'altra "
                                              "postazione dopo che questa finestra l'ha letta.\nRegistrare "
                                              "comunque le variazioni fatte qui? Le altre variazioni restano."});
    const std::optional<BankAccountRecord> stored = account("00051");
    // The other window's phone is there after either answer; the address is this window's after a
    // yes and the loaded one after a no.
    EXPECT_EQ(stored->BankPhone, other.phone);
    EXPECT_EQ(stored->BankAddress, answer == AnswerYes ? here.address : loaded.address);
    EXPECT_EQ(stored->Balance, 1250.00);
  }
}

TEST_F(AccountRegistrationTest, ANameIsRenamedOnlyWhenItDiffersBeyondCapitalsAndBlanks) {
  // Capitals and outer blanks are ignored, but the comparison is on the whole name: Banca is a
  // rename of Banca Uno, though it begins the same.
  const struct {
    const char* typed;
    const char* listed;
    bool renamed;
  } cases[] = {
      {"BANCA UNO", "Banca Uno", false},
      {"  banca uno ", "Banca Uno", false},
      {"Banca Due", "Banca Uno", true},
      {"Banca", "", true},
  };
  for (const auto& c : cases) EXPECT_EQ(isBankAccountRenamed(c.typed, c.listed), c.renamed) << c.typed;
}

// ---- The windows -------------------------------------------------------------------------------

class AccountWindowsTest : public BankTest {
 protected:
  Form* open(const char* name) {
    // Comparing with a QStringLiteral compares the text; two plain char pointers would compare
    // addresses. A name other than REGCC opens VARCC.
    Form* w = name == QStringLiteral("REGCC") ? openWindow("REGCC", [] { return new REGCC; }, OpenMode::Child)
                                              : openWindow("VARCC", [] { return new VARCC; }, OpenMode::Child);
    activateWindow(w);
    return w;
  }
};

TEST_F(AccountWindowsTest, REGCCRegistersWhatIsTypedAndStartsAgainFromTheDescription) {
  Form* w = open("REGCC");
  EXPECT_EQ(w->windowTitle(), "Registrazione conto corrente");
  // The same table is used twice: to fill the fields, and after saving to check that each one is
  // empty again. In text5 the letters drop out of 0a5b0 and leave 050; 1x2 in text6 leaves 12.
  const std::pair<const char*, const char*> typed[] = {
      {"text1", " Banca Nuova "}, {"text2", "Via Po 3"}, {"text3", "Torino"}, {"text4", "CC 1234"},
      {"text5", "0a5b0"}, {"text6", "1x2"}, {"text7", "011 555"}, {"text8", "011 556"}, {"text9", "int. 4"}};
  for (const auto& [field, text] : typed) typeText(*w, field, text);
  EXPECT_EQ(messages.beeps(), 3);  // the letters of "Abi" and "Cab"
  w->control<QTabWidget>("SSTab1")->setCurrentIndex(1);
  w->control<QTextEdit>("RichTextBox1")->setPlainText("Referente: sig. Bruni");
  click(*w, "command1");

  const std::optional<BankAccountRecord> stored = account("00051");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->BankAccountName, "Banca Nuova");
  EXPECT_EQ(stored->AbiCode, "050");
  EXPECT_EQ(stored->CabCode, "12");
  EXPECT_EQ(stored->BankPhone, "011 555");
  EXPECT_EQ(stored->BankFax, "011 556");
  EXPECT_EQ(stored->BankExtraLine, "int. 4");
  EXPECT_TRUE(stored->BankNotes.contains("Referente: sig. Bruni"));
  for (const auto& [field, text] : typed) EXPECT_EQ(w->text(field), "") << field;
  EXPECT_TRUE(w->control<QTextEdit>("RichTextBox1")->toPlainText().isEmpty());
  EXPECT_EQ(w->control<QTabWidget>("SSTab1")->currentIndex(), 0);
  EXPECT_EQ(focusedControl(*w), "text1");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AccountWindowsTest, ATakenNameIsRefusedOnLeavingTheDescription) {
  putAccount("00051", "Banca Uno");
  Form* w = open("REGCC");
  typeText(*w, "text1", "  Banca Uno ");
  // Leaving the field is what starts the search for a taken name; the outer blanks do not hide the
  // match with Banca Uno.
  leaveField(*w, "text1");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Conto corrente già registrato", 48, ""}}));
  EXPECT_EQ(focusedControl(*w), "text1");

  // A name left unrefused is not looked up again by "&Registra", even when another workstation
  // registered it meanwhile.
  messages.clear();
  w->setText("text1", "Banca Due");
  leaveField(*w, "text1");
  putAccount("00060", "Banca Due");
  click(*w, "command1");
  EXPECT_TRUE(messages.shown().empty());
  // The counter passes over 51, which is taken, so the new account lands on 00052.
  ASSERT_TRUE(account("00052"));
  EXPECT_EQ(account("00052")->BankAccountName, "Banca Due");

  // The first registration emptied the form, so the second click meets an empty description.
  click(*w, "command1");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Non è stata inserita la descrizione ", 48, ""}}));
  EXPECT_FALSE(account("00053"));
}

TEST_F(AccountWindowsTest, VARCCListsNoCashAndChangesTheItemChosenEvenUnderASharedName) {
  putAccount("00051", "Banca Uno", 1250);
  putAccount("00052", "Banca Doppia", 10);
  putAccount("00053", "Banca Doppia", 20);
  Form* w = open("VARCC");
  auto* list = w->control<QComboBox>("combo1");
  EXPECT_EQ(comboTexts(list), (QStringList{"Banca Doppia", "Banca Doppia", "Banca Uno"}));
  // Accounts with equal names follow one another by key here, so index 1 below is 00053.
  EXPECT_EQ(comboKeys(list), (QStringList{"00052", "00053", "00051"}));
  EXPECT_EQ(list->currentIndex(), -1);

  click(*w, "command1");  // no account chosen: nothing happens
  EXPECT_TRUE(messages.shown().empty());

  choose(list, 1);
  EXPECT_EQ(w->text("text1"), "Banca Doppia");
  typeText(*w, "text2", "Via Seconda");
  // Another workstation posts a movement on the account meanwhile.
  ASSERT_TRUE(UpdateAccountBalance("00053", Currency::fromWhole(5), Currency()).done());
  click(*w, "command1");
  EXPECT_EQ(account("00053")->BankAddress, "Via Seconda");
  // 20 before the choice plus the 5 posted since: saving the window did not put back the balance
  // from when the account was chosen.
  EXPECT_EQ(account("00053")->Balance, 25);
  // The other account of the same name is untouched, so the change goes by the key of the chosen
  // item and not by its text.
  EXPECT_EQ(account("00052")->BankAddress, "");
  EXPECT_EQ(w->text("text1"), "");
  EXPECT_EQ(focusedControl(*w), "text1");
  EXPECT_EQ(list->currentIndex(), -1);

  // Its own name in other capitals passes; a rename lands in name order.
  choose(list, 2);
  focusControl(*w, "text1");
  w->setText("text1", "BANCA UNO");
  leaveField(*w, "text1");
  EXPECT_TRUE(messages.shown().empty());
  // This name belongs to two other accounts, so leaving the field is refused this time.
  w->setText("text1", "Banca Doppia");
  focusControl(*w, "text1");
  leaveField(*w, "text1");
  EXPECT_EQ(messages.prompts(), QStringList{"Conto corrente già registrato"});
  messages.clear();
  w->setText("text1", "Aaa Banca");
  click(*w, "command1");
  EXPECT_EQ(comboTexts(list).first(), "Aaa Banca");
  EXPECT_EQ(account("00051")->Balance, 1250);
}

TEST_F(AccountWindowsTest, VARCCOnAnAccountDeletedMeanwhileWritesNothingAndListsAgain) {
  putAccount("00051", "Banca Uno");
  putAccount("00052", "Banca Due");
  Form* w = open("VARCC");
  auto* list = w->control<QComboBox>("combo1");
  // Index 1 is Banca Uno, 00051, since Banca Due comes first by name.
  choose(list, 1);
  typeText(*w, "text2", "Via Nuova");
  deleteRecord("cc", "00051");
  // Taken after the deletion, so an equal dump means the change has not brought the account back.
  const auto before = dump("cc");
  click(*w, "command1");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"L'operazione non è stata effettuata", 48, "Errore"}}));
  EXPECT_EQ(dump("cc"), before);
  EXPECT_EQ(comboTexts(list), QStringList{"Banca Due"});
  EXPECT_EQ(w->text("text2"), "Via Nuova");
}

} // namespace
} // namespace zenfo::test
