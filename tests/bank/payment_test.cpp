// The payment window driven as the operator does: a party's open due dates listed oldest first,
// ticks proposing the amount and the description, a payment written as one unit with its
// movement, balance and closed due dates, the rest offered to the residual window, refusals and
// failures that write nothing and keep the window as it was, and two workstations paying the
// same due date at once.
#include "bank/movements.h"
#include "bank/payment_registration.h"
#include "bank/ui/REGPF.h"
#include "bank_fixture.h"

#include "common/data_file_images.h"
#include "common/ui/forms/field_bindings.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"
#include "common/records/due_date_record.h"
#include "common/residual_handover.h"
#include "support/expected_text.h"
#include "support/data_seeding.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

#include <algorithm>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

namespace zenfo::test {
namespace {

// Held as UTF-8 because of the accented letter, so it has to be converted with fromUtf8 before it
// is compared with a message, as the child processes below do.
constexpr char ChangedMessage[] = "Una delle scadenze selezionate risulta variata o già pagata";

// Builds a due date that is open unless a payment date is given. Dates are year, month, day
// without separators, so comparing them as text puts them in time order.
DueDateRecord dueOf(const char* number, const char* invoiceDate, const char* party, double amount,
                    const char* dueDate, const char* paid = "") {
  DueDateRecord r;
  r.InvoiceNumber = number;
  r.InvoiceDate = invoiceDate;
  r.PartyKey = party;
  r.DueAmount = amount;
  r.DueDate = dueDate;
  r.PaymentDate = paid;
  // A paid due date carries a movement key as well as a payment date. 00000099 is only a filler,
  // as no test registers a movement with that number.
  r.MovementKey = *paid ? "00000099" : "";
  // The party followed by the due date, for example 0006020160331, which keeps the due dates of
  // one party together and in order of date.
  r.PartyDueKey = r.PartyKey + r.DueDate;
  r.PaymentKind = "rd";
  return r;
}

// The two books store the same due date in different layouts, so the book's name also decides the
// layout; any name but "sd" is written as a supplier's. Writing to a key already there replaces
// the record, which the tests use to change a due date behind the window's back.
void putDue(const char* book, const char* key, const DueDateRecord& due) {
  putValues(book, key, due.toRecord(QLatin1String(book) == "sd" ? DueBook::Customers : DueBook::Suppliers));
}

class PaymentTest : public BankTest {
 protected:
  void SetUp() override {
    BankTest::SetUp();
    TodayText = QStringLiteral("10/03/2016");
    AutoCompleteParam = false;
    // The chart of accounts has to be open before the parties below are put into it.
    openInUse<AccountRecord>();
    party("00060", "ROSSI & FIGLI", "c");
    party("00061", "VERDI SRL", "c");
    party("00070", "BIANCHI SPA", "f");
    party("00071", "NERI AGENTE", "ag");
    putAccount("00051", "Banca Uno");
    putAccount("00052", "Banca Due");
    // ROSSI & FIGLI: four open due dates (a credit note among them), one paid; VERDI SRL one.
    putDue("sd", "00000001", dueOf("00012", "20160115", "00060", 100, "20160331"));
    // The open due dates of ROSSI & FIGLI are listed by due date, so their rows do not follow
    // their keys: row 0 is 00000006 (40), row 1 is 00000002 (150,50), row 2 is 00000003 (-30) and
    // row 3 is 00000001 (100). The tests tick by these rows.
    putDue("sd", "00000002", dueOf("00012", "20160115", "00060", 150.5, "20160229"));
    putDue("sd", "00000003", dueOf("00013", "20160120", "00060", -30, "20160229"));
    putDue("sd", "00000004", dueOf("00011", "20160110", "00060", 80, "20160131", "20160201"));
    putDue("sd", "00000005", dueOf("00014", "20160125", "00061", 999, "20160131"));
    putDue("sd", "00000006", dueOf("20015", "20160105", "00060", 40, "20160115"));
    // BIANCHI SPA: one open, one paid; the agent one open.
    putDue("sf", "00000001", dueOf("FT/7", "20160105", "00070", 500, "20160205"));
    putDue("sf", "00000002", dueOf("FT/8", "20160105", "00070", 250, "20160305", "20160306"));
    putDue("sf", "00000003", dueOf("PROVV 1/2016", "20160110", "00071", 75.25, "20160310"));
  }
  void TearDown() override { isam::setDiskFullFault(false); }

