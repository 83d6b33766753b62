// The registration windows REGRAK ("Kra") and REGRA ("ra") driven by name: refusals, the record
// written, what the window keeps for the next payment, and the payee field.
#include "withholding_fixture.h"

#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/hint_line.h"
#include "common/ui/lookups/ricerca.h"
#include "withholding/cu_causale.h"
#include "withholding/ui/REGRA.h"
#include "withholding/ui/REGRAK.h"

#include <QComboBox>
#include <QListWidget>

namespace zenfo::test {
namespace {

// The stored line of a record: key, the fields given, then the spares as zeros and empty texts.
std::string storedLine(const std::string& fields, int spareAmounts, int spareTexts) {
  // The caller gives the fields already joined by bars and each spare adds its own bar first, so
  // storedLine("a", 2, 1) gives "a|0|0|" and the last empty text shows only as a closing bar.
  std::string line = fields;
  for (int i = 0; i < spareAmounts; ++i) line += "|0";
  for (int i = 0; i < spareTexts; ++i) line += "|";
  return line;
}

// Shared base of the tests of both windows. It drives the controls by name, so the same helpers
// serve REGRAK and REGRA, and a control that exists in only one of them may be named only from
// that window's tests.
class RegistrationWindowTest : public WithholdingTest {
 protected:
  template <class W>
  Form* open() {
    // The lookup windows are registered before the window opens, because F5 on the payee field
    // opens one of them, ricerca3, by name.
    registerLookupWindows();
    Form* w = openWindow(QString::fromLatin1(W::WindowName), [] { return new W; }, OpenMode::Child);
    activateWindow(w);
    return w;
  }
  void setAmount(const char* name, const char* value) {
    // Writes the value straight into the control, without focusing or leaving it as typeInto does.
    // The parsed result is dereferenced unchecked, so the text must be a readable amount, with a
    // point for the decimals, while typed amounts use a comma.
    window->control<AmountField>(QString::fromLatin1(name))->setValue(*Currency::fromText(QString::fromLatin1(value)));
  }
  void chooseCausale(const QString& code) {
    auto* combo = window->control<QComboBox>("Combo801");
    // Picks the entry by its code and not by its position. A code that no entry has leaves the
    // selection as it was, so a misspelt one shows only in the stored record.
    for (int i = 0; i < combo->count(); ++i)
      if (cuCausaleCodeOf(combo->itemText(i)) == code) combo->setCurrentIndex(i);
  }
  // Index 0 is the empty entry, meaning no code chosen; 1 to 3 are stored in the record as that
  // same number.
  void chooseCode(int index) { window->control<QComboBox>("Combo806")->setCurrentIndex(index); }
  void typeInto(const char* name, const QString& text) {
    // Goes through the field as a user would: the old text is cleared so that it cannot mix with
    // the new, and leaving the field sets off its check or calculation. A refused payee therefore
    // keeps the focus here.
    focusControl(*window, name);
    window->setText(name, QString());
    typeText(*window, name, text);
    leaveField(*window, name);
  }

