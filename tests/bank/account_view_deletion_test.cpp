// Viewing, deleting and summing up bank accounts: VISCC and ANNCC act on the item chosen, the
// deletion refuses an account with movements and waits for an account's lock, and SITCC's lines
// against an expected text.
#include "bank/account_balances.h"
#include "bank/ui/ANNCC.h"
#include "bank/ui/SITCC.h"
#include "bank/ui/VISCC.h"
#include "bank_fixture.h"

#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/record_lock_wait.h"
#include "common/records/data_files.h"
#include "support/expected_text.h"
#include "support/data_seeding.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QListWidget>
#include <QTextEdit>

namespace zenfo::test {
namespace {

// Two accounts share a name, so the lists can only tell them apart by key. Account "00051" splits
// its amount between balance and extra, 1000 + 234.5, so a screen showing just one of the two
// would fail the 1.234,50 check below.
class AccountViewTest : public BankTest {
 protected:
  void SetUp() override {
    BankTest::SetUp();
    putAccount("00051", "Banca Uno", 1000, 234.5);
    putAccount("00052", "Banca Doppia", 10);
    putAccount("00053", "Banca Doppia", -20.25);
  }
};

TEST_F(AccountViewTest, VISCCShowsTheItemChosenWithBalancePlusExtraAndEscCloses) {
  // Starts from the stored record so the rewrite keeps the name and the balance of -20.25. The
  // optional is read without a test, which relies on SetUp having put "00053" in.
  BankAccountRecord full = *account("00053");
  full.BankAddress = "Via Verdi 2";
  full.AbiCode = "03069";
  full.BankExtraLine = "sportello 3";
  full.BankNotes = "<p>Chiedere di Anna</p>";
  putRecord("cc", "00053", full, isam::Rewrite);

  // QPointer turns null when the window is destroyed, so it can still be asked about after Escape,
  // where a plain pointer would dangle.
  QPointer<Form> w = openWindow("VISCC", [] { return new VISCC; }, OpenMode::Child);
  activateWindow(w);
  EXPECT_EQ(w->windowTitle(), "Conto corrente");
  auto* list = w->control<QComboBox>("combo1");
  // The order is by name and, for equal names, by key. That is why index 1 below means "00053" and
  // index 2 means "00051".
  EXPECT_EQ(comboKeys(list), (QStringList{"00052", "00053", "00051"}));
  choose(list, 1);
  EXPECT_EQ(w->text("Label12"), "Via Verdi 2");
  EXPECT_EQ(w->text("Label15"), "03069");
  EXPECT_EQ(w->text("Label19"), "sportello 3");
  EXPECT_EQ(w->text("Label20"), "-20,25");
  EXPECT_TRUE(w->control<QTextEdit>("RichTextBox1")->toPlainText().contains("Chiedere di Anna"));
  choose(list, 2);
  EXPECT_EQ(w->text("Label20"), "1.234,50");
  EXPECT_EQ(w->text("Label11"), "Banca Uno");
  pressKey(*w, "combo1", Qt::Key_Escape);
  EXPECT_TRUE(isClosed(w));
}

class AccountDeletionTest : public AccountViewTest {
 protected:
  // Opens ANNCC and lets `drive` work the dialog before it closes.
  void runDialog(std::function<void(Form&)> drive) {
    // The handler has to be in place before the window opens, because it is what works the modal
    // dialog. allUsed() afterwards proves that it really ran, so the checks inside `drive` cannot
    // be skipped unnoticed.
    modals.expect("ANNCC", [&](Form& dialog) {
      const QPointer<Form> guard(&dialog);
      drive(dialog);
      // `drive` may already have closed the dialog by a successful deletion, so the reference is
      // used again only after the guard says it is still there.
      if (!isClosed(guard)) click(dialog, "Command2");
    });
    openWindow("ANNCC", [] { return new ANNCC; }, OpenMode::Modal);
    EXPECT_TRUE(modals.allUsed());
    processEvents();  // the closed dialog goes
  }
};

TEST_F(AccountDeletionTest, TheItemChosenGoesUnlessAMovementNamesIt) {
  putMovement("00000001", "00052", "20160301", 5, 0);
  putMovement("00000002", "00053", "20160302", 0, 5);
  runDialog([&](Form& dialog) {
    auto* list = dialog.control<QComboBox>("Combo1");
    EXPECT_EQ(comboKeys(list), (QStringList{"00052", "00053", "00051"}));  // no cash account
    click(dialog, "command1");  // none chosen: nothing happens
    EXPECT_FALSE(dialog.isClosed());
    choose(list, 1);
    click(dialog, "command1");
    EXPECT_EQ(messages.shown(),
              (std::vector<ShownMessage>{{"Il conto corrente non può essere cancellato perchè già movimentato", 48, ""}}));
    EXPECT_FALSE(dialog.isClosed());
  });
  // The refusal must leave the record in place, not just show the message.
  EXPECT_TRUE(account("00053"));

  // Once its movements are cancelled it goes; its namesake stays.
  removeMovement("00000002");
  runDialog([&](Form& dialog) {
    const QPointer<Form> guard(&dialog);
    choose(dialog.control<QComboBox>("Combo1"), 1);
    click(dialog, "command1");
    EXPECT_TRUE(isClosed(guard));
  });
  // Deletion goes by the chosen item's key: matching on the name would have hit "00052" as well.
  EXPECT_FALSE(account("00053"));
  EXPECT_TRUE(account("00052"));
  EXPECT_TRUE(account("00051"));
}

TEST_F(AccountDeletionTest, ALockHeldElsewhereMakesTheDeletionWait) {
  int32_t other = 0;
  ASSERT_EQ(datafiles::open(dataFileName("cc"), other), 0);
  // The lock is taken through a second handle on the same file, which makes it foreign to the
  // handle the deletion uses.
  ASSERT_EQ(VmxLock(other, "00051"), 0);
  using namespace std::chrono;
  // Time stands still unless the deletion waits: each wait adds its length to `fake` instead of
  // sleeping. The callback lets go once three such seconds have passed, so the test takes no real
  // waiting time.
  steady_clock::time_point fake{};
  bool waited = false;
  setLockWaitClockForTests({[&] { return fake; },
                            [&](milliseconds length) {
                              fake += length;
                              if (fake - steady_clock::time_point{} < seconds(3) || !other) return;
                              // The other workstation posts a movement before it lets go.
                              putMovement("00000001", "00051", "20160301", 5, 0);
                              // The lock goes only after the movement is written. A deletion that
                              // looked for movements before getting the lock, and not after, would
                              // remove an account that has one.
                              EXPECT_EQ(VmxUnlock(other, "00051"), 0);
                              EXPECT_EQ(datafiles::close(other), 0);
                              waited = true;
                            }});
  runDialog([&](Form& dialog) {
    choose(dialog.control<QComboBox>("Combo1"), 2);
    click(dialog, "command1");
  });
  // Without this, a deletion that never waited could go unnoticed.
  EXPECT_TRUE(waited);
  EXPECT_TRUE(account("00051"));
  EXPECT_EQ(messages.prompts(), QStringList{"Il conto corrente non può essere cancellato perchè già movimentato"});
}

TEST_F(AccountViewTest, SITCCShowsEveryBalanceTheTotalsAndTheCash) {
  // Balance and extra add up to 112.345.678,90, which tries the width of the amount column.
  putAccount("00054", "Banca Grande", 12345678.9, 100000000);
  putAccount("99999", "Cassa contante", 80, 0.5);
  QPointer<Form> w = openWindow("SITCC", [] { return new SITCC; }, OpenMode::Child);
  activateWindow(w);
  EXPECT_EQ(w->text("Label1"), "                                     Saldo");
  QStringList shown;
  auto* list = w->control<QListWidget>("List1");
  for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
  // The newline added after the last item gives the text the same form as a file whose every line
  // ends in one.
  EXPECT_EQ(shown.join(u'\n') + u'\n', expectedText(__FILE__, "sitcc.txt"));
  pressKey(*w, "List1", Qt::Key_Escape);
  EXPECT_TRUE(isClosed(w));
}

// Built on BankTest directly, so that none of the three accounts of AccountViewTest are there and
// the total has nothing to add up.
TEST_F(BankTest, SITCCWithoutBankAccountsOrWithoutItsCashRecord) {
  putAccount("99999", "Cassa contante", 80);
  // A line is a name padded to 31 characters and an amount right-aligned in 12: "0,00" takes 8
  // blanks and "80,00" takes 7.
  const QString rule = QString(31, u' ') + QString(12, u'-');
  const QString zero = QString(31, u' ') + QString(8, u' ') + "0,00";
  const QString cash = QString(31, u' ') + QString(7, u' ') + "80,00";
  EXPECT_EQ(accountBalanceLines(),
            (QStringList{rule, zero, "", QStringLiteral("Cassa contante").leftJustified(31) + "       80,00", rule, cash, ""}));

  putAccount("00051", "Banca Uno", 5);
  // With the cash record gone its whole section disappears, and the list ends with the total and
  // one empty line.
  deleteRecord("cc", "99999");
  const QString five = QString(31, u' ') + QString(8, u' ') + "5,00";
  EXPECT_EQ(accountBalanceLines(), (QStringList{QStringLiteral("Banca Uno").leftJustified(31) + "        5,00", rule, five, ""}));
}

} // namespace
} // namespace zenfo::test
