// Daily receipts: the split of gross amounts, the registration into "ic" and "tt", the entry
// window mcco and the revision window mcco2.
#include "journals/journal_fixture.h"

#include "common/data_file_dump.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "journals/journal_mechanics.h"
#include "journals/receipts_registration.h"
#include "journals/ui/mcco.h"
#include "journals/ui/mcco2.h"
#include "support/window_driver.h"
#include "support/data_seeding.h"

#include <QPointer>

#include <functional>

namespace zenfo::test {
namespace {

Currency amount(const char* text) { return *Currency::fromText(QString::fromLatin1(text)); }

TEST(ReceiptsVat, AGrossAmountSplitsIntoNetAndVatThatAddUpToIt) {
  const struct {
    const char* gross;
    double rate;
    const char* taxable;
    const char* vat;
  } cases[] = {
      {"100", 22, "81.97", "18.03"},
      {"122", 22, "100", "22"},
      {"13", 22, "10.65", "2.35"},   // 10.66 + VAT(10.66) 2.35 is one cent over: the VAT wins
      {"1.08", 22, "0.88", "0.20"},  // likewise from 0.89
      {"1.03", 22, "0.84", "0.19"},  // 0.84 + VAT(0.84) 0.18 is one cent under: left alone
      {"-100", 22, "-81.97", "-18.03"},
      {"-13", 22, "-10.66", "-2.34"},
      // Computed in doubles these lose the correction (0.05 + 0.01 - 0.05 is not 0.01 there)
      // or round the net the wrong way (1.17 / 1.04 is 1.125 exactly).
      {"0.05", 10, "0.04", "0.01"},
      {"0.08", 22, "0.06", "0.02"},
      {"0.13", 4, "0.12", "0.01"},
      {"1.17", 4, "1.12", "0.05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gross);
    VatCodeRecord code;
    code.VatCode = "X";
    code.VatRate = c.rate;
    const LineVat split = lineVatFromGross("X", code, amount(c.gross), true);
    ASSERT_EQ(split.kind, LineVat::Computed);
    ASSERT_TRUE(split.taxable);
    EXPECT_EQ(*split.taxable, amount(c.taxable));
    EXPECT_EQ(split.vat, amount(c.vat));
    EXPECT_EQ(*split.taxable + split.vat, amount(c.gross));
    // With the box clear the amount is the taxable one and only its VAT is computed.
    const LineVat onNet = lineVatFromGross("X", code, amount(c.gross), false);
    EXPECT_FALSE(onNet.taxable);
    EXPECT_EQ(onNet.vat, lineVat(amount(c.gross), Currency::fromDouble(c.rate)));
  }
  // A zero rate leaves the amount as typed, shows the code's description and empties the VAT.
  VatCodeRecord exempt;
  exempt.VatCode = "E10";
  exempt.VatDescription = "Esente art.10";
  const LineVat zero = lineVatFromGross("E10", exempt, amount("50"), true);
  EXPECT_EQ(zero.kind, LineVat::ZeroRate);
  EXPECT_FALSE(zero.taxable);
  EXPECT_EQ(zero.notice, "Esente art.10");
  EXPECT_EQ(zero.vatText(), QString());
}

class Receipts : public JournalTest {
 protected:
  // "ic" and "tt" and the two counters, one line each.
  static std::vector<std::string> receiptsBooks() {
    std::vector<std::string> lines;
    for (const char* file : {"ic", "tt"}) {
      lines.push_back(std::string("[") + file + "]");
      for (const std::string& line : dumpDataFile(dataFileName(file))) lines.push_back(line);
    }
    lines.push_back("[pr]");
    for (const char* name : {"iv", "dati"}) lines.push_back(std::string(name) + " " + std::to_string(counter(name).value_or(-1)));
    return lines;
  }
  // 10/05/2016: "Fitti attivi" 100 + 22% and "Ricavi vendite" 50 exempt.
  static JournalEntry receipts() {
    JournalEntry e;
    e.registrationDate = "10/05/2016";
    e.description = ReceiptsDescription;
    e.lines[0] = {"Fitti attivi", "100,00", "22", "22,00"};
    e.lines[1] = {"Ricavi vendite", "50,00", "E10", ""};
    return e;
  }
  static QString registered(const JournalEntry& entry) {
    JournalRegistration done;
    const Outcome outcome = registerReceipts(entry, done);
    EXPECT_TRUE(outcome.done()) << outcome.message.toStdString();
    return done.registrationNumber;
  }
  Form& openEntry() {
    Form* w = openWindow(mcco::WindowName, [] { return new mcco; }, OpenMode::Child);
    EXPECT_NE(w, nullptr);
    return *w;
  }
  // Opens the revision of `number` as the registration review does and hands it to `action`.
  void revise(const QString& number, std::function<void(Form&)> action) {
    LookupText = number;
    modals.expect(mcco2::WindowName, std::move(action));
    openWindow(mcco2::WindowName, [] { return new mcco2; }, OpenMode::Modal);
    EXPECT_TRUE(modals.allUsed());
  }
  static QStringList line(Form& w, int i) {
    QStringList fields;
    for (const char* name : {"controp(%1)", "imponibile(%1)", "codiva(%1)", "importoiva(%1)"})
      fields << w.text(QString::fromLatin1(name).arg(i));
    return fields;
  }
  // Leaves the VAT code field once more without typing in it.
  static void passThrough(Form& w, const QString& field) {
    focusControl(w, field);
    leaveField(w, field);
  }
};

TEST_F(Receipts, EveryRefusalWritesNothingAndTakesNoNumber) {
  using Change = std::function<void(JournalEntry&)>;
  const QString errore = "Errore";
  const struct {
    const char* what;
    Change change;
    QString message;
    QString title;
    QString focus;
    bool beep;
  } cases[] = {
      {"account without taxable amount", [](JournalEntry& e) { e.lines[2] = {"Fitti attivi", "", "22", ""}; },
       "E' STATO INSERITO IL CONTO MA NON L'IMPONIBILE", errore, "imponibile(2)", true},
      {"taxable amount without account", [](JournalEntry& e) { e.lines[2] = {"", "10,00", "22", "2,20"}; },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CONTO ", errore, "controp(2)", true},
      {"negative amount without account", [](JournalEntry& e) { e.lines[2] = {"", "-10,00", "22", "-2,20"}; },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CONTO ", errore, "controp(2)", true},
      {"taxable amount without code", [](JournalEntry& e) { e.lines[2] = {"Fitti attivi", "10,00", "", ""}; },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", errore, "codiva(2)", true},
      {"VAT without account", [](JournalEntry& e) { e.lines[2] = {"", "", "", "2,20"}; },
       "E' STATO INSERITO UN IMPORTO IVA MA NON IL CONTO", errore, "controp(2)", true},
      // Its own check ("UN IMPORTO IVA MA NON IL CODICE IVA") stands behind the taxable amount's.
      {"VAT without code", [](JournalEntry& e) { e.lines[2] = {"Fitti attivi", "10,00", "", "2,20"}; },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", errore, "codiva(2)", true},
      {"the first failing line wins", [](JournalEntry& e) {
         e.lines[2] = {"", "", "", "2,20"};
         e.lines[0].vatCode.clear();
       },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", errore, "codiva(0)", true},
      {"no line at all", [](JournalEntry& e) { e.lines = {}; }, "Non è stato inserito nessun imponibile", errore, "",
       false},
      {"an account and its code but no amounts", [](JournalEntry& e) { e.lines = {}; e.lines[0] = {"Fitti attivi", "", "22", ""}; },
       "Non è stato inserito nessun imponibile", errore, "", false},
      {"date outside the year", [](JournalEntry& e) { e.registrationDate = "10/05/2015"; },
       "La data inserita non è valida", errore, "text1", true},
      // Gone on another workstation since their fields accepted them.
      {"a group in place of an account", [](JournalEntry& e) { e.lines[1].account = "Spese varie"; },
       "\"Spese varie\" non è un conto del piano dei conti", "Errore", "controp(1)", true},
      {"a non-deductible code", [](JournalEntry& e) { e.lines[1].vatCode = "22I"; },
       "Il codice iva \"22I\" è di iva indetraibile: non si usa nelle vendite", "CODICE IVA", "codiva(1)", true},
  };
  expectRefusalsWriteNothing(cases, receipts, [this](JournalEntry& entry, JournalRegistration& done) {
    messages.clear();
    const Outcome outcome = registerReceipts(entry, done);
    EXPECT_TRUE(messages.shown().empty());
    return outcome;
  }, receiptsBooks);
}

TEST_F(Receipts, AFailedWriteAnywhereLeavesNothingOfTheRegistration) {
  expectFullDiskLeavesNothing(messages, [] {
    JournalRegistration done;
    return registerReceipts(receipts(), done);
  }, receiptsBooks);
  EXPECT_EQ(counter("iv"), 44);
}

TEST_F(Receipts, TheWindowSplitsEachGrossAmountOnceAndRegistersTheLinesAsShown) {
  Form& w = openEntry();
  EXPECT_EQ(w.text("Text4"), "Corrispettivo");
  EXPECT_TRUE(w.isChecked("Check1"));
  EXPECT_EQ(w.text("xxTotImp"), "0,00");
  type(w, "text1", "1005");
  typeLine(w, 0, "Fitti attivi", "100", "22");
  EXPECT_EQ(line(w, 0), (QStringList{"Fitti attivi", "81,97", "22", "18,03"}));
  // Passing through the code again leaves the net alone.
  passThrough(w, "codiva(0)");
  EXPECT_EQ(line(w, 0), (QStringList{"Fitti attivi", "81,97", "22", "18,03"}));
  // Another code on the same amount splits the gross again; a new amount is a new gross.
  type(w, "codiva(0)", "10");
  EXPECT_EQ(line(w, 0), (QStringList{"Fitti attivi", "90,91", "10", "9,09"}));
  type(w, "imponibile(0)", "13");
  type(w, "codiva(0)", "22");
  EXPECT_EQ(line(w, 0), (QStringList{"Fitti attivi", "10,65", "22", "2,35"}));
  // A zero rate tells the code's description and keeps the amount.
  messages.clear();
  typeLine(w, 2, "Ricavi vendite", "50", "E10");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Esente art.10", 64, "CODICE IVA"}}));
  EXPECT_EQ(line(w, 2), (QStringList{"Ricavi vendite", "50,00", "E10", ""}));
  // A refund, typed net with the box clear, and a VAT corrected by hand.
  click(w, "Check1");
  typeLine(w, 3, "Fitti attivi", "-10", "22");
  EXPECT_EQ(w.text("importoiva(3)"), "-2,20");
  type(w, "importoiva(3)", "-2,19");
  EXPECT_EQ(w.control("importoiva(3)")->palette().color(QPalette::Base), w.palette().color(QPalette::Window));
  EXPECT_EQ(w.text("xxTotImp"), "50,65");
  EXPECT_EQ(w.text("xxTotIva"), "0,16");
  type(w, "Text4", "Incassi del giorno");

  messages.clear();
  click(w, "command1");
  processEvents();
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(receiptsBooks(), expectedBooks("registered_receipts.txt"));
  for (int i : {0, 2, 3}) EXPECT_EQ(line(w, i), (QStringList{"", "", "", ""})) << i;
  EXPECT_EQ(w.text("xxTotImp"), "0,00");
  EXPECT_EQ(w.text("xxTotIva"), "0,00");
  EXPECT_EQ(w.text("Text4"), "Incassi del giorno");
  EXPECT_FALSE(w.isChecked("Check1"));
  EXPECT_EQ(focusedControl(w), "text1");
  EXPECT_EQ(w.text("text1"), "__/__/2016");
  // The next receipts left on the date's mask take today's date.
  leaveField(w, "text1");
  EXPECT_EQ(w.text("text1"), TodayText);
}

TEST_F(Receipts, AFieldRefusesWhatIsNotThereWithABeepSaysWhyAndKeepsTheFocus) {
  Form& w = openEntry();
  const struct {
    const char* field;
    const char* typed;
    QStringList prompts;
  } cases[] = {
      {"text1", "32/05/2016", {"La data inserita non è valida"}},
      {"controp(0)", "Spese varie", {"\"Spese varie\" non è un conto del piano dei conti"}},  // a group
      {"controp(0)", "Nessuno", {"\"Nessuno\" non è un conto del piano dei conti"}},
      {"codiva(0)", "99", {"Il codice iva \"99\" non è nella tabella dei codici iva"}},
      {"codiva(0)", "22I", {"Il codice iva \"22I\" è di iva indetraibile: non si usa nelle vendite"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    messages.clear();
    focusControl(w, c.field);
    w.setText(c.field, c.typed);
    leaveField(w, c.field);
    processEvents();
    EXPECT_EQ(messages.prompts(), c.prompts);
    EXPECT_GT(messages.beeps(), 0);
    EXPECT_EQ(focusedControl(w), c.field);
    EXPECT_EQ(w.text(c.field), c.typed);
    w.setText(c.field, c.field == std::string("text1") ? "10/05/2016" : "");
    focusControl(w, "Text4");
  }
}

TEST_F(Receipts, LeavingTheDateWarnsOfAPrintedJournalInBothWindows) {
  CounterRecord printed;
  printed.CounterText = "20160531";
  ASSERT_EQ(counterTable().put("giornale", printed, isam::InsertOrReplace), 0);
  const QString number = registered(receipts());
  struct Case {
    QString typed;
    QStringList prompts;
  };
  const Case cases[] = {{"31/05/2016", {"Il giornale di contabilità è stato stampato al 31/05/2016"}},
                        {"01/06/2016", {}}};
  auto check = [&](Form& w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed.toStdString());
      messages.clear();
      focusControl(w, "text1");
      w.setText("text1", c.typed);
      leaveField(w, "text1");
      processEvents();
      EXPECT_EQ(messages.prompts(), c.prompts);
      EXPECT_NE(focusedControl(w), "text1");
    }
  };
  {
    SCOPED_TRACE("mcco");
    check(openEntry());
  }
  SCOPED_TRACE("mcco2");
  revise(number, [&](Form& w) {
    check(w);
    w.unload();
  });
}

class ReceiptsRevision : public Receipts {
 protected:
  void SetUp() override {
    Receipts::SetUp();
    // Typed with a gap: line 1 empty, line 2 exempt.
    JournalEntry entry = receipts();
    entry.lines[2] = entry.lines[1];
    entry.lines[1] = {};
    ASSERT_EQ(registered(entry), "00000042");
  }
};

TEST_F(ReceiptsRevision, OpensOnTheReceiptsAsTypedWithoutSplittingThemAgain) {
  const std::vector<std::string> before = receiptsBooks();
  bool shown = false;
  revise("00000042", [&](Form& w) {
    shown = true;
    EXPECT_EQ(w.text("text1"), "10/05/2016");
    EXPECT_EQ(w.text("Text4"), "Corrispettivo");
    EXPECT_TRUE(w.isChecked("Check1"));
    EXPECT_EQ(line(w, 0), (QStringList{"Fitti attivi", "100,00", "22", "22,00"}));
    EXPECT_EQ(line(w, 1), (QStringList{"Ricavi vendite", "50,00", "E10", ""}));
    EXPECT_EQ(line(w, 2), (QStringList{"", "", "", ""}));
    EXPECT_EQ(w.text("xxTotImp"), "150,00");
    EXPECT_EQ(w.text("xxTotIva"), "22,00");
    EXPECT_EQ(w.text("Command2"), "&Elimina");
    EXPECT_EQ(receiptsBooks(), before);
    // Tabbing through the codes with the box ticked leaves the net amounts alone.
    passThrough(w, "codiva(0)");
    EXPECT_EQ(line(w, 0), (QStringList{"Fitti attivi", "100,00", "22", "22,00"}));
    EXPECT_TRUE(w.lineEdit("importoiva(0)")->isReadOnly());
    w.unload();
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(receiptsBooks(), before);
}

TEST_F(ReceiptsRevision, RegistraWritesTheReceiptsAgainUnderANewNumberWithTheHandTypedVat) {
  revise("00000042", [](Form& w) {
    doubleClick(w, "importoiva(0)");
    EXPECT_FALSE(w.lineEdit("importoiva(0)")->isReadOnly());
    type(w, "importoiva(0)", "21,99");
    click(w, "command1");
  });
  EXPECT_EQ(receiptsBooks(), expectedBooks("revised_receipts.txt"));
}

TEST_F(ReceiptsRevision, EliminaRemovesTheJournalLinesAndKeepsTheTypedOnes) {
  const std::vector<std::string> typed = dumpDataFile(dataFileName("tt"));
  revise("00000042", [](Form& w) { click(w, "Command2"); });
  EXPECT_TRUE(dumpDataFile(dataFileName("ic")).empty());
  EXPECT_EQ(dumpDataFile(dataFileName("tt")), typed);
  EXPECT_EQ(counter("iv"), 44);
}

TEST_F(ReceiptsRevision, AnEmptiedRegistrationIsRefusedAndOneChangedElsewhereIsLeftAlone) {
  const std::vector<std::string> before = receiptsBooks();
  messages.clear();
  revise("00000042", [&](Form& w) {
    for (int i : {0, 1})
      for (const char* name : {"controp(%1)", "imponibile(%1)", "codiva(%1)", "importoiva(%1)"})
        w.setText(QString::fromLatin1(name).arg(i), QString());
    click(w, "command1");
    processEvents();
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Non è stato inserito nessun imponibile", 48, "Errore"}}));
    EXPECT_FALSE(w.isClosed());
    EXPECT_EQ(receiptsBooks(), before);

    // Another workstation removes a line while the window is open.
    deleteRecord("ic", " 44");
    const std::vector<std::string> changed = receiptsBooks();
    messages.clear();
    const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
    click(w, "Command2");
    processEvents();
    EXPECT_EQ(messages.prompts(), QStringList{ChangedElsewhereMessage});
    EXPECT_TRUE(isClosed(guard));
    EXPECT_EQ(receiptsBooks(), changed);
  });
}

} // namespace
} // namespace zenfo::test