  // Null until the SetUp of a derived class opens its window; the helpers above use it without a
  // check.
  Form* window = nullptr;
};

// ---- REGRAK ----------------------------------------------------------------------------------

class RegrakTest : public RegistrationWindowTest {
 protected:
  void SetUp() override {
    // The base SetUp comes first, since the window needs the fixture's data and start-up date when
    // it opens.
    RegistrationWindowTest::SetUp();
    window = open<REGRAK>();
  }
  // A payment that passes every check.
  void fillValid() {
    // Sets neither the causale, the code nor Text805 and Text807, so these keep what the window
    // already holds. It also writes the payee, so a test that wants another name must set it
    // afterwards.
    window->setText("text1", "05/03/2016");
    window->setText("text50", "Verdi Spa");
    setAmount("Text804", "1000");
    setAmount("Text808", "1000");
    setAmount("Text809", "200");
  }
};

TEST_F(RegrakTest, OpensOnTheStartUpDateWithTheFirstCausaleAndZeroAmounts) {
  EXPECT_EQ(window->windowTitle(), "Registrazione ritenuta d'acconto");
  EXPECT_EQ(window->text("text1"), "15/05/2016");
  EXPECT_EQ(window->text("Combo801"), cuCausaleEntries().first());
  EXPECT_EQ(window->control<QComboBox>("Combo801")->count(), 27);
  auto* code = window->control<QComboBox>("Combo806");
  EXPECT_EQ(code->count(), 4);
  EXPECT_EQ(code->currentText(), "");
  for (const char* name : {"Text804", "Text805", "Text807", "Text808", "Text809"}) EXPECT_EQ(window->text(name), "0,00") << name;
}

// From one row to the next a single entry is put right, so each message proves that the check
// before it has passed and that this one comes ahead of those still failing.
TEST_F(RegrakTest, TheRefusalsComeInTheirOrderAndWriteNothing) {
  const struct {
    const char* date;
    const char* gross;
    const char* withholding;
    const char* supplier;
    const char* message;
    const char* focus;
  } cases[] = {
      // Each case fails every later check as well.
      {"31/04/2016", "0", "0", "", "La data inserita non è valida", "text1"},
      {"05/03/2016", "0", "0", "", "Non è stato inserito l'importo lordo", "Text804"},
      {"05/03/2016", "1000", "0", "", "Non è stato inserito l'importo r.a.", nullptr},
      {"05/03/2016", "1000", "200", "", "Non è stato inserito il fornitore", nullptr},
      {"05/03/2016", "1000", "200", "Verdi Spa", "Non è stato selezionato il codice per altre somme non soggette", nullptr},
  };
  // The focus is taken off the date before the first row writes 31/04/2016 there. Leaving text1
  // with that date would set off the field's own check before the click.
  focusControl(*window, "text50");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The first row ends with the focus on text1, so a valid date has to be in place before the
    // focus moves on. The messages are cleared only after that move, so that the click alone is
    // counted.
    window->setText("text1", c.date);
    focusControl(*window, "text50");
    messages.clear();
    window->setText("text50", c.supplier);
    setAmount("Text804", c.gross);
    // An amount of 50 in Text807 together with code index 0 makes the last check fail in every
    // row.
    setAmount("Text807", "50");
    setAmount("Text808", "100");
    setAmount("Text809", c.withholding);
    chooseCode(0);
    click(*window, "command1");
    // Comparing the whole list proves that the confirmation stops at its first refusal: one box
    // and one beep for each click.
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{c.message, 48, "Errore"}}));
    EXPECT_EQ(messages.beeps(), 1);
    // A null focus means that the row makes no claim about where the focus lands.
    if (c.focus) {
      EXPECT_EQ(focusedControl(*window), c.focus);
    }
    EXPECT_EQ(window->text("text50"), c.supplier);  // the window keeps what was typed
  }
  EXPECT_TRUE(dump("Kra").empty());
  // The checks run before a number is taken, so a refused payment leaves no gap in the numbering.
  EXPECT_EQ(counter("mra"), 0);
}

// Follows one payment from typing to the stored line. Typing is needed here in place of setAmount,
// because the taxable amount in Text808 is proposed as the fields are left.
TEST_F(RegrakTest, ARegistrationStoresEveryFieldAndKeepsTheDateAndCausaleForTheNext) {
  focusControl(*window, "text1");
  window->setText("text1", "05/03/2016");
  typeInto("text50", "Verdi Spa");
  chooseCausale("L1");
  typeInto("Text804", "1000");
  EXPECT_EQ(window->text("Text808"), "1.000,00");  // proposed as the gross is left
  typeInto("Text805", "100,5");
  typeInto("Text807", "200");
  // 1000 less 100,50 in Text805 and 200 in Text807 leaves 699,50.
  EXPECT_EQ(window->text("Text808"), "699,50");
  chooseCode(1);
  typeInto("Text809", "139,90");
  click(*window, "command1");

  EXPECT_TRUE(messages.shown().empty());
  // The line holds the number, the date as year, month and day, the supplier's key, that key
  // joined to the date, and the causale. Then come Text804, Text805 and Text807, the code, Text808
  // and Text809, so the code stands between the amounts.
  EXPECT_EQ(dump("Kra"), std::vector<std::string>{storedLine(
                             "00000001|20160305|00061|0006120160305|L1|1000|100.5|200|1|699.5|139.9", 23, 6)});
  EXPECT_EQ(window->text("text1"), "05/03/2016");
  EXPECT_EQ(cuCausaleCodeOf(window->text("Combo801")), "L1");
  EXPECT_EQ(window->text("text50"), "");
  for (const char* name : {"Text804", "Text805", "Text807", "Text808", "Text809"}) EXPECT_EQ(window->text(name), "0,00") << name;
  EXPECT_EQ(window->text("Combo806"), "");
  // The focus returns to the payee, the first field to fill again, since the date and causale are
  // kept.
  EXPECT_EQ(focusedControl(*window), "text50");
}

