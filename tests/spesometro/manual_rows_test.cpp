// The rows typed by hand: the cell texts every maker shares, the checks of the four confirms in
// their order, and the cells of each list's row.
#include "common/globals.h"
#include "spesometro/cell_makers.h"
#include "spesometro/manual_rows.h"
#include "support/message_script.h"
#include "support/working_context.h"

#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

// Calls the cell makers, the row makers and the confirm checks directly, without opening a window.
// Amounts are written as text and turned into Currency by euros, which dereferences the parse
// result and so needs text that parses. The row test fills entries by hand and compares the
// resulting cells. The check test starts from an entry that passes, alters a copy for each case
// and compares the outcome, or the recorded prompt where the date is refused.
Currency euros(const char* text) { return *Currency::fromText(QString::fromLatin1(text)); }

// Leaves out the name, the party key and the alignment, which the tests check on the row itself.
QStringList cellTexts(const WorkingRow& row) {
  QStringList texts;
  for (const WorkingCell& cell : row.cells) texts << cell.text;
  return texts;
}

TEST(SpesometroCells, NumbersNotesNamesAndMarks) {
  // The value is the input and the other columns are the expected texts. The two ticked columns
  // agree because a credit note keeps its cents in both; without the tick, the received amount is
  // cut to whole euros while the issued one is not, as the loop checks.
  const struct {
    const char* value;
    const char* plain;
    const char* whole;
    const char* issuedNote;    // ticked
    const char* receivedNote;  // ticked
  } amounts[] = {
      {"1234.5", "1234.5", "1234", "-1234.5", "-1234.5"},
      {"1000", "1000", "1000", "-1000", "-1000"},
      {"0.5", ".5", "0", "-.5", "-.5"},
      {"0", "0", "0", "-0", "-0"},
      {"1234.99", "1234.99", "1234", "-1234.99", "-1234.99"},
      {"-20", "-20", "-20", "-20", "-20"},    // a negative value never gives "--"
      {"-0.5", "-.5", "-1", "-.5", "-.5"},    // whole euros round down
      {"271.59", "271.59", "271", "-271.59", "-271.59"},
  };
  for (const auto& a : amounts) {
    SCOPED_TRACE(a.value);
    const Currency v = euros(a.value);
    EXPECT_EQ(plainNumber(v), a.plain);
    // Rounding goes down and not towards zero: 1234.99 gives 1234, but -0.5 gives -1.
    EXPECT_EQ(wholeEuros(v), a.whole);
    EXPECT_EQ(issuedNoteAmount(v, true), a.issuedNote);
    EXPECT_EQ(receivedNoteAmount(v, true), a.receivedNote);
    EXPECT_EQ(issuedNoteAmount(v, false), a.plain);
    EXPECT_EQ(receivedNoteAmount(v, false), a.whole);
  }
  // Every ampersand is doubled separately, so a pair already in the name becomes four.
  EXPECT_EQ(nameCell("A & B && C"), "A && B &&&& C");
  EXPECT_EQ(nameCellOrBlank(""), " ");
  EXPECT_EQ(nameCellOrBlank("R&S"), "R&&S");
  EXPECT_EQ(markCell(true), "X");
  EXPECT_EQ(markCell(false), "");
  EXPECT_EQ(rentalEntries().size(), 6);
  // The list holds six entries and the D kind sits at index 4; the window tests pick the kinds by
  // the same kind of index.
  EXPECT_EQ(rentalEntries()[4], QString::fromUtf8("D - Unità da diporto"));
}

// Sets the working year to 2014, the year against which the received invoices' dates are checked.
class ManualRowsTest : public ::testing::Test {
 protected:
  ManualRowsTest() {
    // Members are built before this body runs, so the context guard is already in place when the
    // year changes.
    useYear(QStringLiteral("2014"));
  }
  WorkingContextGuard context;
  MessageScript messages;
};

