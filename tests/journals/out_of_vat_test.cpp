// Amounts outside VAT: the record of each journal, the checks, the numbering shared with the
// other registrations, failures, and the windows mcyy and mcyy2.
#include "journals/journal_fixture.h"

#include "common/archive_errors.h"
#include "common/data_file_dump.h"
#include "common/globals.h"
#include "journals/out_of_vat.h"
#include "journals/ui/mcyy.h"
#include "journals/ui/mcyy2.h"
#include "support/window_driver.h"
#include "support/data_seeding.h"
#include "support/failed_sync.h"

#include <functional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace zenfo::test {
namespace {

class OutOfVat : public JournalTest {
 protected:
  // The three journals and the counter "iv".
  static std::vector<std::string> journals() {
    std::vector<std::string> lines;
    for (const char* file : {"ia", "iv", "ic"}) {
      lines.push_back(std::string("[") + file + "]");
      for (const std::string& line : dumpDataFile(dataFileName(file))) lines.push_back(line);
    }
    lines.push_back("iv " + std::to_string(counter("iv").value_or(-1)));
    return lines;
  }
  static OutOfVatEntry amount(OutOfVatJournal journal = OutOfVatJournal::Purchases) {
    OutOfVatEntry e;
    e.journal = journal;
    e.registrationDate = "10/05/2016";
    e.causale = "Bolli";
    e.amount = Currency::fromWhole(16);
    e.account = "Merci c/acquisti";
    return e;
  }
  static QString registered(const OutOfVatEntry& entry) {
    const Outcome outcome = RegisterOutOfVatAmount(entry);
    EXPECT_TRUE(outcome.done()) << outcome.message.toStdString();
    return outcome.key;
  }
  Form& openEntry() {
    Form* w = openWindow(mcyy::WindowName, [] { return new mcyy; }, OpenMode::Child);
    EXPECT_NE(w, nullptr);
    return *w;
  }
  void revise(const QString& number, const QString& code, std::function<void(Form&)> action) {
    LookupText = number;
    ExchangeCode = code;
    modals.expect(mcyy2::WindowName, std::move(action));
    openWindow(mcyy2::WindowName, [] { return new mcyy2; }, OpenMode::Modal);
    EXPECT_TRUE(modals.allUsed());
  }
  static QStringList shown(Form& w) {
    QStringList fields;
    for (const char* name : {"text1", "text20", "text6", "text5"}) fields << w.text(name);
    for (const char* name : {"Option1", "Option2", "Option3"})
      if (w.isChecked(name)) fields << name;
    return fields;
  }
};

TEST_F(OutOfVat, EachJournalGetsItsOwnRecordNumberedByItsKey) {
  EXPECT_EQ(registered(amount()), "00000042");
  OutOfVatEntry sales = amount(OutOfVatJournal::Sales);
  sales.causale = "Interessi attivi";
  sales.amount = *Currency::fromText(u"12.5");
  sales.account = "Fitti attivi";
  EXPECT_EQ(registered(sales), "00000043");
  // No account, answered "SI", and a negative amount, kept as it is.
  OutOfVatEntry receipts = amount(OutOfVatJournal::Receipts);
  receipts.causale = "Arrotondamenti";
  receipts.amount = *Currency::fromText(u"-0.4");
  receipts.account.clear();
  messages.clear();
  messages.answerNext(6);
  EXPECT_EQ(registered(receipts), "00000044");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{NoAccountQuestion, 292, "Attenzione"}}));
  EXPECT_EQ(journals(), expectedBooks("out_of_vat_records.txt"));
}

TEST_F(OutOfVat, EveryRefusalWritesNothingAndTakesNoNumber) {
  using Change = std::function<void(OutOfVatEntry&)>;
  const struct {
    const char* what;
    Change change;
    std::vector<ShownMessage> shown;
    QString focus;
    bool beep;
  } cases[] = {
      {"no account, answered NO", [](OutOfVatEntry& e) { e.account.clear(); },
       {{NoAccountQuestion, 292, "Attenzione"}}, "text5", false},
      {"no causale", [](OutOfVatEntry& e) { e.causale.clear(); }, {}, "text20", true},
      {"no amount", [](OutOfVatEntry& e) { e.amount = {}; }, {}, "text6", true},
      {"a group for an account", [](OutOfVatEntry& e) { e.account = "Spese varie"; }, {}, "text5", true},
      {"an account gone from the chart", [](OutOfVatEntry& e) { e.account = "Nessuno"; }, {}, "text5", true},
      {"a date outside the year", [](OutOfVatEntry& e) { e.registrationDate = "10/05/2015"; }, {}, "text1", true},
  };
  const std::vector<std::string> before = journals();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OutOfVatEntry entry = amount();
    c.change(entry);
    messages.clear();
    messages.answerNext(7);
    const Outcome outcome = RegisterOutOfVatAmount(entry);
    ASSERT_TRUE(outcome.refused());
    EXPECT_EQ(messages.shown(), c.shown);
    EXPECT_EQ(outcome.focus, c.focus);
    EXPECT_EQ(outcome.beep, c.beep);
    EXPECT_EQ(journals(), before);
  }
  const struct {
    const char* what;
    Change change;
    QString message;
  } told[] = {
      {"no causale", [](OutOfVatEntry& e) { e.causale.clear(); }, "NON E' STATA INSERITA LA CAUSALE"},
      {"no amount", [](OutOfVatEntry& e) { e.amount = {}; }, "NON E' STATO INSERITO L'IMPORTO"},
      {"a date outside the year", [](OutOfVatEntry& e) { e.registrationDate = "10/05/2015"; },
       "La data inserita non è valida"},
  };
  for (const auto& c : told) {
    SCOPED_TRACE(c.what);
    OutOfVatEntry entry = amount();
    c.change(entry);
    const Outcome outcome = RegisterOutOfVatAmount(entry);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.style, 48);
    EXPECT_EQ(outcome.title, "Errore");
  }
}