TEST_F(RegrakTest, AFailedInsertKeepsEveryFieldOnScreen) {
  // The fault lets the counter's writes through and stops the insert's.
  int writes = 0;
  // Each round allows one more write, until the counter reaches 1 and the insert is the one that
  // fails. In earlier rounds the counter stays at 0, and the limit of 200 keeps the loop from
  // running on if that point is never met.
  for (; writes < 200; ++writes) {
    setCounter("mra", 0);
    fillValid();
    isam::setDiskFullAfterWrites(writes);
    click(*window, "command1");
    // The fault is lifted before the counter is read and before the next round resets it, so only
    // the click meets a full disk.
    isam::setDiskFullFault(false);
    if (counter("mra") == 1) break;
  }
  ASSERT_LT(writes, 200);
  EXPECT_TRUE(dump("Kra").empty());
  // The earlier rounds leave their own messages in the list, so only the last one belongs to the
  // failed insert.
  EXPECT_EQ(messages.shown().back(), errorBox(" 11", "registrazione dati", "ritenute acconto", " 8852"));
  EXPECT_EQ(window->text("text50"), "Verdi Spa");
  EXPECT_EQ(window->text("Text804"), "1.000,00");
  EXPECT_EQ(window->text("Text809"), "200,00");
}

// A zero withholding is accepted in the second row, where the whole 1000 is in Text807 and nothing
// is taxable. The refusal test has the same zero with a taxable 100, and there it stops the
// payment.
TEST_F(RegrakTest, PaymentsWithoutWithholdingOrWithACodeAloneAreRegistered) {
  const struct {
    const char* causale;
    const char* other;
    int code;
    const char* taxable;
    const char* withholding;
    const char* stored;
  } cases[] = {
      {"A", "0", 2, "1000", "200", "A|1000|0|0|2|1000|200"},  // a code with no amount is kept
      {"Z", "1000", 3, "0", "0", "Z|1000|0|1000|3|0|0"},    // wholly not subject
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The window keeps the causale of the previous row, and fillValid restores only part of the
    // form, so each row sets the causale, Text807, the code and the last two amounts itself.
    fillValid();
    chooseCausale(c.causale);
    setAmount("Text807", c.other);
    chooseCode(c.code);
    setAmount("Text808", c.taxable);
    setAmount("Text809", c.withholding);
    click(*window, "command1");
    EXPECT_TRUE(messages.shown().empty());
    const std::vector<std::string> lines = dump("Kra");
    ASSERT_EQ(lines.size(), std::size_t(++number));
    // The row's position gives both the expected count and the key. The seven fixed zeros fit only
    // numbers of one digit, so the table must stay under ten rows.
    EXPECT_EQ(lines.back(), storedLine("0000000" + std::to_string(number) + "|20160305|00061|0006120160305|" + c.stored, 23, 6));
  }
}

// Names are checked twice, on leaving the field and again on confirming. Both times a refused name
// gives one beep, no box, and the focus on the payee.
TEST_F(RegrakTest, AnAgentIsAcceptedWhileCustomersAndUnknownNamesAreNot) {
  typeInto("text50", "Agenzia Rossi");
  EXPECT_EQ(focusedControl(*window), "Combo801");
  EXPECT_EQ(messages.beeps(), 0);

  for (const char* name : {"Bianchi Srl", "Spese varie", "Nessuno"}) {
    SCOPED_TRACE(name);
    messages.clear();
    window->setText("text50", QString());
    typeInto("text50", name);
    EXPECT_EQ(focusedControl(*window), "text50");
    EXPECT_EQ(messages.beeps(), 1);

    // Put there without leaving the field: the confirmation resolves the name again.
    window->setText("text50", QString());
    // The payee is emptied first because a refused name holds the focus in its field. The name
    // goes in after fillValid, which writes Verdi Spa over it, and with the focus on text1, so
    // that only the confirmation can refuse it.
    focusControl(*window, "text1");
    fillValid();
    window->setText("text50", name);
    messages.clear();
    click(*window, "command1");
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(focusedControl(*window), "text50");
  }
  EXPECT_TRUE(dump("Kra").empty());
  EXPECT_EQ(counter("mra"), 0);

  window->setText("text50", QString());
  focusControl(*window, "text1");
  fillValid();
  window->setText("text50", "  Agenzia Rossi ");  // the blanks around a name do not count
  click(*window, "command1");
  ASSERT_EQ(dump("Kra").size(), 1u);
  // The first 37 characters run from the number to the supplier key joined to the date: 8, 8, 5
  // and 13 characters and three bars. Number 00000001 also shows that the refused names used none.
  EXPECT_EQ(dump("Kra")[0].substr(0, 37), "00000001|20160305|00063|0006320160305");
}

