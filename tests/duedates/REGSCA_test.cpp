// The manual due-date window driven as the operator does: the party options and their fields,
// the party name checked and completed by the option, the date fields, a registration that
// empties the window for the next one.
#include "duedates/ui/REGSCA.h"

#include "common/residual_handover.h"
#include "due_date_window_fixture.h"
#include "common/record_lock_wait.h"
#include "support/other_process.h"
#include "support/data_seeding.h"

#include <QPointer>
#include <QLineEdit>

#include <chrono>
#include <thread>

namespace zenfo::test {
namespace {

class REGSCATest : public DueDateWindowTest {
protected:
  void SetUp() override {
    DueDateWindowTest::SetUp();
    party("00050", "ROSSI & FIGLI", "c");
    party("00051", "ROSSINI SPA", "f");
    party("00052", "ROSSO AGENTE", "ag");
    window = openWindow(REGSCA::WindowName, [] { return new REGSCA; }, OpenMode::Child);
    ASSERT_TRUE(window);
  }

  void typeDate(const QString& field, const QString& digits) {
    focusControl(*window, field);
    typeText(*window, field, digits);
  }

  void fill(const QString& name, const QString& invoiceDate, const QString& amount, const QString& dueDate) {
    typeText(*window, "text1", name);
    typeDate("text3", invoiceDate);
    typeText(*window, "Text4", amount);
    typeDate("Text5", dueDate);
  }

