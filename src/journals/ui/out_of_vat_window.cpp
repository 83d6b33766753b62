#include "journals/ui/out_of_vat_window.h"

#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/ui/lookups/name_fields.h"
#include "journals/ui/journal_window.h"

namespace zenfo {

namespace {

const QStringList JournalOptions{QStringLiteral("Option1"), QStringLiteral("Option2"), QStringLiteral("Option3")};

ControlTable outOfVatControls(bool revision) {
  return {
      ctl::label("Label1", "Data reg.:", 240, 765, 1000, 255),
      ctl::date("text1", 1320, 720, 1215, 285).tabIndex(0),
      ctl::label("Label2", "Causale:", 240, 1185, 1000, 255),
      ctl::text("text20", 1320, 1140, 3615, 285).maxLength(29).tabIndex(1),
      ctl::label("Label3", "Importo:", 240, 1605, 1000, 255),
      ctl::amount("text6", 1320, 1560, 1575, 285).integerDigits(6).tabIndex(2),
      ctl::label("Label4", "Conto:", 240, 2025, 1000, 255),
      ctl::text("text5", 1320, 1980, 3615, 285).maxLength(30).tabIndex(3),
      ctl::button("command1", "&Registra", 1320, 2520, 1455, 375).tabIndex(4),
      ctl::button("Command2", revision ? "&Elimina" : "&Annulla", 3480, 2520, 1455, 375).tabIndex(5),
      // Built after the fields so that the window opens with the focus in the date.
      ctl::option("Option1", "Acquisti", 240, 240, 1335, 255).tabIndex(6),
      ctl::option("Option2", "Vendite", 1800, 240, 1335, 255).tabIndex(7),
      ctl::option("Option3", "Corrispettivi", 3360, 240, 1575, 255).tabIndex(8),
      ctl::picture("Image1", 5160, 720, 600, 600),
  };
}


} // namespace

OutOfVatWindow::OutOfVatWindow(const QString& name, const QString& caption, bool revision)
    : Form(journalForm(name, caption, 6000, 3135, revision), outOfVatControls(revision)) {
  // The options stand in the order of the journals' values.
  fields_.options<OutOfVatJournal>(JournalOptions, &OutOfVatEntry::journal,
                                   {OutOfVatJournal::Purchases, OutOfVatJournal::Sales, OutOfVatJournal::Receipts},
                                   OutOfVatJournal::Purchases)
      .date("text1", &OutOfVatEntry::registrationDate)
      .text("text20", &OutOfVatEntry::causale)
      .amount("text6", &OutOfVatEntry::amount)
      .text("text5", &OutOfVatEntry::account);
  // The revision shows the date it loaded; the entry window offers the working year each time.
  if (revision)
    onLeave("text1", [this] { return ValidateDateField(lineEdit("text1"), TodayText, CheckDateInWorkYear); });
  else
    useDateFieldRules(*this, "text1", CheckDateInWorkYear, [] { return TodayText; });
  useAccountNameField(*this, "text5");
  showJournal(OutOfVatJournal::Purchases);
}

void OutOfVatWindow::showJournal(OutOfVatJournal journal) { checkOption(*this, JournalOptions, int(journal)); }

} // namespace zenfo