TEST_F(RegrakTest, F5AndTheTypeAheadOfferSuppliersOnly) {
  // A second agent is added so that "Age" has accounts beginning with it. Agents may be registered
  // as payees, yet neither the list nor the type-ahead may offer them.
  putAccount("00064", "Agenzia Verdi", "ag");
  QStringList listed;
  // The handler must be in place before F5 is pressed, since it runs while the list is open. It
  // notes the rows and then takes the current one with Return.
  modals.expect("ricerca3", [&](Form& list) {
    for (int i = 0; i < list.control<QListWidget>("List1")->count(); ++i)
      listed << list.control<QListWidget>("List1")->item(i)->text();
    pressKey(list, "List1", Qt::Key_Return);
  });
  focusControl(*window, "text50");
  EXPECT_EQ(hintLineText(), SearchHintText);
  pressF5(*window, "text50");
  EXPECT_EQ(listed, (QStringList{"Verdi Spa", "Viola Snc"}));
  EXPECT_EQ(window->text("text50"), "Verdi Spa");

  AutoCompleteParam = true;
  window->setText("text50", QString());
  // "Age" stays as typed, though two agents begin that way, while "Vio" is completed to the
  // supplier's full name.
  typeText(*window, "text50", "Age");
  EXPECT_EQ(window->text("text50"), "Age");
  window->setText("text50", QString());
  typeText(*window, "text50", "Vio");
  EXPECT_EQ(window->text("text50"), "Viola Snc");
  pressKey(*window, "text50", Qt::Key_F9);
  EXPECT_EQ(window->text("text50"), "Viola Snc");
}

TEST_F(RegrakTest, DatesAndAmountsAreCheckedAsTheyAreTyped) {
  focusControl(*window, "text1");
  // A real date, but outside the working year 2016, so the field refuses it and keeps the focus.
  window->setText("text1", "05/03/2015");
  leaveField(*window, "text1");
  EXPECT_EQ(focusedControl(*window), "text1");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  window->setText("text1", "");
  leaveField(*window, "text1");  // left untouched: the start-up date
  EXPECT_EQ(window->text("text1"), "15/05/2016");
  EXPECT_EQ(focusedControl(*window), "text50");

  focusControl(*window, "Text804");
  window->setText("Text804", "");
  // Of the thirteen digits typed the field keeps eleven. The keypad's decimal key then enters a
  // comma, and from "5a,6" the letter and the second comma are dropped, which leaves
  // 12345678901,56.
  typeText(*window, "Text804", "1234567890123");
  pressKeypadDecimal(*window, "Text804");
  typeText(*window, "Text804", "5a,6");
  EXPECT_EQ(window->text("Text804"), "12345678901,56");
}

// ---- REGRA -----------------------------------------------------------------------------------

class RegraTest : public RegistrationWindowTest {
 protected:
  RegraTest() {
    // Set in the constructor because the test framework builds the object before it calls SetUp,
    // where the window opens on this date.
    year = "2014";
    today = "20/11/2014";
  }
  void SetUp() override {
    RegistrationWindowTest::SetUp();
    window = open<REGRA>();
  }
};

class Regra2015Test : public RegraTest {
 protected:
  Regra2015Test() {
    // This constructor runs after the one of RegraTest and before SetUp, so its year and date
    // replace those of 2014 before the window opens.
    year = "2015";
    today = "20/11/2015";
  }
};

