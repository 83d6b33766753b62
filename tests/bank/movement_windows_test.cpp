// The movement windows: REGMOVCC's and REGMVCC2's checks in their order and what they leave for
// the next entry, a failed write keeping what was typed, and ANNMOVCA's list and cancellation.
#include "bank/movement_list.h"
#include "bank/ui/ANNMOVCA.h"
#include "bank/ui/REGMOVCC.h"
#include "bank/ui/REGMVCC2.h"
#include "bank_fixture.h"

#include "common/globals.h"
#include "common/message.h"
#include "support/full_disk_window.h"

#include <QComboBox>
#include <QListWidget>

namespace zenfo::test {
namespace {

// The result of the parse is dereferenced unchecked, so a caller may pass only text that Currency
// can read, with a point before the cents as in "-80.50".
Currency movementWindowsEuros(const char* text) { return *Currency::fromText(QString::fromLatin1(text)); }

// The account combos list by name, so the accounts set up here sit at fixed positions that the
// tests choose by: 0 and 1 are the two "Banca Doppia" (00052 and 00053), 2 is "Banca Uno" (00051)
// and 3 is the cash account (99999). Adding an account here shifts those positions.
class MovementWindowsTest : public BankTest {
 protected:
  void SetUp() override {
    BankTest::SetUp();
    putAccount("00051", "Banca Uno", 200);
    putAccount("00052", "Banca Doppia");
    putAccount("00053", "Banca Doppia");
  }
  // The fault setting outlives the fixture object, so it is lifted here too, in case a test ends
  // between setting and clearing it.
  void TearDown() override { isam::setDiskFullFault(false); }

  Form* openMovements() {
    Form* w = openWindow("REGMOVCC", [] { return new REGMOVCC; }, OpenMode::Child);
    activateWindow(w);
    return w;
  }
  Form* openTransfers() {
    Form* w = openWindow("REGMVCC2", [] { return new REGMVCC2; }, OpenMode::Child);
    activateWindow(w);
    return w;
  }
  // Setting the text alone is not enough: leaving the field is what makes the window complete the
  // date, for example an empty one into today's. The focus has to be there first for the leaving
  // to happen.
  static void typeDate(Form& w, const QString& date) {
    focusControl(w, "text1");
    w.setText("text1", date);
    leaveField(w, "text1");
  }
};

TEST_F(MovementWindowsTest, REGMOVCCChecksInOrderAndWritesNothingOnARefusal) {
  Form* w = openMovements();
  EXPECT_EQ(w->windowTitle(), "Registrazione movimenti c/c e cassa contante");
  EXPECT_EQ(comboTexts(w->control<QComboBox>("combo1")),
            (QStringList{"Banca Doppia", "Banca Doppia", "Banca Uno", "Cassa contante"}));
  EXPECT_EQ(w->text("text2"), "Versamento");
  EXPECT_FALSE(w->control("text4")->isEnabled());
  // Each row is wrong in one respect and otherwise complete, so the message can come from that one
  // check only. A name that is not in the list counts as no account, and 01/01/1899 is refused
  // although the day exists in the calendar.
  const struct {
    const char* account;
    const char* description;
    const char* debit;
    const char* credit;
    const char* date;
    const char* message;
  } cases[] = {
      {"", "Versamento", "10", "", "01/03/2016", "Non è stato inserito nessun conto corrente"},
      {"Banca Nessuna", "Versamento", "10", "", "01/03/2016", "Non è stato inserito nessun conto corrente"},
      {"Banca Uno", "", "10", "", "01/03/2016", "Non è stata inserita nessuna descrizione"},
      {"Banca Uno", "Versamento", "", "", "01/03/2016", "Non è stato inserito nessun importo"},
      {"Banca Uno", "Versamento", "10", "10", "01/03/2016", "E' stato inserito sia un importo in dare che in avere"},
      {"Banca Uno", "Versamento", "10", "", "31/04/2016", "La data inserita non è valida"},
      {"Banca Uno", "Versamento", "10", "", "01/01/1899", "La data inserita non è valida"},
  };
  const auto before = dump("cx");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The text is edited rather than an entry chosen, because the rows need an empty name and one
    // the list does not hold.
    w->control<QComboBox>("combo1")->setEditText(c.account);
    // Set without leaving the field, so the bad date is still there when the command runs and it
    // is the command that refuses it.
    w->setText("text1", c.date);
    w->setText("text2", c.description);
    w->setText("text3", c.debit);
    w->setText("text4", c.credit);
    messages.clear();
    click(*w, "command1");
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{c.message, 48, "Errore"}}));
    EXPECT_EQ(w->text("text2"), c.description);  // kept as typed
  }
  EXPECT_EQ(focusedControl(*w), "text1");  // after the date's refusal
  EXPECT_EQ(dump("cx"), before);
}

