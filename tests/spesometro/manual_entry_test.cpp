// The four manual-entry dialogs over the open ELENCO: the party's name check, the confirm's
// refusals and the row it adds, what carries over to the next row.
#include "common/globals.h"
#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/hint_line.h"
#include "spesometro/ui/manual_entry_dialog.h"
#include "spesometro/ui/working_list_view.h"
#include "spesometro_fixture.h"
#include "common/working_context.h"

#include <QComboBox>
#include <QLineEdit>

namespace zenfo::test {
namespace {

// Opens each manual-entry dialog from its button in the ELENCO window and works it while it is up.
// Leaving the name field looks the name up in the chart and holds the party found; confirming
// checks the entry and adds a row that carries the held party's numbers and key. The name
// therefore has to be typed and left before the confirm. Lists are read from the window, inside
// the dialog or after it has closed, and the held party is read from the dialog itself.
const QString ManualEntryDateMessage = QString::fromUtf8("La data inserita non è valida");

// The parties cover the outcomes of the name check for customers ("c") and suppliers ("f"): a
// usable VAT number, a fiscal code alone, neither number, and the company's own VAT number.
class ManualEntryTest : public SpesometroTest {
 protected:
  void SetUp() override {
    SpesometroTest::SetUp();
    // Has to equal the number of accounts 00064 and 00066 below, since that match is what ticks
    // the Autofattura box.
    workingContext().editCompany().CompanyVatNumber = QStringLiteral("11111111115");
    installVatCodes({"22"});
    openChart();
    putParty("00060", "Rossi & Figli", "c", "01234567897", "RSSMRA70A01H501S");
    putParty("00062", "Bianchi Mario", "c", "", "BNCMRA70A01H501Y");
    putParty("00063", "Neri Srl", "c");
    putParty("00064", "Propria Spa", "c", "11111111115");
    putParty("00061", "Verdi Spa", "f", "09876543217");
    putParty("00065", "Gialli Snc", "f");
    putParty("00066", "Proprio Fornitore", "f", "11111111115");
    window = openSpesometro();
    ASSERT_NE(window, nullptr);
  }

  // Opens the dialog by its tab's button and runs `drive` on it; it is closed afterwards.
  void withDialog(const char* button, const char* dialog, std::function<void(Form&)> drive) {
    // Queued before the click, which runs the dialog: the row counts after withDialog rely on
    // drive having finished by then.
    modals.expect(dialog, [drive](Form& d) {
      drive(d);
      if (!d.isClosed()) d.close();  // the close box, whatever the name field holds
    });
    click(*window, button);
    // Fails if the dialog did not open, or if a search list expected inside drive was not used;
    // otherwise the checks in drive could be skipped unnoticed.
    EXPECT_TRUE(modals.allUsed());
  }
  // Leaves text1 before going on, so that the party is held by the time of the confirm. The name
  // is typed onto whatever text1 holds, so the field should be empty on entry, as it is after an
  // accepted row. An empty date types nothing and leaves the preset, which the confirm refuses.
  static void typeRow(Form& d, const QString& name, const QString& date, const QString& taxable, const QString& vat) {
    if (!name.isEmpty()) typeText(d, "text1", name);
    leaveField(d, "text1");
    focusControl(d, "text3");
    typeText(d, "text3", date);
    d.setText("text4", taxable);
    d.setText("text5", vat);
  }
  static QStringList cells(const WorkingRow& row) {
    QStringList texts;
    for (const WorkingCell& cell : row.cells) texts << cell.text;
    return texts;
  }