TEST_F(ManualRowsTest, TheRowsOfTheFourListsCellByCell) {
  const HeldParty customer{"01234567890", "RSSMRA70A01H501U", "00060"};
  const HeldParty withCodeOnly{"", "RSSMRA70A01H501U", "00062"};

  IssuedEntry fe{"Rossi & Figli ", "01/02/2014", " 12 ", euros("1234.5"), euros("271.59"), true, false,
                 " C - Altri veicoli", true, customer};
  WorkingRow row = issuedInvoiceRow(fe);
  // The name keeps its trailing blank, while the document number and the rental kind in the next
  // check are trimmed.
  EXPECT_EQ(row.text, "Rossi && Figli ");
  EXPECT_EQ(row.partyKey, "00060");
  // The customer has both numbers, and the VAT number wins: the fiscal code cell stays empty. It
  // is filled for the customer with a code only, checked below.
  EXPECT_EQ(cellTexts(row), (QStringList{"01234567890", "", "01/02/2014", "12", "1234.5", "271.59", "X", "",
                                         "C - Altri veicoli", "1"}));
  EXPECT_EQ(row.cells[4].alignment, CellAlignment::Right);
  EXPECT_EQ(row.cells[6].alignment, CellAlignment::Centre);
  fe.party = withCodeOnly;
  EXPECT_EQ(cellTexts(issuedInvoiceRow(fe)).mid(0, 2), (QStringList{"", "RSSMRA70A01H501U"}));

  IssuedEntry ne = fe;
  // The copy was taken after fe had been given the customer without a VAT number, so the first
  // customer is put back.
  ne.party = customer;
  // A note's row is shorter than an invoice's: the two mark cells and the rental kind are absent,
  // and the tick makes both amounts negative.
  EXPECT_EQ(cellTexts(issuedNoteRow(ne)),
            (QStringList{"01234567890", "", "01/02/2014", "12", "-1234.5", "-271.59", "1"}));
  ne.creditNote = false;
  EXPECT_EQ(cellTexts(issuedNoteRow(ne)).mid(4, 2), (QStringList{"1234.5", "271.59"}));

  const HeldParty supplier{"09876543210", "", "00061"};
  ReceivedEntry fr{"Verdi & C.", "03/03/2014", euros("1234.99"), euros("0"), false, false, true, false, true, supplier};
  row = receivedInvoiceRow(fr);
  EXPECT_EQ(row.text, "Verdi && C.");
  EXPECT_EQ(row.partyKey, "00061");
  // 1234.99 loses its cents here, whereas the issued rows above keep theirs.
  EXPECT_EQ(cellTexts(row), (QStringList{"09876543210", "03/03/2014", "1234", "0", "", "X", ""}));
  fr.summary = true;
  fr.name.clear();
  row = receivedInvoiceRow(fr);
  EXPECT_EQ(row.text, " ");
  EXPECT_EQ(row.cells[0].text, "RIEPILOGATIVO");
  EXPECT_EQ(row.partyKey, "");  // not the supplier accepted before
  // The summary mark is still set, so it is the empty name, not the mark, that drops the party
  // key.
  fr.name = "Verdi & C.";
  EXPECT_EQ(receivedInvoiceRow(fr).partyKey, "00061");

  ReceivedEntry nr{"Verdi", "03/03/2014", euros("100"), euros("0"), false, false, false, false, true, supplier};
  EXPECT_EQ(cellTexts(receivedNoteRow(nr)), (QStringList{"09876543210", "03/03/2014", "-100", "-0"}));
  nr.creditNote = false;
  // Without the credit note tick the amount is cut to whole euros, 99.9 to 99, and has no minus.
  nr.taxable = euros("99.9");
  EXPECT_EQ(cellTexts(receivedNoteRow(nr)).mid(2, 2), (QStringList{"99", "0"}));
}