// An amount typed as the field cannot read it is refused where it stands, never taken for the
// missing amount the window would say ("Non è stato inserito nessun importo") nor stored.
TEST_F(MovementWindowsTest, REGMOVCCRefusesAFigureItCannotReadWhereItStands) {
  Form* w = openMovements();
  choose(w->control<QComboBox>("combo1"), 2);
  typeDate(*w, "01/03/2016");
  const auto before = dump("cx");
  typeText(*w, "text3", "1.234.56");
  // Clearing after the typing also resets the beeps, so those counted below come from the refused
  // command and not from the keys.
  messages.clear();
  click(*w, "command1");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_GT(messages.beeps(), 0);
  EXPECT_EQ(focusedControl(*w), "text3");
  EXPECT_EQ(w->text("text3"), "1.234.56");
  EXPECT_EQ(dump("cx"), before);
}

TEST_F(MovementWindowsTest, REGMOVCCPostsOnTheChosenAccountAndKeepsAllButTheAmounts) {
  Form* w = openMovements();
  auto* accounts = w->control<QComboBox>("combo1");
  // Chosen by position, since both entries show the same text. Posting to 00053 and not 00052
  // proves that the window follows the chosen row and does not look the account up by its name.
  choose(accounts, 1);  // the second "Banca Doppia"
  typeDate(*w, "");       // untouched: today
  EXPECT_EQ(w->text("text1"), "15/05/2016");
  typeText(*w, "text3", "-1500");  // no minus sign
  EXPECT_EQ(w->text("text3"), "1500");
  click(*w, "command1");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(balance("00053"), movementWindowsEuros("1500"));
  // The fourth field is the account followed by the date, 00053 and 20160515, and the description
  // is the one the window proposed on opening.
  EXPECT_EQ(dump("cx"), (std::vector<std::string>{"00000001|00053|20160515|0005320160515|Versamento|1500|0||0|0||"}));
  EXPECT_EQ(focusedControl(*w), "combo1");
  EXPECT_EQ(Currency::fromDouble(w->text("text3").toDouble()), Currency());

  // The next one needs only its amount; a withdrawal from the cash account too.
  w->setText("text3", "20");
  click(*w, "command1");
  // 1500 + 20: the account, date and description were not entered again, so the sum is right only
  // if the window kept the second "Banca Doppia".
  EXPECT_EQ(balance("00053"), movementWindowsEuros("1520"));
  accounts->setEditText("Cassa contante");
  // The second option changes the proposed description and makes text4, disabled when the window
  // opens, the amount to fill in.
  click(*w, "Option2");
  EXPECT_EQ(w->text("text2"), "Prelevamento");
  w->setText("text4", "80,5");
  click(*w, "command1");
  EXPECT_EQ(balance("99999"), movementWindowsEuros("-80.50"));
  // One number is taken for each posting, whichever account it is on: two on 00053 and one on the
  // cash account.
  EXPECT_EQ(counter("mcc"), 3);
}

TEST_F(MovementWindowsTest, AFailedPostingIsReportedAndKeepsWhatWasTyped) {
  Form* w = openMovements();
  choose(w->control<QComboBox>("combo1"), 2);
  typeDate(*w, "10/03/2016");
  w->setText("text3", "7");
  const auto before = std::pair{dump("cx"), dump("cc")};
  // One write is let through before the disk is full, so the posting fails halfway. Equal dumps
  // afterwards show that the write already made was taken back.
  isam::setDiskFullAfterWrites(1);
  click(*w, "command1");
  isam::setDiskFullFault(false);
  EXPECT_FALSE(messages.shown().empty());
  EXPECT_EQ(std::pair(dump("cx"), dump("cc")), before);
  EXPECT_EQ(w->text("text3"), "7");
  EXPECT_EQ(w->text("text1"), "10/03/2016");
}