  ELENCO* window = nullptr;
};

TEST_F(ManualEntryTest, TheCustomerNameCheckHoldsTheCustomerAndSetsAutofattura) {
  withDialog("command4", "ELENCO2", [&](Form& d) {
    EXPECT_EQ(focusedControl(d), "text1");
    EXPECT_EQ(d.control<QComboBox>("Combo1")->currentIndex(), 0);
    // The cast gives access to heldParty(), which the check compares as VAT number, fiscal code
    // and account key.
    auto& dialog = static_cast<ManualEntryDialog&>(d);

    typeText(d, "text1", "Propria Spa");
    leaveField(d, "text1");
    EXPECT_TRUE(d.isChecked("Check2"));  // the company's own VAT number
    EXPECT_EQ(dialog.heldParty(), (HeldParty{"11111111115", "", "00064"}));

    d.setText("text1", "Rossi & Figli");
    // The accepted name let the focus go, so the field has to be entered again before it can be
    // left.
    focusControl(d, "text1");
    leaveField(d, "text1");
    EXPECT_FALSE(d.isChecked("Check2"));
    EXPECT_EQ(dialog.heldParty(), (HeldParty{"01234567897", "RSSMRA70A01H501S", "00060"}));

    // A supplier's name: a beep, the focus kept, nothing held.
    d.setText("text1", "Verdi Spa");
    focusControl(d, "text1");
    leaveField(d, "text1");
    // One beep in total: the two customers accepted before made none.
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(focusedControl(d), "text1");
    EXPECT_EQ(d.text("text1"), "Verdi Spa");
    EXPECT_EQ(dialog.heldParty(), HeldParty{});

    // Neither number: told, the field emptied.
    d.setText("text1", "Neri Srl");
    // No focusControl is needed here, because the refused supplier kept the focus in text1.
    leaveField(d, "text1");
    EXPECT_EQ(messages.prompts(), QStringList{"Il nominativo inserito non ha la p.iva e il c.f. registrati"});
    EXPECT_EQ(d.text("text1"), "");
    EXPECT_EQ(focusedControl(d), "text1");

    // F5 and a choice: checked at once, while the focus is still in the field.
    modals.expect("ricerca2", [](Form& list) { pressKey(list, "List1", Qt::Key_Return); });
    typeText(d, "text1", "Prop");
    pressF5(d, "text1");
    // "Prop" also begins the supplier Proprio Fornitore, yet the entry taken is the customer
    // 00064.
    EXPECT_EQ(d.text("text1"), "Propria Spa");
    EXPECT_TRUE(d.isChecked("Check2"));
    EXPECT_EQ(dialog.heldParty().key, "00064");

    // F5 and Esc: an empty field, the customer held as before.
    modals.expect("ricerca2", [](Form& list) { pressKey(list, "List1", Qt::Key_Escape); });
    pressF5(d, "text1");
    EXPECT_EQ(d.text("text1"), "");
    // The field is empty but a customer is still held, so a held party does not prove that a name
    // is showing.
    EXPECT_EQ(dialog.heldParty().key, "00064");
  });
}

TEST_F(ManualEntryTest, AnFeRowFromTheDialogAndWhatCarriesOver) {
  withDialog("command4", "ELENCO2", [&](Form& d) {
    // The date lies in 2013 and is accepted: an FE row may belong to another year, unlike the FR
    // rows further down.
    typeRow(d, "Bianchi Mario", "01022013", "1.234,50", "0");
    d.setChecked("Check1", true);
    d.control<QComboBox>("Combo1")->setCurrentIndex(3);
    d.setText("text2", "  12");
    click(d, "command1");
    ASSERT_EQ(window->list(Quadro::FE).count(), 1);
    const WorkingRow row = window->list(Quadro::FE).row(0);
    EXPECT_EQ(row.text, "Bianchi Mario");
    EXPECT_EQ(row.partyKey, "00062");
    // Bianchi has no VAT number, so the first cell is empty and the fiscal code fills the second.
    // The document number loses its leading blanks, and the ticked Check1 gives the X.
    EXPECT_EQ(cells(row), (QStringList{"", "BNCMRA70A01H501Y", "01/02/2013", "12", "1234.5", "0", "X", "",
                                       "C - Altri veicoli", "1", ""}));
    // The text fields empty, the boxes, the rental choice and the customer kept.
    for (const char* field : {"text1", "text2", "text4", "text5"}) EXPECT_EQ(d.text(field), "") << field;
    EXPECT_EQ(focusedControl(d), "text1");
    EXPECT_TRUE(d.isChecked("Check1"));
    EXPECT_EQ(d.control<QComboBox>("Combo1")->currentIndex(), 3);
    EXPECT_EQ(static_cast<ManualEntryDialog&>(d).heldParty().key, "00062");

    // Refusals: nothing added, the fields as typed, the focus to a refused date.
    typeRow(d, "Bianchi Mario", "", "10", "0");
    click(d, "command1");
    EXPECT_EQ(messages.prompts().last(), ManualEntryDateMessage);
    EXPECT_EQ(focusedControl(d), "text3");
    // Mends the date and breaks the amounts instead: Check1 is still ticked from the first row,
    // and with it a VAT of 2,20 is refused.
    d.setText("text3", "05/05/2014");
    d.setText("text5", "2,20");
    click(d, "command1");
    EXPECT_EQ(messages.prompts().last(), "Se selezionato iva non esposta, l'importo iva deve essere zero");
    EXPECT_EQ(window->list(Quadro::FE).count(), 1);
    EXPECT_EQ(d.text("text1"), "Bianchi Mario");
  });
  EXPECT_EQ(window->list(Quadro::FE).count(), 1);  // closing keeps the rows added
}

TEST_F(ManualEntryTest, InserisciStraightFromANameOfAnotherKindAddsNothing) {
  withDialog("command4", "ELENCO2", [&](Form& d) {
    typeText(d, "text1", "Rossi & Figli");
    // Holds Rossi as the customer, with numbers that would suit a row.
    leaveField(d, "text1");
    d.setText("text4", "10");
    focusControl(d, "text3");
    typeText(d, "text3", "01022014");
    d.setText("text1", "Verdi Spa");  // typed over after the check
    focusControl(d, "text1");
    // Confirms with the focus still in text1. The name has to be checked again here, or the row
    // would join the name Verdi to the numbers held for Rossi.
    click(d, "command1");
    EXPECT_EQ(window->list(Quadro::FE).count(), 0);
    EXPECT_EQ(focusedControl(d), "text1");
    // Only a lower bound, so the test does not fix how many times the name check runs.
    EXPECT_GE(messages.beeps(), 1);
  });
}

// The numbers come from the chart: a name whose VAT number the file would refuse adds nothing and
// keeps what was typed, told as the file would tell it.
TEST_F(ManualEntryTest, ANameWhoseNumbersTheFileWouldRefuseAddsNothing) {
  // 12345678901 has the right length but a wrong last digit: the odd places add up to 25 and the
  // doubled even places to 22, 47 in all, which calls for a 3. The supplier's number fails
  // differently, having ten digits instead of eleven.
  putParty("00067", "Errata Srl", "c", "12345678901");
  putParty("00068", "Errato Fornitore", "f", "1234567890");
  const struct {
    const char* button;
    const char* dialog;
    const char* name;
    Quadro quadro;
    QString message;
  } cases[] = {
      {"command4", "ELENCO2", "Errata Srl", Quadro::FE,
       "Quadro FE, riga 1 (Errata Srl): il campo \"P.IVA\" non è valido (partita IVA errata)."},
      {"command12", "ELENCO2CC", "Errata Srl", Quadro::NE,
       "Quadro NE, riga 1 (Errata Srl): il campo \"P.IVA\" non è valido (partita IVA errata)."},
      {"XPButton206", "ELENCO3", "Errato Fornitore", Quadro::FR,
       "Quadro FR, riga 1 (Errato Fornitore): il campo \"P.IVA\" non è valido (partita IVA errata)."},
      {"XPButton207", "ELENCO3CA", "Errato Fornitore", Quadro::NR,
       "Quadro NR, riga 1 (Errato Fornitore): il campo \"P.IVA\" non è valido (partita IVA errata)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    withDialog(c.button, c.dialog, [&](Form& d) {
      typeRow(d, QString::fromUtf8(c.name), "01022014", "100", "22");
      // Drops anything told while the row was being typed, so the list below holds the confirm's
      // message alone. The messages say row 1 because the lists are still empty.
      messages.clear();
      click(d, "command1");
      EXPECT_EQ(messages.prompts(), QStringList{c.message});
      EXPECT_EQ(window->list(c.quadro).count(), 0);
      EXPECT_EQ(d.text("text1"), QString::fromUtf8(c.name));
      EXPECT_EQ(d.text("text4"), "100");
      EXPECT_EQ(focusedControl(d), "text1");
    });
  }
}

TEST_F(ManualEntryTest, NotesAndReceivedDocuments) {
  withDialog("command12", "ELENCO2CC", [&](Form& d) {
    EXPECT_EQ(d.controlSpec("Check1")->caption, "Nota di credito:      ");
    // The credit note box starts ticked, so the first row is added with it as it stands and the
    // second after unticking it.
    EXPECT_TRUE(d.isChecked("Check1"));
    typeRow(d, "Rossi & Figli", "01022014", "1234,5", "271,59");
    click(d, "command1");
    d.setChecked("Check1", false);
    typeRow(d, "Rossi & Figli", "01022014", "1234,5", "271,59");
    click(d, "command1");
  });
  ASSERT_EQ(window->list(Quadro::NE).count(), 2);
  EXPECT_EQ(window->list(Quadro::NE).row(0).text, "Rossi && Figli");
  // Rossi has both numbers, but the row shows the VAT number and leaves the fiscal code empty. The
  // ticked box puts a minus before both amounts.
  EXPECT_EQ(cells(window->list(Quadro::NE).row(0)),
            (QStringList{"01234567897", "", "01/02/2014", "", "-1234.5", "-271.59", "1", ""}));
  EXPECT_EQ(cells(window->list(Quadro::NE).row(1)).mid(4, 2), (QStringList{"1234.5", "271.59"}));

  withDialog("XPButton206", "ELENCO3", [&](Form& d) {
    // A customer is refused in a supplier dialog; a supplier without VAT number is told.
    typeText(d, "text1", "Rossi & Figli");
    leaveField(d, "text1");
    // The refusal keeps the focus in text1, which is why the next name is set and left without
    // entering the field again.
    EXPECT_EQ(focusedControl(d), "text1");
    d.setText("text1", "Gialli Snc");
    leaveField(d, "text1");
    EXPECT_EQ(messages.prompts().last(), "Il nominativo inserito non ha la p.iva registrata");
    EXPECT_EQ(d.text("text1"), "");

    typeText(d, "text1", "Proprio Fornitore");
    leaveField(d, "text1");
    EXPECT_TRUE(d.isChecked("Check3"));  // Autofattura
    // The labels show the held supplier's VAT number and account key.
    EXPECT_EQ(d.text("Label4"), "11111111115");
    EXPECT_EQ(d.text("Label2"), "00066");
    d.setChecked("Check4", true);
    focusControl(d, "text3");
    typeText(d, "text3", "01022014");
    d.setText("text4", "1234,99");
    click(d, "command1");
    EXPECT_EQ(messages.prompts().last(), "Non è possibile selezionare sia reverse charge sia autofattura");
    // The refusal left the entry as it was, so unticking one of the two boxes is enough for the
    // next click to add the row.
    d.setChecked("Check3", false);
    click(d, "command1");
    // A summary document without a name.
    d.setChecked("Check9", true);
    focusControl(d, "text3");
    typeText(d, "text3", "02022014");
    d.setText("text5", "10");
    click(d, "command1");
    // A date outside the working year.
    focusControl(d, "text3");
    typeText(d, "text3", "02022013");
    d.setText("text5", "10");
    click(d, "command1");
    EXPECT_EQ(messages.prompts().last(), ManualEntryDateMessage);
    EXPECT_EQ(focusedControl(d), "text3");
  });
  // Five confirms but two rows: the clash of boxes and the date in 2013 added nothing.
  ASSERT_EQ(window->list(Quadro::FR).count(), 2);
  // Received invoices are written in whole euros, so 1234,99 becomes 1234; the VAT left empty
  // becomes 0.
  EXPECT_EQ(cells(window->list(Quadro::FR).row(0)).mid(0, 7),
            (QStringList{"11111111115", "01/02/2014", "1234", "0", "", "X", ""}));
  EXPECT_EQ(window->list(Quadro::FR).row(1).text, " ");
  EXPECT_EQ(cells(window->list(Quadro::FR).row(1)).mid(0, 4), (QStringList{"RIEPILOGATIVO", "02/02/2014", "0", "10"}));
  // The supplier accepted for the row before must not be attached to a summary row without a name.
  EXPECT_EQ(window->list(Quadro::FR).row(1).partyKey, "");

  withDialog("XPButton207", "ELENCO3CA", [&](Form& d) {
    EXPECT_EQ(d.text("Label1"), "Fornitore:");
    typeRow(d, "Verdi Spa", "01022014", "100", "0");
    click(d, "command1");
  });
  ASSERT_EQ(window->list(Quadro::NR).count(), 1);
  // Nothing here touched the credit note box, and the amounts still come out negative. The minus
  // is put before the text, so a zero VAT reads -0.
  EXPECT_EQ(cells(window->list(Quadro::NR).row(0)).mid(0, 4), (QStringList{"09876543217", "01/02/2014", "-100", "-0"}));
}

TEST_F(ManualEntryTest, TheTypeAheadCompletesFromTheThirdCharacter) {
  // A global setting, switched on before the dialog opens; the completion below depends on it.
  AutoCompleteParam = true;
  withDialog("command4", "ELENCO2", [&](Form& d) {
    auto* field = d.lineEdit("text1");
    typeText(d, "text1", "Bi");
    EXPECT_EQ(field->text(), "Bi");
    typeText(d, "text1", "a");
    EXPECT_EQ(field->text(), "Bianchi Mario");
    // The completed part is left selected, so the next key replaces it: typing x gives Biax, which
    // completes to nothing.
    EXPECT_EQ(field->selectedText(), "nchi Mario");
    typeText(d, "text1", "x");
    EXPECT_EQ(field->text(), "Biax");
  });
}

} // namespace
} // namespace zenfo::test