TEST_F(ManualRowsTest, TheChecksOfEachConfirmInTheirOrder) {
  const QString dateMessage = QString::fromUtf8("La data inserita non è valida");
  // Both entries pass their checks as they stand, so a refusal in the table comes from what the
  // case changed.
  IssuedEntry good{"Rossi", "01/02/2014", "1", euros("100"), euros("22"), false, false, "", true, {}};
  ReceivedEntry goodReceived{"Verdi", "01/02/2014", euros("100"), euros("22"), false, false, false, false, true, {}};

  struct Case {
    const char* what;
    std::function<Outcome()> check;
    QString message;  // empty: accepted; the date's message comes from the date check
  };
  // Applies the change to a copy of the good entry. The returned function holds that copy by
  // value, so it stays valid after this call ends and no case affects another.
  auto issued = [&](bool invoice, auto change) {
    IssuedEntry e = good;
    change(e);
    return [e, invoice] { return invoice ? checkIssuedInvoice(e) : checkIssuedNote(e); };
  };
  // The counterpart for received documents; here too the flag picks the invoice check or the note
  // check.
  auto received = [&](bool invoice, auto change) {
    ReceivedEntry e = goodReceived;
    change(e);
    return [e, invoice] { return invoice ? checkReceivedInvoice(e) : checkReceivedNote(e); };
  };
  // Cases that break two rules at once fix the order: the message expected is that of the check
  // that runs first. For instance, an entry with neither amounts nor date is told about the
  // amounts. The same date, 31/12/2013, passes for FE and is refused for FR.
  const std::vector<Case> cases = {
      {"FE accepted", issued(true, [](IssuedEntry&) {}), ""},
      {"FE blank name", issued(true, [](IssuedEntry& e) { e.name = "  "; }), NoNameMessage},
      {"FE no amounts", issued(true, [](IssuedEntry& e) { e.taxable = e.vat = {}; }), NoAmountsMessage},
      {"FE VAT alone", issued(true, [](IssuedEntry& e) { e.taxable = {}; }), ""},
      {"FE negative alone", issued(true, [](IssuedEntry& e) { e.taxable = euros("-5"); e.vat = {}; }), ""},
      {"FE untouched date", issued(true, [](IssuedEntry& e) { e.date = "__/__/2014"; }), dateMessage},
      {"FE another year", issued(true, [](IssuedEntry& e) { e.date = "31/12/2013"; }), ""},
      {"FE not shown with VAT", issued(true, [](IssuedEntry& e) { e.vatNotShown = true; }), NotShownWithVatMessage},
      {"FE not shown, no VAT", issued(true, [](IssuedEntry& e) { e.vatNotShown = true; e.vat = {}; }), ""},
      {"FE name before amounts", issued(true, [](IssuedEntry& e) { e.name = ""; e.taxable = e.vat = {}; }),
       NoNameMessage},
      {"FE amounts before date", issued(true, [](IssuedEntry& e) { e.taxable = e.vat = {}; e.date = ""; }),
       NoAmountsMessage},
      {"NE not shown ignored", issued(false, [](IssuedEntry& e) { e.vatNotShown = true; }), ""},
      {"FR accepted", received(true, [](ReceivedEntry&) {}), ""},
      {"FR summary without name", received(true, [](ReceivedEntry& e) { e.name = ""; e.summary = true; }), ""},
      {"FR no name", received(true, [](ReceivedEntry& e) { e.name = ""; }), NoNameMessage},
      {"FR another year", received(true, [](ReceivedEntry& e) { e.date = "31/12/2013"; }), dateMessage},
      {"FR 29 February", received(true, [](ReceivedEntry& e) { e.date = "29/02/2014"; }), dateMessage},
      {"FR reverse and self", received(true, [](ReceivedEntry& e) { e.reverseCharge = e.selfInvoice = true; }),
       ReverseAndSelfMessage},
      {"FR reverse/self before not shown",
       received(true, [](ReceivedEntry& e) { e.reverseCharge = e.selfInvoice = e.vatNotShown = true; }),
       ReverseAndSelfMessage},
      {"FR not shown with VAT", received(true, [](ReceivedEntry& e) { e.vatNotShown = true; }), NotShownWithVatMessage},
      {"NR summary needs name", received(false, [](ReceivedEntry& e) { e.name = ""; e.summary = true; }), NoNameMessage},
      {"NR marks not checked", received(false, [](ReceivedEntry& e) { e.reverseCharge = e.selfInvoice = true; }), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The date check writes its prompt to this shared recorder, so a message from an earlier case
    // would spoil the exact comparison.
    messages.clear();
    const Outcome outcome = c.check();
    EXPECT_EQ(outcome.done(), c.message.isEmpty());
    // A refused date has already been shown to the user, and the outcome just names the field to
    // return to. The other refusals work the opposite way: the outcome carries the text for the
    // caller to show, and no focus.
    if (c.message == dateMessage) {
      EXPECT_EQ(outcome.focus, ManualDateField);
      EXPECT_EQ(messages.prompts(), QStringList{dateMessage});
    } else if (!c.message.isEmpty()) {
      EXPECT_EQ(outcome.message, c.message);
      EXPECT_EQ(outcome.style, 48);
      EXPECT_TRUE(outcome.title.isEmpty());
      EXPECT_TRUE(outcome.focus.isEmpty());
    }
  }
}

} // namespace
} // namespace zenfo::test