TEST_F(OutOfVat, AKeyTakenInTheJournalMovesTheNumberOnWithTheRecord) {
  SalesJournalRecord foreign;
  foreign.RegistrationNumber = "00000099";
  putRecord("iv", " 42", foreign.toRecord());
  EXPECT_EQ(registered(amount(OutOfVatJournal::Sales)), "00000043");
  const std::vector<std::string> lines = dumpDataFile(dataFileName("iv"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[2].starts_with(" 43|05|")) << lines[2];
  EXPECT_NE(lines[2].find("|00000043|"), std::string::npos) << lines[2];
  EXPECT_EQ(counter("iv"), 43);
}

TEST_F(OutOfVat, AJournalThatCannotBeOpenedOrAFullDiskWritesNoRecord) {
  const std::vector<std::string> before = journals();
  ASSERT_EQ(datafiles::kill(dataFileName("ic")), 0);
  messages.clear();
  EXPECT_TRUE(RegisterOutOfVatAmount(amount(OutOfVatJournal::Receipts)).failed());
  EXPECT_FALSE(messages.shown().empty());
  EXPECT_EQ(counter("iv"), 41);

  // A number taken for an insert that then fails stays used; the journal gets nothing.
  expectFullDiskLeavesNothing(messages, [] { return RegisterOutOfVatAmount(amount(OutOfVatJournal::Sales)); },
                              [] { return dumpDataFile(dataFileName("iv")); });
  EXPECT_EQ(dumpDataFile(dataFileName("iv")).size(), 2u);
}

int exitCode(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The disk fails the n-th sync of a registration, for every n: the amount is registered exactly
// when it is in the journal, and one registered with a failure is told once as not confirmed by
// the disk, never as a failure the operator would answer by registering it under a second number.
TEST_F(OutOfVat, AnAmountTheDiskDidNotConfirmIsRegisteredAndToldOnce) {
  int notConfirmed = 0;
  size_t before = 0;
  failEachSyncInTurn(
      [&] {
        processEvents();  // each registration is an action of its own
        before = dumpDataFile(dataFileName("ia")).size();
        messages.clear();
        return RegisterOutOfVatAmount(amount());
      },
      [&](const Outcome& outcome) {
        const size_t after = dumpDataFile(dataFileName("ia")).size();
        EXPECT_EQ(after, outcome.done() ? before + 1 : before);
        if (outcome.done() && !messages.shown().empty()) {
          ++notConfirmed;
          ASSERT_EQ(messages.shown().size(), 1u);
          EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(isam::NotConfirmed)));
        }
      });
  EXPECT_GT(notConfirmed, 0);
}