  static void party(const char* key, const char* name, const char* type) {
    AccountRecord a;
    a.AccountName = name;
    a.AccountType = type;
    // InsertOnly makes a key used twice fail here instead of silently replacing a party. The
    // assertion leaves only this helper, and the test goes on as failed.
    ASSERT_EQ(chartTable().put(key, a, isam::InsertOnly), 0) << key;
  }

  Form* open() {
    Form* w = openWindow(REGPF::WindowName, [] { return new REGPF; }, OpenMode::Child);
    EXPECT_TRUE(w);
    return w;
  }
  // The field is cleared first because typing adds to what it holds. Entering it drops the current
  // list and its ticks and leaving it lists the party, so every call starts a selection from
  // nothing.
  static void listParty(Form& w, const QString& name) {
    focusControl(w, "text1");
    w.lineEdit("text1")->clear();
    typeText(w, "text1", name);
    leaveField(w, "text1");
  }
  static QListWidget* list(Form& w) { return w.control<QListWidget>("List1"); }
  static QStringList lines(Form& w) {
    QStringList out;
    for (int i = 0; i < list(w)->count(); ++i) out << list(w)->item(i)->text();
    return out;
  }
  static void tick(Form& w, int row, bool on = true) {
    list(w)->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    // Lets the window finish whatever it does in answer to the tick before the test reads the
    // amounts.
    processEvents();
  }
  static QList<int> ticked(Form& w) {
    QList<int> rows;
    for (int i = 0; i < list(w)->count(); ++i)
      if (list(w)->item(i)->checkState() == Qt::Checked) rows << i;
    return rows;
  }
  static void typeAmount(Form& w, const QString& amount) {
    w.lineEdit("text4")->clear();
    typeText(w, "text4", amount);
  }
  static QComboBox* accounts(Form& w) { return w.control<QComboBox>("combo4"); }
  // The order matters to the callers: position 2 is the counters' file and position 3 the
  // customers' due dates.
  static std::vector<std::vector<std::string>> files() {
    return {dump("cx"), dump("cc"), dump("pr"), dump("sd"), dump("sf")};
  }
};

TEST_F(PaymentTest, ListsTheOpenDueDatesOfTheOnePartyOldestFirstWithTheirTotal) {
  Form* w = open();
  EXPECT_EQ(w->text("text2"), "10/03/2016");
  EXPECT_EQ(comboTexts(accounts(*w)), (QStringList{"Banca Due", "Banca Uno"}));  // never the cash account
  listParty(*w, "ROSSI & FIGLI");
  EXPECT_EQ(lines(*w), expectedLines(__FILE__, "payment_customer.txt"));
  // 40 + 150,50 - 30 + 100: the credit note lowers the total, and the paid due date of 80 is left
  // out.
  EXPECT_EQ(w->text("Label5"), "260,50");

  click(*w, "Option3");
  EXPECT_EQ(w->text("Label9"), "Fornitore");
  // Changing the kind of party empties the list and the total at once, without waiting for another
  // name.
  EXPECT_TRUE(lines(*w).isEmpty());
  EXPECT_EQ(w->text("Label5"), "");
  listParty(*w, "BIANCHI SPA");
  EXPECT_EQ(lines(*w), expectedLines(__FILE__, "payment_supplier.txt"));
  EXPECT_EQ(w->text("Label5"), "500,00");
  // An agent's due dates are in the suppliers' book and are paid from it.
  listParty(*w, "NERI AGENTE");
  // Has to stop the test when it fails, since the next line reads the first element.
  ASSERT_EQ(lines(*w).size(), 1);
  EXPECT_TRUE(lines(*w)[0].endsWith("00000003"));
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(messages.beeps(), 0);
}

TEST_F(PaymentTest, EveryTickSetsTheAmountToTheTickedTotalAndAnyUntickEmptiesTheDescription) {
  Form* w = open();
  listParty(*w, "ROSSI & FIGLI");  // 40 (20015), 150,50, -30 (13), 100
  // The steps build on one another. The second types 100 and then ticks row 3: the amount becomes
  // 150,50 + 100 = 250,50, so a tick recalculates from the lines and drops what was typed.
  // Unticking row 1 leaves -30 + 100 = 70. The description names the invoice ticked last, without
  // its leading zeros.
  const struct {
    int row;
    bool on;
    const char* lowered; // typed into the amount before the tick, when given
    const char* total;
    const char* description;
  } steps[] = {
      {1, true, nullptr, "150,50", "Incasso fattura 12"},
      {3, true, "100", "250,50", "Incasso fattura 12"},
      {2, true, nullptr, "220,50", "Incasso fattura 13"},
      {1, false, "1", "70,00", ""},
      {0, true, nullptr, "110,00", "Incasso fattura 20015"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.row);
    if (s.lowered) typeAmount(*w, s.lowered);
    tick(*w, s.row, s.on);
    EXPECT_EQ(w->text("text70"), s.total);
    EXPECT_EQ(w->text("text4"), s.total);
    EXPECT_EQ(w->text("text5"), s.description);
  }
  click(*w, "Option3");
  listParty(*w, "BIANCHI SPA");
  tick(*w, 0);
  // For a supplier the proposed description names the party, not the invoice.
  EXPECT_EQ(w->text("text5"), "Pagamento BIANCHI SPA");

  // Entering the party field again loses the list and the ticks; leaving it lists again.
  focusControl(*w, "text1");
  EXPECT_TRUE(lines(*w).isEmpty());
  EXPECT_EQ(w->text("text70"), "");
  EXPECT_EQ(w->text("text5"), "");
  leaveField(*w, "text1");
  EXPECT_EQ(lines(*w).size(), 1);
  EXPECT_TRUE(ticked(*w).isEmpty());
}

TEST_F(PaymentTest, APaymentClosesTheTickedDueDatesWithOneMovementAndItsCancellationUndoesIt) {
  const auto before = files();
  Form* w = open();
  // Cash, although an account was chosen in the combo, which is enabled as the window opens.
  choose(accounts(*w), 1);
  listParty(*w, "ROSSI & FIGLI");
  tick(*w, 1);
  tick(*w, 3);
  click(*w, "command1");
  EXPECT_TRUE(messages.shown().empty());
  // Two due dates but a single movement of 150,50 + 100, on 99999 although Banca Uno is shown in
  // the combo: the combo counts only when the bank option is on.
  EXPECT_EQ(dump("cx"), std::vector<std::string>{"00000001|99999|20160310|9999920160310|Incasso fattura 12|250.5|0||1|0||"});
  const std::vector<std::string> customers = dump("sd");
  // Closing a due date fills in both the payment date and the key of the movement that paid it.
  // The cancellation at the end relies on that key to find what to reopen.
  EXPECT_EQ(customers[0], "00000001|00012|20160115|00060|100|20160331|20160310|0006020160331|rd|00000001|||0|0");
  EXPECT_EQ(customers[1], "00000002|00012|20160115|00060|150.5|20160229|20160310|0006020160229|rd|00000001|||0|0");
  for (int i = 2; i < 6; ++i) EXPECT_EQ(customers[i], before[3][i]);
  EXPECT_EQ(balance("99999"), *Currency::fromText(u"250,50"));
  EXPECT_EQ(balance("00051"), Currency());
  // Cleared for the next payment: the date, the options and the account stay.
  EXPECT_EQ(w->text("text1"), "");
  EXPECT_TRUE(lines(*w).isEmpty());
  EXPECT_EQ(w->text("text4"), "0,00");
  EXPECT_EQ(w->text("text2"), "10/03/2016");
  EXPECT_TRUE(w->isChecked("Option5"));
  EXPECT_EQ(accounts(*w)->currentText(), "Banca Uno");

  // A supplier paid from the chosen bank account, less than the due date: "NO" to the rest.
  click(*w, "Option3");
  click(*w, "Option6");
  // Position 0 is Banca Due, account 00052, because the combo is sorted by name.
  choose(accounts(*w), 0);
  listParty(*w, "BIANCHI SPA");
  tick(*w, 0);
  typeAmount(*w, "300");
  messages.answerNext(AnswerNo);
  click(*w, "command1");
  EXPECT_EQ(messages.shown(),
            (std::vector<ShownMessage>{{"Registrare la differenza di 200,00 come nuova scadenza ?", 292, ""}}));
  EXPECT_EQ(dump("cx")[1], "00000002|00052|20160310|0005220160310|Pagamento BIANCHI SPA|0|300||1|0||");
  // The due date is closed with its full 500 although only 300 was paid. The missing 200 would
  // live on only as a new due date, which the answer here declines.
  EXPECT_EQ(dump("sf")[0], "00000001|FT/7|20160105|00070|500|20160205|20160310|0007020160205|rd|00000002|");
  EXPECT_EQ(balance("00052"), *Currency::fromText(u"-300"));

  // Cancelling each movement brings every file back, the counter apart.
  ASSERT_TRUE(cancelMovement("00000002").done());
  ASSERT_TRUE(cancelMovement("00000001").done());
  auto after = files();
  EXPECT_EQ(counter("mcc"), 2);
  // The numbers taken are not given back by a cancellation, so the counters' file is put level
  // before everything else is compared.
  after[2] = before[2];
  EXPECT_EQ(after, before);
}

TEST_F(PaymentTest, TheRestOfAPaymentGoesToTheResidualWindowOnlyWhenPaidLess) {
  Form* w = open();
  // The cases use up the same list, so their order is fixed: the first pays row 3, the second rows
  // 1 and 2, the third the one left, and the last finds nothing listed. The rests are 100 - 60 =
  // 40 and 150,50 - 30 - 100 = 20,50. With several due dates no single invoice applies, so the
  // number is "0" and the dates are empty.
  const struct {
    const char* what;
    QList<int> rows;
    const char* amount;
    bool asked;
    const char* number = "";
    const char* invoiceDate = "";
    const char* dueDate = "";
    const char* rest = "";
  } cases[] = {
      {"one due date", {3}, "60", true, "00012", "15/01/2016", "31/03/2016", "40,00"},
      {"several due dates", {1, 2}, "100", true, "0", "", "", "20,50"},
      {"an over-payment", {0}, "50", false},
      {"no line ticked", {}, "5", false},
  };
  int movements = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    // A mark that the window would overwrite on handing over a rest, so finding it unchanged
    // proves that nothing was handed over.
    ResidualInvoiceNumber = "unset";
    listParty(*w, "ROSSI & FIGLI");
    const int listed = int(lines(*w).size());
    for (int row : c.rows) tick(*w, row);
    typeAmount(*w, c.amount);
    if (c.asked) {
      // The answer and the handler for the residual window are queued before the command, which
      // runs through both before it returns.
      messages.answerNext(AnswerYes);
      modals.expect("REGSCA2", [&](Form& residual) {
        EXPECT_EQ(residual.text("text1"), "ROSSI & FIGLI");
        // The residual window shows the number without leading zeros, 12 for 00012, while the
        // shared variable checked below keeps all five digits.
        EXPECT_EQ(residual.text("Text2"), QString::number(QString(c.number).toInt()));
        EXPECT_EQ(residual.text("Text4"), c.rest);
        click(residual, "Command2");  // the payment stays registered
      });
    }
    click(*w, "command1");
    EXPECT_TRUE(modals.allUsed());
    // Every case registers a movement, even the one with no line ticked, so a payment need not
    // close a due date.
    EXPECT_EQ(int(dump("cx").size()), ++movements);
    if (c.asked) {
      EXPECT_EQ(messages.prompts(),
                QStringList{QStringLiteral("Registrare la differenza di %1 come nuova scadenza ?").arg(c.rest)});
      EXPECT_EQ(ResidualPartyKind, "c");
      EXPECT_EQ(ResidualInvoiceNumber, c.number);
      EXPECT_EQ(ResidualInvoiceDate, c.invoiceDate);
      EXPECT_EQ(ResidualDueDate, c.dueDate);
      EXPECT_EQ(ResidualAmount, *Currency::fromText(QString::fromLatin1(c.rest)));
    } else {
      EXPECT_TRUE(messages.shown().empty());
      EXPECT_EQ(ResidualInvoiceNumber, "unset");
    }
    // Every ticked line is paid, whatever the amount.
    listParty(*w, "ROSSI & FIGLI");
    EXPECT_EQ(int(lines(*w).size()), listed - int(c.rows.size()));
    w->setText("text1", QString());
  }
}

TEST_F(PaymentTest, RefusalsWriteNothingAndKeepWhatWasTyped) {
  const auto before = files();
  // One thing is wrong in each row. An amount of 0 is refused with a beep alone, so its list of
  // messages is empty, and a null focus means that the row does not check where the focus goes.
  const struct {
    const char* what;
    const char* amount;
    bool bank;
    const char* accountText; // typed into the combo
    const char* date;
    std::vector<ShownMessage> shown;
    const char* focus;
  } cases[] = {
      {"a negative amount", "-5", false, "", "10/03/2016", {{"Importo negativo", 48, ""}}, nullptr},
      {"an amount of 0", "0", false, "", "10/03/2016", {}, nullptr},
      {"a bank without an account", "5", true, "", "10/03/2016", {{"Non è stato inserito il conto corrente", 48, ""}}, nullptr},
      {"a bank not listed", "5", true, "Banca Tre", "10/03/2016", {{"Non è stato inserito il conto corrente", 48, ""}}, nullptr},
      {"a date that does not exist", "5", false, "", "30/02/2016", {{"La data inserita non è valida", 48, ""}}, "text2"},
  };
  Form* w = open();
  listParty(*w, "ROSSI & FIGLI");
  tick(*w, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    click(*w, c.bank ? "Option6" : "Option5");
    if (c.bank) accounts(*w)->setEditText(c.accountText);
    typeAmount(*w, c.amount);
    w->setText("text2", c.date);
    // Read before the command so that the reading afterwards can be compared with it; the check
    // against the table makes sure the field had taken the amount in the first place.
    const Currency typed = binding::readAmount(*w, "text4");
    click(*w, "command1");
    EXPECT_EQ(messages.shown(), c.shown);
    EXPECT_EQ(messages.beeps(), 1);
    if (c.focus) {
      EXPECT_EQ(focusedControl(*w), c.focus);
    }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(binding::readAmount(*w, "text4"), typed);
    EXPECT_EQ(typed, *Currency::fromText(QString::fromLatin1(c.amount)));
    EXPECT_EQ(ticked(*w), QList<int>{1});
    EXPECT_EQ(w->text("text5"), "Incasso fattura 12");
  }

  // The party: not in the chart, or of the other kind: a beep and the focus back.
  w->setText("text2", "10/03/2016");
  // The window is still on customers, so BIANCHI SPA, a supplier in the chart, is refused just
  // like a name that does not exist.
  for (const char* name : {"NESSUNO", "BIANCHI SPA"}) {
    messages.clear();
    w->setText("text1", QString());
    listParty(*w, name);
    EXPECT_EQ(messages.beeps(), 1) << name;
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(focusedControl(*w), "text1");
    EXPECT_TRUE(lines(*w).isEmpty());
  }
}

TEST_F(PaymentTest, AFailureAtAnyWriteLeavesTheFilesAsTheyWereAndTheWindowAsItWas) {
  Form* w = open();
  listParty(*w, "ROSSI & FIGLI");
  tick(*w, 1);
  tick(*w, 3);
  typeAmount(*w, "250,5");
  bool done = false;
  // Each round allows one more write before the disk is full, so the failure moves through every
  // write of the payment in turn until n is large enough for all of them. The limit of 100 only
  // keeps the loop from running forever if the payment never succeeds.
  for (int n = 0; n < 100 && !done; ++n) {
    SCOPED_TRACE(n);
    const auto before = files();
    messages.clear();
    isam::setDiskFullAfterWrites(n);
    click(*w, "command1");
    isam::setDiskFullFault(false);
    // Only a registered payment empties the list, so an empty list means that this round met no
    // failure.
    done = lines(*w).isEmpty();
    if (done) break;
    EXPECT_FALSE(messages.shown().empty());  // reported
    EXPECT_EQ(files(), before);
    EXPECT_EQ(ticked(*w), (QList<int>{1, 3}));
    EXPECT_EQ(w->text("text4"), "250,50");
    EXPECT_EQ(w->text("text1"), "ROSSI & FIGLI");
  }
  ASSERT_TRUE(done);
  // A single movement after all the rounds: none of the failed attempts left one behind.
  EXPECT_EQ(dump("cx").size(), 1u);
  EXPECT_EQ(balance("99999"), *Currency::fromText(u"250,50"));
}

TEST_F(PaymentTest, ADueDateChangedOrPaidElsewhereAfterListingIsRefusedAndListedAgain) {
  Form* w = open();
  // Ticks two lines and then changes the files through "elsewhere", as another workstation would
  // between the listing and the command. One stale line is enough to refuse the whole payment, and
  // the party is listed again from the files with no ticks.
  const auto check = [&](const std::function<void()>& elsewhere, int listedAfter) {
    listParty(*w, "ROSSI & FIGLI");
    tick(*w, 1);
    tick(*w, int(lines(*w).size()) - 1);  // 00000001, the latest
    elsewhere();
    // Taken after the change made elsewhere, so that only what the refused payment writes could
    // make a difference.
    const auto before = files();
    messages.clear();
    click(*w, "command1");
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{ChangedMessage, 48, "Errore"}}));
    EXPECT_EQ(files(), before);
    EXPECT_EQ(int(lines(*w).size()), listedAfter);
    EXPECT_TRUE(ticked(*w).isEmpty());
  };
  // Another amount: listed with it.
  check([] { putDue("sd", "00000001", dueOf("00012", "20160115", "00060", 120, "20160331")); }, 4);
  EXPECT_TRUE(lines(*w)[3].contains("120,00"));
  // Paid meanwhile: no longer listed.
  check([] { putDue("sd", "00000002", dueOf("00012", "20160115", "00060", 150.5, "20160229", "20160309")); }, 3);
  // Deleted meanwhile.
  check([] {
    deleteRecord("sd", "00000001");
  }, 2);
}