TEST_F(MovementWindowsTest, AWriteFailingAnywhereKeepsTheTransferAndTheCancellationAsTheyWere) {
  // Both files are compared together, because a transfer or a cancellation that changed the
  // movements but not the balances would leave them disagreeing.
  const auto books = [] { return std::pair{dump("cx"), dump("cc")}; };
  Form* w = openTransfers();
  typeDate(*w, "10/03/2016");
  choose(w->control<QComboBox>("combo1"), 3);
  choose(w->control<QComboBox>("combo2"), 2);
  w->setText("text2", "Prelievo per cassa");
  w->setText("text3", "500");
  // The helper ends with the command succeeding, so from here the transfer is registered: two
  // movements, and 200 - 500 = -300 on Banca Uno.
  expectFullDiskKeepsTheWindow(*w, "command1", messages, books);
  EXPECT_EQ(dump("cx").size(), 2u);
  EXPECT_EQ(balance("99999"), movementWindowsEuros("500"));
  EXPECT_EQ(balance("00051"), movementWindowsEuros("-300"));
  w->unload();

  // The handler has to be queued before the window opens, since opening it modally returns only
  // once the handler has closed it.
  modals.expect("ANNMOVCA", [&](Form& cancel) {
    focusControl(cancel, "text1");
    cancel.setText("text1", "01/03/2016");
    leaveField(cancel, "text1");
    cancel.control<QListWidget>("List1")->setCurrentRow(1);
    // Each attempt to cancel asks for confirmation again, so the last argument queues a new "yes"
    // for every try.
    expectFullDiskKeepsTheWindow(cancel, "command1", messages, books, [&] { messages.answerNext(AnswerYes); });
    cancel.unload();
  });
  openWindow("ANNMOVCA", [] { return new ANNMOVCA; }, OpenMode::Modal);
  EXPECT_TRUE(modals.allUsed());
  EXPECT_LT(dump("cx").size(), 2u);
  // Back to the opening 200: cancelling the line chosen also undoes the Banca Uno side of the
  // transfer.
  EXPECT_EQ(balance("00051"), movementWindowsEuros("200"));
}

TEST_F(MovementWindowsTest, REGMVCC2RefusesAndThenMovesBothSides) {
  Form* w = openTransfers();
  EXPECT_EQ(w->windowTitle(), "Registrazione giroconto  c/c e cassa contante");
  EXPECT_EQ(w->text("text1"), "__/__/2016");
  auto* receiving = w->control<QComboBox>("combo1");
  auto* giving = w->control<QComboBox>("combo2");
  // The numbers are positions in the two combos, debit for the receiving account and credit for
  // the giving one, and -1 leaves the giving one without a choice. The pair 0 and 1 shows that
  // equal names are refused even when the accounts behind them differ.
  const struct {
    int debit, credit;
    const char* description;
    const char* amount;
    const char* message;
  } cases[] = {
      {2, -1, "Giroconto", "5", "Non è stato inserito nessun conto corrente"},
      {2, 2, "Giroconto", "5", "Sono stati selezionati due conti uguali"},
      {0, 1, "Giroconto", "5", "Sono stati selezionati due conti uguali"},  // one name, two accounts
      {3, 2, "", "5", "Non è stata inserita nessuna descrizione"},
      {3, 2, "Giroconto", "", "Non è stato inserito nessun importo"},
  };
  // Typed once for all the rows: the transfer after the loop is dated 20160310 only because no
  // refusal touches the date.
  typeDate(*w, "10/03/2016");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    choose(receiving, c.debit);
    choose(giving, c.credit);
    w->setText("text2", c.description);
    w->setText("text3", c.amount);
    messages.clear();
    click(*w, "command1");
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{c.message, 48, "Errore"}}));
  }
  EXPECT_TRUE(dump("cx").empty());

  choose(receiving, 3);
  choose(giving, 2);
  w->setText("text2", "Prelievo per cassa");
  w->setText("text3", "500");
  messages.clear();
  click(*w, "command1");
  EXPECT_TRUE(messages.shown().empty());
  // One transfer makes two movements with numbers of their own, first the receiving side with 500
  // in debit, then the giving side with 500 in credit.
  EXPECT_EQ(dump("cx"), (std::vector<std::string>{
                            "00000001|99999|20160310|9999920160310|Prelievo per cassa|500|0||0|0||",
                            "00000002|00051|20160310|0005120160310|Prelievo per cassa|0|500||0|0||"}));
  EXPECT_EQ(balance("99999"), movementWindowsEuros("500"));
  EXPECT_EQ(balance("00051"), movementWindowsEuros("-300"));
  EXPECT_EQ(w->text("text1"), "10/03/2016");
  EXPECT_EQ(receiving->currentText(), "Cassa contante");
  EXPECT_EQ(giving->currentText(), "Banca Uno");
  // Unlike REGMOVCC, which keeps the description for the next entry, this window empties it and
  // keeps the date and both accounts.
  EXPECT_EQ(w->text("text2"), "");
  EXPECT_EQ(focusedControl(*w), "text1");
}