TEST_F(OutOfVat, RegistrationsOfThreeWorkstationsNeverShareANumber) {
  constexpr int Each = 6;
  auto inChild = [](std::function<bool(int)> registerOne) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    reopenInChild();
    for (int i = 0; i < Each; ++i)
      if (!registerOne(i)) ::_exit(99);
    ::_exit(0);
  };
  const pid_t purchases = inChild([](int) { return RegisterOutOfVatAmount(amount()).done(); });
  const pid_t receipts = inChild([](int) { return RegisterOutOfVatAmount(amount(OutOfVatJournal::Receipts)).done(); });
  const pid_t invoices = inChild([](int i) {
    JournalEntry e = invoice();
    e.documentNumber = QString::number(100 + i);
    JournalRegistration done;
    return RegisterSalesInvoice(e, done).done();
  });
  EXPECT_EQ(exitCode(purchases), 0);
  EXPECT_EQ(exitCode(receipts), 0);
  EXPECT_EQ(exitCode(invoices), 0);
  // Every counter value keys one record or numbers one registration, in one journal only.
  std::multiset<int> used;
  std::set<std::string> invoiceNumbers;
  for (const char* file : {"ia", "iv", "ic"})
    for (const std::string& line : dumpDataFile(dataFileName(file))) {
      used.insert(std::stoi(line.substr(0, line.find('|'))));
      const size_t numberAt = line.find("|000000");
      const std::string number = line.substr(numberAt + 1, 8);
      if (file == std::string("iv") && line.find("|00062|") != std::string::npos) invoiceNumbers.insert(number);
    }
  for (const std::string& number : invoiceNumbers) used.insert(std::stoi(number));
  EXPECT_EQ(invoiceNumbers.size(), size_t(Each));
  // The earlier invoice's line " 2", the two kinds of amounts, two lines and a number per invoice.
  EXPECT_EQ(used.size(), size_t(1 + 5 * Each));
  EXPECT_EQ(std::set<int>(used.begin(), used.end()).size(), used.size());
}

TEST_F(OutOfVat, TheWindowRegistersClearsForTheNextAmountAndKeepsTheJournal) {
  Form& w = openEntry();
  processEvents();
  EXPECT_TRUE(w.isChecked("Option1"));
  EXPECT_EQ(focusedControl(w), "text1");
  EXPECT_EQ(w.text("text1"), "__/__/2016");
  // The date left untouched is today's.
  leaveField(w, "text1");
  EXPECT_EQ(w.text("text1"), TodayText);
  type(w, "text20", QString(35, u'c'));
  EXPECT_EQ(w.text("text20").size(), 29);
  type(w, "text20", "Interessi attivi");
  type(w, "text6", "-12,5");
  messages.clear();
  type(w, "text5", QString(35, u'x'));
  EXPECT_EQ(w.text("text5").size(), 30);
  processEvents();
  EXPECT_EQ(focusedControl(w), "text5");
  EXPECT_GT(messages.beeps(), 0);
  type(w, "text5", "Fitti attivi");
  click(w, "Option2");
  click(w, "command1");
  processEvents();
  const std::vector<std::string> sales = dumpDataFile(dataFileName("iv"));
  ASSERT_EQ(sales.size(), 2u);
  EXPECT_EQ(sales[1], " 42|05||||0|||0|15/05/2016|-12.5|00052|Interessi attivi|20160515|00000042|0|0||");
  EXPECT_EQ(shown(w), (QStringList{"__/__/2016", "", "", "", "Option2"}));
  EXPECT_EQ(focusedControl(w), "text1");
}

// The disk fills after 0, 1, 2 ... writes until "&Registra" gets through: each failure is told,
// the window stays open with everything typed, and no journal gets a record.
TEST_F(OutOfVat, AFailedWriteKeepsTheWindowWithWhatWasTyped) {
  Form& w = openEntry();
  type(w, "text1", "10/05/2016");
  type(w, "text20", "Bolli");
  type(w, "text6", "16");
  type(w, "text5", "Fitti attivi");
  click(w, "Option3");
  const QStringList typed = shown(w);
  ASSERT_EQ(typed, (QStringList{"10/05/2016", "Bolli", "16,00", "Fitti attivi", "Option3"}));
  auto records = [] {
    std::vector<std::string> lines;
    for (const char* file : {"ia", "iv", "ic"})
      for (const std::string& line : dumpDataFile(dataFileName(file))) lines.push_back(file + ("|" + line));
    return lines;
  };
  const std::vector<std::string> before = records();
  for (int writes = 0;; ++writes) {
    SCOPED_TRACE(writes);
    ASSERT_LT(writes, 500);
    messages.clear();
    isam::setDiskFullAfterWrites(writes);
    click(w, "command1");
    isam::setDiskFullFault(false);
    processEvents();
    if (records() != before) break;
    EXPECT_FALSE(messages.shown().empty());
    ASSERT_FALSE(w.isClosed());
    ASSERT_EQ(shown(w), typed);
  }
  // The write that got through is the one typed, and only then does the window clear.
  const std::vector<std::string> added = addedLines(before, records());
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(added[0].starts_with("ic|")) << added[0];
  EXPECT_NE(added[0].find("|Bolli|"), std::string::npos) << added[0];
  EXPECT_EQ(shown(w), (QStringList{"__/__/2016", "", "", "", "Option3"}));
  // Numbers taken by inserts that failed stay used: the journal's own write failed too.
  EXPECT_GT(counter("iv"), 42);
}

TEST_F(OutOfVat, TheDateFieldRefusesTodayOutsideTheWorkingYear) {
  TodayText = "02/01/2017";
  Form& w = openEntry();
  messages.clear();
  leaveField(w, "text1");
  processEvents();
  EXPECT_EQ(w.text("text1"), "02/01/2017");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"La data inserita non è valida", 48, "Errore"}}));
  EXPECT_EQ(focusedControl(w), "text1");
}