  Form* window = nullptr;
};

TEST_F(REGSCATest, RegistersACustomerDueDateAndEmptiesTheFieldsForTheNext) {
  EXPECT_TRUE(window->isChecked("Option1"));
  EXPECT_TRUE(window->isChecked("Option3"));
  EXPECT_EQ(window->text("Label1"), "Cliente:");
  EXPECT_TRUE(controlNamed(*window, "Text2")->isVisible());
  EXPECT_FALSE(controlNamed(*window, "Text2F")->isVisible());

  click(*window, "Option4");
  fill("ROSSI & FIGLI", "1501", "100,5", "28022016");
  typeText(*window, "Text2", "12");
  click(*window, "command1");

  EXPECT_EQ(book("sd"), std::vector<std::string>{"00000001|00012|20160115|00050|100.5|20160228||0005020160228|rb||||0|0"});
  for (const char* field : {"text1", "Text2", "Text2F"}) EXPECT_EQ(window->text(field), "") << field;
  EXPECT_EQ(window->lineEdit("Text4")->text(), "");
  for (const char* field : {"text3", "Text5"}) EXPECT_EQ(window->text(field), "__/__/____") << field;
  EXPECT_TRUE(window->isChecked("Option1"));
  EXPECT_TRUE(window->isChecked("Option4"));
  EXPECT_EQ(focusedControl(*window), "text1");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(REGSCATest, RegistraWaitsForTheCounterAnotherWorkstationHoldsThenRegisters) {
  Turn held, release;
  const pid_t other = runElsewhere([&] {
    int32_t counters = 0;
    if (datafiles::open(dataFileName("pr"), counters) != 0) return 90;
    if (VmxLock(counters, "scaclird") != 0) return 91;
    if (!held.give() || !release.take()) return 92;
    return VmxUnlock(counters, "scaclird") == 0 ? 0 : 93;
  });
  ASSERT_TRUE(held.take());
  // The other workstation lets go once this one waits; each pause is the wait's own.
  bool waited = false;
  setLockWaitClockForTests({[] { return std::chrono::steady_clock::now(); }, [&](std::chrono::milliseconds) {
                              if (!waited) waited = release.give();
                              std::this_thread::sleep_for(std::chrono::milliseconds(2));
                            }});
  fill("ROSSI & FIGLI", "1501", "100,5", "28022016");
  typeText(*window, "Text2", "12");
  click(*window, "command1");
  setLockWaitClockForTests({});
  EXPECT_TRUE(waited);
  EXPECT_EQ(exitCodeOf(other), 0);
  EXPECT_EQ(book("sd"), std::vector<std::string>{"00000001|00012|20160115|00050|100.5|20160228||0005020160228|rd||||0|0"});
  EXPECT_EQ(window->text("text1"), "");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(REGSCATest, SuppliersKeepWhatWasTypedAndTakeAgentsToo) {
  click(*window, "Option2");
  EXPECT_EQ(window->text("Label1"), "Fornitore:");
  EXPECT_FALSE(controlNamed(*window, "Text2")->isVisible());
  EXPECT_TRUE(controlNamed(*window, "Text2F")->isVisible());
  fill("ROSSO AGENTE", "1501", "20", "3103");
  typeText(*window, "Text2F", "FT/7");
  click(*window, "Option1");
  EXPECT_EQ(window->text("Label1"), "Cliente:");
  EXPECT_TRUE(controlNamed(*window, "Text2")->isVisible());
  click(*window, "Option2");
  EXPECT_EQ(window->text("text1"), "ROSSO AGENTE");
  EXPECT_EQ(window->text("Text2F"), "FT/7");
  EXPECT_EQ(window->text("text3"), "15/01/2016");
  click(*window, "command1");
  EXPECT_EQ(book("sf"), std::vector<std::string>{"00000001|FT/7|20160115|00052|20|20160331||0005220160331|rd||"});
  EXPECT_TRUE(book("sd").empty());
}

TEST_F(REGSCATest, FieldsRefuseWhatTheyCannotTake) {
  // A party of the other kind: a beep, no message, the focus kept.
  typeText(*window, "text1", "ROSSINI SPA");
  leaveField(*window, "text1");
  EXPECT_EQ(focusedControl(*window), "text1");
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(messages.shown().empty());
  window->setText("text1", QString());

  // Entering a date shows the working year; a date that does not exist keeps the focus.
  focusControl(*window, "Text5");
  EXPECT_EQ(window->text("Text5"), "__/__/2016");
  typeText(*window, "Text5", "3106");
  leaveField(*window, "Text5");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  EXPECT_EQ(focusedControl(*window), "Text5");

  // A right date lets the focus go; the confirmation then asks for the party first.
  messages.clear();
  window->lineEdit("Text5")->clear();
  typeText(*window, "Text5", "31032016");
  click(*window, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"NON E' STATO INSERITO IL CLIENTE"});
  EXPECT_EQ(focusedControl(*window), "text1");
  EXPECT_TRUE(book("sd").empty());
}

TEST_F(REGSCATest, TheNameCompletesByTheChosenKind) {
  AutoCompleteParam = true;
  typeText(*window, "text1", "ROS");
  EXPECT_EQ(window->text("text1"), "ROSSI & FIGLI");
  window->setText("text1", QString());
  click(*window, "Option2");
  typeText(*window, "text1", "ROS");
  EXPECT_EQ(window->text("text1"), "ROSSINI SPA");
  // A character typed over the proposal replaces it.
  typeText(*window, "text1", "X");
  EXPECT_EQ(window->text("text1"), "ROSX");
}

// The residual window, shown modally as the payment window shows it.
class REGSCA2Test : public REGSCATest {
protected:
  void SetUp() override {
    REGSCATest::SetUp();
    window->unload();
    window = nullptr;
    ResidualAmount = *Currency::fromText(u"40,25");
    before = dumpDataFile(dataFileName("pr"));
  }
  void show(std::function<void(Form&)> action) {
    modals.expect(REGSCA2::WindowName, std::move(action));
    showModal(new REGSCA2);
    EXPECT_TRUE(modals.allUsed());
  }
  // The rest of ROSSI & FIGLI's invoice 17 of 15/01/2016 due on 28/02/2016.
  static void oneDueDatesRest() {
    ResidualPartyKind = "c";
    ResidualPartyName = "ROSSI & FIGLI";
    ResidualInvoiceNumber = "00017";
    ResidualInvoiceDate = "15/01/2016";
    ResidualDueDate = "28/02/2016";
  }
  std::vector<std::string> before;
};

TEST_F(REGSCA2Test, OneDueDatesRestIsRegisteredAtOnceAndTheWindowCloses) {
  oneDueDatesRest();
  show([](Form& w) {
    EXPECT_EQ(w.text("Text2"), "17");
    EXPECT_TRUE(w.isChecked("Option3"));
    // Entering a filled date keeps it.
    focusControl(w, "text3");
    EXPECT_EQ(w.text("text3"), "15/01/2016");
    click(w, "command1");
  });
  EXPECT_EQ(book("sd"), std::vector<std::string>{"00000001|00017|20160115|00050|40.25|20160228||0005020160228|rd||||0|0"});
}

TEST_F(REGSCA2Test, TheCloseBoxWritesNothing) {
  oneDueDatesRest();
  show([](Form& w) {
    w.close();
    const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
    processEvents();
    EXPECT_TRUE(isClosed(guard));
  });
  EXPECT_TRUE(book("sd").empty());
  EXPECT_TRUE(book("sf").empty());
  EXPECT_EQ(dumpDataFile(dataFileName("pr")), before);
  EXPECT_TRUE(messages.shown().empty());
}

// "&Annulla" closes the window from an empty date field: the date's check does not hold it.
TEST_F(REGSCA2Test, AnnullaClosesFromAnEmptyDateField) {
  ResidualPartyKind = "c";
  ResidualPartyName = "ROSSI & FIGLI";
  ResidualInvoiceNumber = "0";
  ResidualInvoiceDate.clear();
  ResidualDueDate.clear();
  show([](Form& w) {
    focusControl(w, "Text5");
    const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
    click(w, "Command2");
    EXPECT_TRUE(isClosed(guard));
  });
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_TRUE(book("sd").empty());
}

TEST_F(REGSCA2Test, SeveralDueDatesRestAsksForTheNumberAndDatesInTurn) {
  struct Step {
    const char* prompt;
    const char* field; // then filled with `text`
    const char* text;
  };
  const struct {
    const char* kind;
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"c", "ROSSI & FIGLI",
       {{"NON E' STATO INSERITO IL NUMERO DELLA FATTURA", "Text2", "9"},
        {"NON E' STATA INSERITA LA DATA DELLA FATTURA", "text3", "15012016"},
        {"NON E' STATA INSERITA LA DATA DELLA SCADENZA", "Text5", "28022016"}}},
      {"f", "ROSSINI SPA",
       {{"NON E' STATA INSERITA LA DATA DELLA FATTURA", "text3", "15012016"},
        {"NON E' STATA INSERITA LA DATA DELLA SCADENZA", "Text5", "28022016"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ResidualPartyKind = c.kind;
    ResidualPartyName = c.name;
    ResidualInvoiceNumber = "0";
    ResidualInvoiceDate.clear();
    ResidualDueDate.clear();
    show([&](Form& w) {
      EXPECT_EQ(w.text(QString::fromLatin1(c.kind) == "c" ? "Text2" : "Text2F"), "0");
      for (const Step& step : c.steps) {
        messages.clear();
        click(w, "command1");
        EXPECT_EQ(messages.prompts(), QStringList{step.prompt});
        EXPECT_EQ(focusedControl(w), step.field);
        // Entering an empty date sets the mask alone: the year is not filled in.
        if (QString::fromLatin1(step.field) != "Text2") {
          EXPECT_EQ(w.text(step.field), "__/__/____");
        }
        w.lineEdit(step.field)->clear();
        typeText(w, step.field, step.text);
      }
      messages.clear();
      click(w, "Command2"); // the rest is not registered
    });
    EXPECT_TRUE(messages.shown().empty());
  }
  EXPECT_TRUE(book("sd").empty());
  EXPECT_TRUE(book("sf").empty());
  EXPECT_EQ(dumpDataFile(dataFileName("pr")), before);
}

} // namespace
} // namespace zenfo::test