// The amount paid is Text2 plus text3 less the withholding: 1000 - 200 = 800, then 950 with 150 in
// text3, then 1150 - 40 = 1110 at a rate of 4.
TEST_F(RegraTest, TheWithholdingIsComputedFromTheRateAndATypedOneStays) {
  EXPECT_EQ(window->text("text1"), "20/11/2014");
  EXPECT_EQ(window->text("Text4"), "20,00");
  typeInto("Text2", "1000");
  EXPECT_EQ(window->text("Text5"), "200,00");
  EXPECT_EQ(window->text("text7"), "800,00");
  typeInto("text3", "150");
  EXPECT_EQ(window->text("text7"), "950,00");
  typeInto("Text4", "4");
  EXPECT_EQ(window->text("Text5"), "40,00");
  EXPECT_EQ(window->text("text7"), "1.110,00");
  window->setText("Text5", "");
  typeInto("Text5", "39");
  EXPECT_EQ(window->text("Text5"), "39,00");
  // With the typed 39 the sum would come to 1.111,00; the amount paid stays as it was at the
  // computed 40,00.
  EXPECT_EQ(window->text("text7"), "1.110,00");  // not worked out again
}

TEST_F(RegraTest, ARegistrationStoresTheRecordAndKeepsTheDateAndRate) {
  window->setText("text1", "10/02/2014");
  typeInto("text50", "Verdi Spa");
  typeInto("Text2", "33,33");
  typeInto("text3", "10");
  typeInto("Text6", "Consulenza & co.");
  click(*window, "command1");
  EXPECT_TRUE(messages.shown().empty());
  // 20 per cent of 33.33 is 6.666, stored as 6.67, and the amount paid is 33.33 + 10 - 6.67 =
  // 36.66. The rate is stored between the amounts it works on and the withholding.
  EXPECT_EQ(dump("ra"), std::vector<std::string>{storedLine(
                            "00000001|20140210|00061|0006120140210|33.33|10|20|6.67|36.66|Consulenza & co.|0|||", 4, 0)});
  EXPECT_EQ(window->text("text1"), "10/02/2014");
  EXPECT_EQ(window->text("Text4"), "20,00");
  for (const char* name : {"Text2", "text3", "Text5", "text7"}) EXPECT_EQ(window->text(name), "0,00") << name;
  EXPECT_EQ(window->text("text50"), "");
  EXPECT_EQ(window->text("Text6"), "");
  EXPECT_EQ(focusedControl(*window), "text50");
}

// An incomplete payment is passed over in silence, with the focus left on the button; only the
// date of another year brings a message and moves the focus.
TEST_F(RegraTest, IncompletePaymentsAndDatesOfAnotherYearWriteNothing) {
  const struct {
    const char* date;
    const char* supplier;
    const char* paid;
    const char* withholding;
    bool dateMessage;
  } cases[] = {
      {"10/02/2014", "", "800", "200", false},
      {"10/02/2014", "Verdi Spa", "0", "200", false},
      {"10/02/2014", "Verdi Spa", "800", "0", false},
      {"10/02/2015", "Verdi Spa", "800", "200", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.supplier + " " + c.paid + " " + c.withholding);
    messages.clear();
    window->setText("text1", c.date);
    window->setText("text50", c.supplier);
    setAmount("Text2", "1000");
    // Written directly so that the amounts can disagree: 1000 less 200 would give 800, yet the
    // second row needs a payment of zero.
    setAmount("Text5", c.withholding);
    setAmount("text7", c.paid);
    // Starting from Text6 makes the focus found afterwards, on command1 or text1, a result of the
    // click.
    focusControl(*window, "Text6");
    click(*window, "command1");
    if (c.dateMessage) {
      EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
      EXPECT_EQ(focusedControl(*window), "text1");
    } else {
      EXPECT_TRUE(messages.shown().empty());
      EXPECT_EQ(messages.beeps(), 0);
      EXPECT_EQ(focusedControl(*window), "command1");
    }
  }
  EXPECT_TRUE(dump("ra").empty());
  EXPECT_EQ(counter("mra"), 0);
}

// The working year stops the registration only on confirming, before a number is taken. Unlike the
// refusals of REGRAK, this message comes without a beep.
TEST_F(Regra2015Test, FromTheWorkingYear2015ItOnlySaysSo) {
  window->setText("text50", "Verdi Spa");
  typeInto("Text2", "1000");
  EXPECT_EQ(window->text("Text5"), "200,00");  // it computes as usual
  click(*window, "command1");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Non utilizzare questa procedura per le registrazioni dal 2015.", 48, "Attenzione"}}));
  EXPECT_EQ(messages.beeps(), 0);
  EXPECT_TRUE(dump("ra").empty());
  EXPECT_EQ(counter("mra"), 0);
}

} // namespace
} // namespace zenfo::test