// Of the four movements, 00000002 is dated before 1 March and must stay out of the list. The
// others come by date, giving rows 0, 1 and 2 the keys 00000001, 00000003 and 00000004.
TEST_F(MovementWindowsTest, ANNMOVCAListsFromTheDateAndCancelsTheLineChosen) {
  putMovement("00000001", "00051", "20160301", 100, 0);
  putMovement("00000002", "99999", "20160215", 0, 5);
  putMovement("00000003", "00052", "20160301", 0, 12345678.5);
  putMovement("00000004", "00051", "20160401", 0, 40);
  putAccount("00051", "Banca Uno", 60);  // the two movements' sum

  EXPECT_EQ(movementListHeading().size(), 170);
  modals.expect("ANNMOVCA", [&](Form& w) {
    // Escape may destroy the window, and a QPointer turns null when its object is deleted, so the
    // check at the end does not touch a dead form.
    const QPointer<Form> guard(&w);
    focusControl(w, "text1");
    EXPECT_EQ(w.text("text1"), "__/__/2016");
    w.setText("text1", "01/03/2016");
    leaveField(w, "text1");
    auto* list = w.control<QListWidget>("List1");
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    const QString start = QStringLiteral("01/03/2016 ") + QStringLiteral("Movimento").leftJustified(41);
    const QString blanks(12, u' ');
    // An amount normally fills 12 characters, but 12.345.678,50 needs 13 and a blank before it.
    // That line is therefore two characters longer and its key stands further right than in the
    // others.
    EXPECT_EQ(lines, (QStringList{start + "      100,00" + blanks + QString(8, u' ') + "00000001",
                                  start + blanks + " 12.345.678,50" + QString(8, u' ') + "00000003",
                                  "01/04/2016 " + QStringLiteral("Movimento").leftJustified(41) + blanks +
                                      "       40,00" + QString(8, u' ') + "00000004"}));
    click(w, "command1");  // nothing chosen: asked, nothing deleted
    list->setCurrentRow(2);
    messages.answerNext(AnswerNo);
    click(w, "command1");
    EXPECT_EQ(list->count(), 3);
    list->setCurrentRow(2);
    messages.answerNext(AnswerYes);
    click(w, "command1");
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(movementKeyOfLine(list->item(1)->text()), "00000003");
    pressKey(w, "List1", Qt::Key_Escape);
    EXPECT_TRUE(isClosed(guard));
  });
  openWindow("ANNMOVCA", [] { return new ANNMOVCA; }, OpenMode::Modal);
  EXPECT_TRUE(modals.allUsed());
  const ShownMessage question{"Cancellare il movimento selezionato?", 292, "Attenzione"};
  // One question for each click of the command: with nothing chosen, then answered no, then
  // answered yes.
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{question, question, question}));
  // Cancelling the credit of 40 gives it back to the account: 60 + 40 = 100.
  EXPECT_EQ(balance("00051"), movementWindowsEuros("100"));
  EXPECT_EQ(dump("cx").size(), 3u);
}

} // namespace
} // namespace zenfo::test
