/*
 * Lets the operator enter, look up and delete payment terms, with the controls bound to a
 * PaymentTermsEntry through fields_. Inserting reads an entry from the controls and hands it to
 * registerPaymentTerms; a click in the list goes the other way, from findPaymentTerms through
 * paymentTermsEntryFor back to the controls. Click rules keep the choices consistent:
 * description-only terms disable the options, "a vista" disables months and days, and the August
 * boxes exclude one another. The text of a list item identifies the terms to show or delete.
 */
#include "masterdata/ui/REGPAG.h"

#include "common/ui/forms/forms.h"
#include "common/message.h"
#include "masterdata/payment_terms.h"
#include "common/ui/forms/outcome_presenter.h"

#include <QListWidget>

namespace zenfo {

namespace {

// The four groups of options, each in its own picture, in the order of their values.
const QStringList KindOptions = {"tipord", "tiporb"};
// The position is the number of instalments handed to instalmentsClicked, so "rate0" must stay
// first.
const QStringList InstalmentOptions = {"rate0", "rate1", "rate2", "rate3", "rate4"};
const QStringList MonthOptions = {"salto30", "salto60", "salto90", "salto120", "salto150"};
// "giornodf" must stay first: enableMonthsAndDays skips the first entry so that it remains
// available.
const QStringList DayOptions = {"giornodf", "giorno10", "giorno15", "giorno20", "giornofm"};
const QStringList AugustBoxes = {"Check1", "Check2", "Check4"};

FormSpec regpagSpec() {
  FormSpec spec;
  spec.name = REGPAG::WindowName;
  spec.caption = QStringLiteral("Registrazione condizioni pagamento");
  spec.width = 8880;
  spec.height = 5640;
  return spec;
}

// The option and check box names must match the lists above, since binding and enabling go by
// name. The 30 characters of "text1" equal PaymentTermsDescriptionLength, beyond which
// registerPaymentTerms refuses the description.
ControlTable regpagControls() {
  return {
      ctl::label("Label1", "Descrizione", 4080, 240, 2415, 255),
      ctl::text("text1", 4080, 480, 4575, 285).maxLength(30).selectsAllOnFocus().tabIndex(0),
      ctl::picture("Picture1", 4080, 900, 4575, 375).bordered(),
      ctl::option("tipord", "Rimessa diretta", 60, 60, 1935, 255).in("Picture1").tabIndex(1),
      ctl::option("tiporb", "Ricevuta bancaria", 2160, 60, 2175, 255).in("Picture1"),
      ctl::picture("Picture2", 4080, 1380, 4575, 375).bordered(),
      ctl::option("rate0", "a vista", 60, 60, 1095, 255).in("Picture2").tabIndex(2),
      ctl::option("rate1", "1", 1260, 60, 495, 255).in("Picture2"),
      ctl::option("rate2", "2", 1980, 60, 495, 255).in("Picture2"),
      ctl::option("rate3", "3", 2700, 60, 495, 255).in("Picture2"),
      ctl::option("rate4", "4", 3420, 60, 495, 255).in("Picture2"),
      ctl::picture("Picture3", 4080, 1860, 4575, 375).bordered(),
      ctl::option("salto30", "30 gg.", 60, 60, 855, 255).in("Picture3").tabIndex(3),
      ctl::option("salto60", "60 gg.", 930, 60, 855, 255).in("Picture3"),
      ctl::option("salto90", "90 gg.", 1800, 60, 855, 255).in("Picture3"),
      ctl::option("salto120", "120 gg.", 2670, 60, 930, 255).in("Picture3"),
      ctl::option("salto150", "150 gg.", 3600, 60, 930, 255).in("Picture3"),
      ctl::picture("Picture4", 4080, 2340, 4575, 615).bordered(),
      ctl::option("giornodf", "data fattura", 60, 60, 1395, 255).in("Picture4").tabIndex(4),
      ctl::option("giorno10", "al 10", 1560, 60, 855, 255).in("Picture4"),
      ctl::option("giorno15", "al 15", 2520, 60, 855, 255).in("Picture4"),
      ctl::option("giorno20", "al 20", 3480, 60, 855, 255).in("Picture4"),
      ctl::option("giornofm", "fine mese", 60, 300, 1395, 255).in("Picture4"),
      ctl::check("Check3", "Solo descrizione senza registrazione", 4080, 3060, 4575, 255).tabIndex(5),
      ctl::label("Label2", " nello scadenzario", 4320, 3300, 4335, 255),
      ctl::check("Check1", "Agosto a fine mese", 4080, 3660, 2175, 255).tabIndex(6),
      ctl::check("Check2", "Salta mese Agosto", 4080, 3960, 2175, 255).tabIndex(7),
      ctl::check("Check4", "Agosto e Dicembre al 15 successivo", 4080, 4260, 3735, 255).tabIndex(8),
      ctl::button("command1", "&Inserisci", 4080, 4920, 1455, 375).tabIndex(9),
      ctl::button("Command2", "&Elimina", 5640, 4920, 1455, 375).tabIndex(10),
      ctl::button("Command3", "&Annulla", 7200, 4920, 1455, 375).tabIndex(11),
      ctl::list("List1", 240, 240, 3615, 5115).tabIndex(12).spokenName(QStringLiteral("Condizioni registrate")),
  };
}

} // namespace

REGPAG::REGPAG() : Form(regpagSpec(), regpagControls()), fields_(*this) {
  // In the order the window showed them by hand: a check box clicked by code runs its rule, and
  // "Salta mese Agosto" clears "Agosto a fine mese".
  using E = PaymentTermsEntry;
  // Options and values pair up by position: "giorno15", third in DayOptions, stands for a dueDay
  // of 15, and "tiporb", second in KindOptions, for bankReceipt true.
  fields_.text("text1", &E::description)
      .check("Check3", &E::descriptionOnly)
      .options(KindOptions, &E::bankReceipt, {false, true}, false)
      .options(InstalmentOptions, &E::instalments, {0, 1, 2, 3, 4}, -1)
      .options(MonthOptions, &E::monthsToFirstDue, {1, 2, 3, 4, 5}, 0)
      .options(DayOptions, &E::dueDay, {0, 10, 15, 20, MonthEndDueDay}, 0)
      .check("Check1", &E::augustAtMonthEnd)
      .check("Check2", &E::skipAugust)
      .check("Check4", &E::augustDecemberOn15);
  onClick("List1", [this] { showTerms(); });
  onClick("command1", [this] { insertTerms(); });
  onClick("Command2", [this] { deleteTerms(); });
  onClick("Command3", [this] { unload(); });
  onClick("Check3", [this] { descriptionOnlyClicked(); });
  for (int i = 0; i < InstalmentOptions.size(); ++i) onClick(InstalmentOptions[i], [this, i] { instalmentsClicked(i); });
  for (const QString& box : AugustBoxes) onClick(box, [this, box] { augustBoxClicked(box); });
}

// The starting choices equal the defaults of PaymentTermsEntry: direct remittance, one instalment,
// one month, the document's day.
void REGPAG::load() {
  setChecked("tipord", true);
  setChecked("rate1", true);
  setChecked("salto30", true);
  setChecked("giornodf", true);
  fillList();
}

void REGPAG::fillList() {
  auto* list = control<QListWidget>("List1");
  list->clear();
  list->addItems(paymentTermsDescriptions());
}

// In a Qt list the current item need not be selected, so both are checked; an empty text means no
// selection.
QString REGPAG::selectedTerms() const {
  const QListWidgetItem* item = control<QListWidget>("List1")->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

// After a refusal or a failure the controls keep what was typed, so the operator can correct it
// and try again.
void REGPAG::insertTerms() {
  const PaymentTermsEntry entry = fields_.read();
  const Outcome outcome = registerPaymentTerms(entry);
  presentOutcome(*this, outcome);
  if (!outcome.done()) return;
  // At the end until the list is filled again; the options stay for the next terms.
  control<QListWidget>("List1")->addItem(entry.description);
  setText("text1", QString());
  setFocusTo("text1");
}

// Refused terms, such as the default ones, leave both the list and the description as they were.
void REGPAG::deleteTerms() {
  const QString terms = selectedTerms();
  if (terms.isEmpty()) {
    beep();
    ShowMessage(QStringLiteral("Non è stato selezionato nessun pagamento"), 48, QStringLiteral("Errore"));
    return;
  }
  const Outcome outcome = deletePaymentTerms(terms);
  if (outcome.refused()) {
    presentOutcome(*this, outcome);
    return;
  }
  // Filled again after a failure too, so that terms already gone from the file leave the list.
  fillList();
  if (outcome.done()) setText("text1", QString());
}

void REGPAG::showTerms() {
  const QString terms = selectedTerms();
  if (terms.isEmpty()) return;
  const std::optional<PaymentTermsRecord> record = findPaymentTerms(terms, 1149);
  // findPaymentTerms has already reported the reason; the controls keep what they showed.
  if (!record) return;
  fields_.show(paymentTermsEntryFor(*record));
  // This switches whole groups, months and days included, so it must come before the "a vista"
  // rule below. For a record of kind "rd" with 0 instalments it enables everything, then
  // enableMonthsAndDays(false) disables the months and every day but "giornodf".
  applyDescriptionOnly(record->PaymentKind.isEmpty());  // also when the box kept its state

  const bool atSight = isChecked("rate0");
  enableMonthsAndDays(!atSight);
  if (atSight) setChecked("giornodf", true);
}

void REGPAG::descriptionOnlyClicked() {
  const bool descriptionOnly = isChecked("Check3");
  applyDescriptionOnly(descriptionOnly);
  if (descriptionOnly) setFocusTo("text1");
}

// Only the enabled state changes: the checks stay as they were, and paymentTermsRecordFor ignores
// them for description-only terms.
void REGPAG::applyDescriptionOnly(bool descriptionOnly) {
  for (const QString& box : AugustBoxes) control(box)->setEnabled(!descriptionOnly);
  enableOptions(!descriptionOnly);
}

void REGPAG::instalmentsClicked(int instalments) {
  enableMonthsAndDays(instalments != 0);
  // paymentTermsRecordFor clears the months of "a vista" terms but stores dueDay as it stands.
  // Without this, "fine mese" chosen earlier would stay checked while disabled and be stored as
  // day 30.
  if (instalments == 0) setChecked("giornodf", true);
}

// Checking one box clears the other two, as AugustRule has room for one rule and an August
// instalment can move only one way. Clearing a box by code runs this rule again for that box; the
// return on an unchecked box stops it there, and keeps the operator's own unchecking from touching
// the others.
void REGPAG::augustBoxClicked(const QString& box) {
  if (!isChecked(box)) return;
  for (const QString& other : AugustBoxes)
    if (other != box) setChecked(other, false);
}

void REGPAG::enableOptions(bool enabled) {
  for (const QStringList* group : {&KindOptions, &InstalmentOptions, &MonthOptions, &DayOptions})
    for (const QString& option : *group) control(option)->setEnabled(enabled);
}

void REGPAG::enableMonthsAndDays(bool enabled) {
  for (const QString& option : MonthOptions) control(option)->setEnabled(enabled);
  // mid(1) leaves out "giornodf", the one day that "a vista" terms can have.
  for (const QString& option : DayOptions.mid(1)) control(option)->setEnabled(enabled);
}

} // namespace zenfo