class OutOfVatRevision : public OutOfVat {
 protected:
  void SetUp() override {
    OutOfVat::SetUp();
    ASSERT_EQ(registered(amount()), "00000042");
  }
};

TEST_F(OutOfVatRevision, OpensOnTheRegistrationAndChangesNothing) {
  OutOfVatEntry receipts = amount(OutOfVatJournal::Receipts);
  receipts.registrationDate = "03/02/2016";
  ASSERT_EQ(registered(receipts), "00000043");
  const std::vector<std::string> withReceipts = journals();
  const struct {
    const char* what;
    QString number, code;
    QStringList shown;
  } cases[] = {
      {"purchases", "00000042", "1", {"10/05/2016", "Bolli", "16,00", "Merci c/acquisti", "Option1"}},
      {"any other code searches purchases", "00000042", "9", {"10/05/2016", "Bolli", "16,00", "Merci c/acquisti", "Option1"}},
      {"a receipts date rebuilt from its key", "00000043", "3", {"03/02/2016", "Bolli", "16,00", "Merci c/acquisti", "Option3"}},
      {"a number nothing carries", "00000077", "2", {"__/__/____", "", "", "", "Option2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    revise(c.number, c.code, [&](Form& w) {
      EXPECT_EQ(shown(w), c.shown);
      // Passing through the date keeps it.
      focusControl(w, "text1");
      EXPECT_EQ(w.text("text1"), c.shown[0]);
      // "&Elimina" on a number nothing carries deletes nothing.
      if (c.shown[1].isEmpty())
        click(w, "Command2");
      else
        w.unload();
    });
    if (QString(c.what) == "a number nothing carries") {
      EXPECT_EQ(journals(), withReceipts);
    }
  }
}

TEST_F(OutOfVatRevision, RegistraWritesItAgainUnderANewNumberInTheJournalChosen) {
  const struct {
    const char* what;
    std::function<void(Form&)> change;
    const char* journal;
  } cases[] = {
      {"unchanged", [](Form&) {}, "ia"},
      {"moved to sales", [](Form& w) { click(w, "Option2"); }, "iv"},
  };
  int number = 42;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString old = QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
    revise(old, "1", [&](Form& w) {
      c.change(w);
      click(w, "command1");
    });
    ++number;
    const std::vector<std::string> lines = dumpDataFile(dataFileName(c.journal));
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with(" " + std::to_string(number) + "|05|")) << lines.back();
    EXPECT_NE(lines.back().find("|Bolli|"), std::string::npos);
    EXPECT_NE(lines.back().find(QStringLiteral("|%1|").arg(number, 8, 10, QLatin1Char('0')).toStdString()),
              std::string::npos);
    EXPECT_EQ(dumpDataFile(dataFileName("ia")).size(), c.journal == std::string("ia") ? 1u : 0u);
  }
  EXPECT_EQ(counter("iv"), 44);
}

TEST_F(OutOfVatRevision, AFailedWriteKeepsTheOldRecordAndNothingOfTheNew) {
  const std::vector<std::string> sales = dumpDataFile(dataFileName("iv"));
  const LoadedOutOfVatAmount loaded = loadOutOfVatAmount(OutOfVatJournal::Purchases, "00000042");
  ASSERT_TRUE(loaded.found());
  OutOfVatEntry moved = loaded.entry;
  moved.journal = OutOfVatJournal::Sales;
  expectFullDiskLeavesNothing(messages, [&] { return RegisterOutOfVatAmount(moved, &loaded); }, [] {
    return std::pair(dumpDataFile(dataFileName("ia")), dumpDataFile(dataFileName("iv")));
  });
  EXPECT_TRUE(dumpDataFile(dataFileName("ia")).empty());
  EXPECT_EQ(dumpDataFile(dataFileName("iv")).size(), sales.size() + 1);
}

TEST_F(OutOfVatRevision, AFailureKeepsTheWindowAndEliminaRemovesTheRecord) {
  const std::vector<std::string> purchases = dumpDataFile(dataFileName("ia"));
  revise("00000042", "1", [&](Form& w) {
    isam::setDiskFullAfterWrites(0);
    messages.clear();
    click(w, "command1");
    isam::setDiskFullFault(false);
    processEvents();
    EXPECT_FALSE(messages.shown().empty());
    EXPECT_FALSE(w.isClosed());
    EXPECT_EQ(dumpDataFile(dataFileName("ia")), purchases);
    messages.clear();
    click(w, "Command2");
    EXPECT_TRUE(messages.shown().empty());
  });
  EXPECT_TRUE(dumpDataFile(dataFileName("ia")).empty());
}

} // namespace
} // namespace zenfo::test