// Two processes pay the same open due date at the same moment, round after round: one payment
// is registered, the other refused without writing anything.
TEST_F(PaymentTest, TwoWorkstationsPayingOneDueDateRegisterItOnce) {
  // Closed before the forks so that each child opens the counters for itself; a file left open
  // would be shared between the parent and both children. It is opened again once the rounds are
  // over.
  EXPECT_EQ(workingContext().closeQuietly<CounterRecord>(), 0);
  constexpr int Rounds = 15;
  const PaymentRegistration base{true, "10/03/2016", Currency::fromWhole(10), true, {}, "Incasso", {}};
  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE(round);
    // The keys run from 00000100 to 00000114, clear of the six set up by the fixture, which lets
    // the final check tell the two groups apart by number.
    const QString key = QStringLiteral("%1").arg(100 + round, 8, 10, QChar(u'0'));
    putDue("sd", key.toLatin1().constData(), dueOf("00050", "20160115", "00060", 10, "20160331"));
    // The pipe is the starting signal. Both children wait in a read that returns only when no
    // process holds the writing end any more, which is why each child closes its own copy first.
    // The parent closes the last one after both forks, releasing them together.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t children[2];
    for (pid_t& child : children) {
      child = ::fork();
      if (child == 0) {
        ::close(start[1]);
        char go = 0;
        (void)::read(start[0], &go, 1);  // returns when the parent closes its end
        // The exit code carries the result to the parent: 0 registered, 1 refused with the
        // expected message, 2 counters not opened, 3 anything else. Leaving through _exit keeps a
        // child from running the rest of the test or the parent's cleanup.
        if (workingContext().openQuietly<CounterRecord>() != 0) ::_exit(2);
        PaymentRegistration entry = base;
        entry.ticked = {{key, Currency::fromWhole(10)}};
        const Outcome outcome = registerPayment(entry);
        if (outcome.done()) ::_exit(0);
        ::_exit(outcome.refused() && outcome.message == QString::fromUtf8(ChangedMessage) ? 1 : 3);
      }
    }
    ::close(start[0]);
    ::close(start[1]);
    int codes[2] = {};
    for (int i = 0; i < 2; ++i) {
      int status = 0;
      ASSERT_EQ(::waitpid(children[i], &status, 0), children[i]);
      ASSERT_TRUE(WIFEXITED(status));
      codes[i] = WEXITSTATUS(status);
    }
    // Either child may win, so the codes are sorted: whatever the order, they must be one 0 and
    // one 1.
    std::sort(std::begin(codes), std::end(codes));
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(codes[1], 1);
    EXPECT_EQ(int(dump("cx").size()), round + 1);
  }
  ASSERT_EQ(workingContext().openQuietly<CounterRecord>(), 0);
  EXPECT_EQ(balance("99999"), Currency::fromWhole(10 * Rounds));
  // Each due date holds the key of a movement that exists, each movement paid exactly one.
  std::set<std::string> movements;
  for (const std::string& line : dump("cx")) movements.insert(line.substr(0, 8));
  std::set<std::string> paidBy;
  for (const std::string& line : dump("sd")) {
    const QStringList f = QString::fromStdString(line).split(u'|');
    // Skips the due dates of the fixture, whose keys are below 100.
    if (f[0].toInt() < 100) continue;
    EXPECT_EQ(f[6], "20160310");
    EXPECT_TRUE(movements.contains(f[9].toStdString())) << line;
    // The insertion fails if the key is already in the set, which would mean one movement had paid
    // two due dates.
    EXPECT_TRUE(paidBy.insert(f[9].toStdString()).second) << line;
  }
  EXPECT_EQ(int(paidBy.size()), Rounds);
}

} // namespace
} // namespace zenfo::test
