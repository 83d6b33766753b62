/*
 * Checks registering and revising sales invoices whose lines carry amounts and VAT codes but no
 * account. The fixture builds such an entry, registers it directly, and picks one data file's
 * lines out of the text dump of the books. The registration tests compare that dump with an
 * expected file, look at single fields, or expect unchanged books after a refusal. The window
 * tests type into the fields as an operator would. The revision test chains both ways: it
 * registers first, then hands the resulting registration number to the modal window.
 */
#include "journals/journal_fixture.h"

#include "common/data_file_images.h"
#include "common/globals.h"
#include "journals/journal_registration.h"
#include "journals/journal_revision.h"
#include "journals/ui/mcfv.h"
#include "journals/ui/mcfv2.h"

#include <functional>

namespace zenfo::test {
namespace {

class SalesWithoutAccounts : public JournalTest {
 protected:
  // invoice() with its lines holding amounts and codes only.
  static JournalEntry withoutAccounts() {
    JournalEntry e = invoice();
    for (JournalLine& line : e.lines) line.account.clear();
    return e;
  }
  static Outcome registerEntry(const JournalEntry& entry, JournalRegistration& done) {
    return registerJournalDocument(salesWithoutAccountsProfile(), entry, done);
  }
  // Walks the dump once, switching on at the header "[file]" and off at the next line that starts
  // with '['. Headers are left out of the result, and a file without a header gives an empty list.
  static std::vector<std::string> section(const std::string& file) {
    std::vector<std::string> lines;
    bool in = false;
    for (const std::string& line : books()) {
      if (line.starts_with('[')) {
        in = line == "[" + file + "]";
        continue;
      }
      if (in) lines.push_back(line);
    }
    return lines;
  }
  void revise(const QString& number, std::function<void(Form&)> action) {
    // The number to reopen travels through this global, so it is set before the window opens. The
    // action is queued before openWindow too, because allUsed() right after that call expects it
    // to have run already.
    LookupText = number;
    modals.expect(mcfv2w::WindowName, std::move(action));
    openWindow(mcfv2w::WindowName, [] { return new mcfv2w; }, OpenMode::Modal);
    EXPECT_TRUE(modals.allUsed());
  }
  static void type(Form& w, const QString& field, const QString& text) {
    focusControl(w, field);
    // typeText adds to what a field holds, so old text goes first. The two date fields are left as
    // they are because they hold an input mask.
    if (field != "text1" && field != "text3") w.setText(field, QString());
    typeText(w, field, text);
    leaveField(w, field);
  }
};

TEST_F(SalesWithoutAccounts, RegistersLinesWithoutAccountsAndTheCustomersDueDates) {
  JournalEntry entry = withoutAccounts();
  // A gap between the lines: the typed lines follow the lines with an amount only.
  entry.lines[3] = entry.lines[1];
  entry.lines[1] = {};
  JournalRegistration done;
  ASSERT_TRUE(registerEntry(entry, done).done());
  EXPECT_EQ(books(), expectedBooks("registered_without_accounts.txt"));
}

TEST_F(SalesWithoutAccounts, SplitPaymentMarksTheLinesWithVatAndOwesTheTaxableTotal) {
  JournalEntry entry = withoutAccounts();
  entry.splitPayment = true;
  entry.lines[1] = {"", "50,00", "E10", ""};
  // The total still includes the VAT: 150 taxable plus 22 on the first line, since the E10 line
  // has none. Only the due dates leave the VAT out.
  entry.totalText = "172,00";
  JournalRegistration done;
  ASSERT_TRUE(registerEntry(entry, done).done());
  const std::vector<std::string> journal = section("iv");
  ASSERT_EQ(journal.size(), 3u);
  // The last field is what differs between the two lines: 1 where the line has VAT, blank on the
  // E10 line.
  EXPECT_TRUE(journal[1].ends_with("|1|0|1|")) << journal[1];
  EXPECT_TRUE(journal[2].ends_with("|1|0||")) << journal[2];
  const std::vector<std::string> dues = section("sd");
  ASSERT_EQ(dues.size(), 2u);
  // Two due dates share the taxable 150, 75 each; with the VAT included they would be 86 each.
  for (const std::string& due : dues) EXPECT_NE(due.find("|00062|75|"), std::string::npos) << due;
}

TEST_F(SalesWithoutAccounts, RefusalsWithTheirMessagesAndFocusWriteNothing) {
  using Change = std::function<void(JournalEntry&)>;
  // Each row changes one valid entry and names the message, title, focused field and beep
  // expected. An empty focus means that the refusal names no field.
  const struct {
    const char* what;
    Change change;
    QString message;
    QString title;
    QString focus;
    bool beep;
  } cases[] = {
      {"number registered", [](JournalEntry& e) { e.documentNumber = "18"; }, "Fattura già registrata", "Errore", "Text2",
       true},
      {"no line at all",
       [](JournalEntry& e) {
         e.lines = {};
         e.totalText.clear();
       },
       "Non è stato inserito nessun imponibile", "Errore", "", false},
      {"half a cent off", [](JournalEntry& e) { e.totalText = "177,005"; }, "0,01", "SBILANCIO", "", true},
      {"a code without its taxable amount", [](JournalEntry& e) { e.lines[2] = {"", "", "22", ""}; },
       "NON E' STATO INSERITO L'IMPONIBILE", "Errore", "", true},
      {"a taxable amount without its code", [](JournalEntry& e) { e.lines[1].vatCode.clear(); },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "Errore", "codiva(1)", true},
      {"a negative taxable amount without its code",
       [](JournalEntry& e) {
         e.lines[2] = {"", "-10,00", "", ""};
         // The total follows the lines, 177 - 10 = 167, so the entry balances and the missing code
         // is the only thing left to refuse.
         e.totalText = "167,00";
       },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "Errore", "codiva(2)", true},
      {"a VAT amount without its code",
       [](JournalEntry& e) {
         e.lines[1] = {"", "50,00", "10", "5,00"};
         e.lines[2] = {"", "", "", "1,00"};
         // Again balanced: 177 plus the stray 1,00 of VAT is 178.
         e.totalText = "178,00";
       },
       "E' STATO INSERITO UN IMPORTO IVA MA NON IL CODICE IVA", "Errore", "codiva(2)", true},
      {"customer gone", [](JournalEntry& e) { e.party = "Neri Snc"; },
       "\"Neri Snc\" non è un cliente del piano dei conti", "Errore", "Text5", true},
  };
  expectRefusalsWriteNothing(cases, withoutAccounts,
                             [this](JournalEntry& entry, JournalRegistration& done) { return registerEntry(entry, done); },
                             books);
}

TEST_F(SalesWithoutAccounts, TheAmountsAreLockedUntilAVatIsDoubleClicked) {
  Form* w = openWindow(mcfvw::WindowName, [] { return new mcfvw; }, OpenMode::Child);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->has("controp(0)"));
  EXPECT_FALSE(w->has("Check15"));
  EXPECT_TRUE(w->lineEdit("Text6")->isReadOnly());
  EXPECT_TRUE(w->lineEdit("importoiva(0)")->isReadOnly());
  type(*w, "imponibile(0)", "100");
  type(*w, "codiva(0)", "22");
  EXPECT_EQ(w->text("importoiva(0)"), "22,00");
  doubleClick(*w, "importoiva(0)");
  EXPECT_FALSE(w->lineEdit("importoiva(0)")->isReadOnly());
  EXPECT_TRUE(w->lineEdit("importoiva(1)")->isReadOnly());
  type(*w, "importoiva(0)", "21,99");
  EXPECT_EQ(w->text("Text6"), "121,99");
  // Leaving the code again computes the VAT anew.
  type(*w, "codiva(0)", "22");
  EXPECT_EQ(w->text("importoiva(0)"), "22,00");
  w->close();
}

TEST_F(SalesWithoutAccounts, TheRevisionReopensAndRegistersAgainWithDueDatesOnlyWhereThereWere) {
  JournalRegistration done;
  ASSERT_TRUE(registerEntry(withoutAccounts(), done).done());
  revise(done.registrationNumber, [](Form& w) {
    EXPECT_EQ(w.text("Text5"), "Rossi Spa");
    EXPECT_EQ(w.text("Text2"), "17");
    EXPECT_EQ(w.text("imponibile(1)"), "50,00");
    EXPECT_FALSE(w.lineEdit("Text6")->isReadOnly());
    // A typed amount is held against the lines.
    for (const char* total : {"178,00", "177,00"}) {
      focusControl(w, "Text6");
      w.setText("Text6", QString());
      typeText(w, "Text6", total);
      click(w, "command1");
    }
  });
  EXPECT_EQ(messages.prompts(), QStringList{"1,00"});
  EXPECT_EQ(section("sd").size(), 2u);
  // The same counts as after a single registration of two lines: the revision replaces the old
  // lines and due dates instead of adding to them.
  EXPECT_EQ(section("iv").size(), 3u);
  EXPECT_NE(section("iv")[1].find("|00000045|1|"), std::string::npos) << section("iv")[1];

  // The self-assessed sales side of a purchase: no customer ever owed it.
  SalesJournalRecord selfAssessed;
  selfAssessed.Month = "05";
  selfAssessed.DocumentNumber = "00031";
  selfAssessed.DocumentDate = "05/05/2016";
  selfAssessed.PartyKey = "00062";
  selfAssessed.TaxableAmount = 100;
  selfAssessed.VatCode = "22";
  selfAssessed.VatRateText = " 22";
  selfAssessed.VatAmount = 22;
  selfAssessed.RegistrationDate = "10/05/2016";
  // Made of the registration date turned round, 20160510, and the five-digit document number
  // 00031; the document date plays no part in it.
  selfAssessed.DateNumberKey = "2016051000031";
  selfAssessed.RegistrationNumber = "00000090";
  selfAssessed.NoAccountFlag = 1;
  putRecord("iv", " 90", selfAssessed.toRecord());
  // The line as it was typed, tied to the journal record by the registration number 00000090 they
  // share.
  EntryLineRecord typed;
  typed.RegistrationNumber = "00000090";
  typed.TaxableText = "100,00";
  typed.VatCode = "22";
  typed.VatText = "22,00";
  putRecord("tt", " 90", typed.toRecord());
  messages.clear();
  revise("00000090", [](Form& w) { click(w, "command1"); });
  EXPECT_TRUE(messages.prompts().isEmpty()) << messages.prompts().join("|").toStdString();
  // No due date was stored for this registration, so revising it creates none. The journal has the
  // three earlier lines plus this one, rewritten and not doubled.
  EXPECT_EQ(section("sd").size(), 2u);
  EXPECT_EQ(section("iv").size(), 4u);
}

} // namespace
} // namespace zenfo::test
