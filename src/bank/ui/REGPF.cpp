/*
 * Pays a party's open due dates: leaving the name field lists them, ticking lines proposes the
 * amount and the description, and command1 passes the whole to registerPayment. listed_ runs
 * beside List1, row n of the list being element n of the vector, and ticks are read back through
 * that index, so the two have to be filled and emptied together. Entering the name or changing the
 * party kind empties both first, so that lines of one party are not paid under another's name.
 * After a payment, ticks and fields are still needed to work out the residual, and only then are
 * they cleared.
 */
#include "bank/ui/REGPF.h"

#include "bank/bank_accounts.h"
#include "bank/ui/account_combo.h"
#include "common/fixed_font.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "common/numbers.h"
#include "common/residual_handover.h"
#include "duedates/due_date_entry.h"
#include "duedates/ui/REGSCA.h"
#include "duedates/ui/party_name_field.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace zenfo {

namespace {

FormSpec regpfSpec() {
  FormSpec spec;
  spec.name = REGPF::WindowName;
  spec.caption = QStringLiteral("Registrazione pagamenti");
  spec.width = 9840;
  spec.height = 7500;
  spec.keypadDecimalAsComma = true;
  return spec;
}

// Label5 shows the total of the due dates listed, text70 that of the ticked ones and text4 the
// amount being paid; only the last can be typed. Label2 is a single heading spaced by hand, so it
// lines up with the rows only while it shares the font and size of List1.
ControlTable regpfControls() {
  return {
      ctl::frame("Frame1", "", 240, 60, 3240, 615),
      ctl::option("Option1", "Clienti ", 120, 240, 1300, 255).in("Frame1").tabIndex(10),
      ctl::option("Option3", "Fornitori", 1560, 240, 1500, 255).in("Frame1").tabIndex(11),
      ctl::label("Label9", "Cliente", 3720, 300, 1095, 255),
      ctl::text("text1", 4920, 240, 4335, 285).maxLength(30).tabIndex(0),
      ctl::label("Label2", "  N. fatt.         Data fatt.        Importo  Scadenza ", 240, 840, 9360, 255)
          .font(FixedFontFamily, 9.75),
      ctl::list("List1", 240, 1140, 9360, 3255).font(FixedFontFamily, 9.75).tabIndex(1),
      ctl::label("Label4", "Totale", 5520, 4500, 855, 255),
      ctl::label("Label5", "", 6480, 4500, 1815, 255).alignment(TextAlignment::Right).bordered(),
      ctl::label("Label6", "Totale importi selezionati:", 240, 4980, 2415, 255),
      ctl::amount("text70", 2760, 4920, 1815, 285).integerDigits(9).readOnly().noTabStop()
          .background(QColor(224, 224, 224)),
      ctl::label("Label7", "Data pagamento:", 240, 5400, 2415, 255),
      ctl::date("text2", 2760, 5340, 1335, 285).tabIndex(2),
      ctl::label("Label8", "Importo pagato:", 240, 5820, 2415, 255),
      ctl::amount("text4", 2760, 5760, 1815, 285).integerDigits(9).tabIndex(3),
      ctl::label("Label10", "Descrizione", 240, 6240, 2415, 255),
      ctl::text("text5", 2760, 6180, 4335, 285).maxLength(40).tabIndex(4),
      ctl::frame("Frame2", "", 4920, 4860, 4680, 615),
      ctl::option("Option5", "Contanti", 120, 240, 1500, 255).in("Frame2").tabIndex(5),
      ctl::option("Option6", "Conto corrente", 1800, 240, 2280, 255).in("Frame2").spokenName(QStringLiteral("Pagamento da conto corrente")).tabIndex(6),
      // Wide enough for a whole account description.
      ctl::label("Label12", "Conto corrente", 4920, 5580, 4680, 255).disabled(),
      ctl::combo("combo4", 4920, 5820, 4680, 315).editable().tabIndex(7),
      ctl::button("command1", "&Registra", 2760, 6840, 1455, 375).tabIndex(8),
      ctl::button("Command2", "&Annulla", 4680, 6840, 1455, 375).tabIndex(9),
  };
}

} // namespace

REGPF::REGPF() : Form(regpfSpec(), regpfControls()), fields_(*this) {
  using E = PaymentRegistration;
  // The first option of each pair stands for true: Option1 gives customers, Option5 gives cash.
  // The account key and the ticked due dates are not bound here; registerEntry adds them after
  // reading the fields.
  fields_.options({"Option1", "Option3"}, &E::customers, {true, false}, true)
      .date("text2", &E::date)
      .amount("text4", &E::amount)
      .text("text5", &E::description)
      .options({"Option5", "Option6"}, &E::cash, {true, false}, true);

  // The handler acts only if its own option is the checked one, so a call that comes while it is
  // off does not empty the name.
  onClick("Option1", [this] { if (isChecked("Option1")) choosePartyKind(QStringLiteral("Cliente")); });
  onClick("Option3", [this] { if (isChecked("Option3")) choosePartyKind(QStringLiteral("Fornitore")); });
  onClick("Option5", [this] {
    if (!isChecked("Option5")) return;
    auto* combo = control<QComboBox>("combo4");
    // The text goes as well as the index because the combo is editable: chosenAccountKey also
    // looks up typed text, so a name left there would still yield that account's key.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    combo->setEnabled(false);
    control("Label12")->setEnabled(false);
  });
  onClick("Option6", [this] {
    if (!isChecked("Option6")) return;
    control("combo4")->setEnabled(true);
    control("Label12")->setEnabled(true);
  });

  // Coming back to the name drops the ticks even if it is not changed; leaving it lists again from
  // the files.
  onGotFocus("text1", [this] { clearList(); });
  usePartyNameField(*this, "text1", "Option1", "Option3");
  // Runs after the party check above has accepted the name.
  onLeave("text1", [this] {
    if (!text("text1").isEmpty()) fillList();
  });
  connect(control<QListWidget>("List1"), &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { tickChanged(item); });
  // The payment date is not bound to the working year.
  onLeave("text2", [this] { return ValidateDateField(lineEdit("text2"), TodayText, CheckDateInRange); });
  onClick("command1", [this] { registerEntry(); });
  onClick("Command2", [this] { unload(); });
}

void REGPF::load() {
  setText("text2", TodayText);
  setChecked("Option1", true);
  setChecked("Option5", true);
  // The combo opens enabled under its disabled label, as it always has; cash ignores it.
  control("combo4")->setEnabled(true);
  fillAccountCombo(control<QComboBox>("combo4"), listBankAccounts(CashAccountListed::No));
}

// The name is emptied with the kind, as it was looked up among the other kind of party. With text1
// empty, leaving the field lists nothing.
void REGPF::choosePartyKind(const QString& label) {
  clearList();
  setText("Label9", label);
  setText("text1", QString());
}

// Takes away the rows, listed_ and every value worked out from them: description, list total and
// both amounts. The name and the payment date stay.
void REGPF::clearList() {
  {
    const QSignalBlocker quiet(control("List1"));
    control<QListWidget>("List1")->clear();
  }
  listed_.clear();
  setText("text5", QString());
  setText("Label5", QString());
  binding::clearAmount(*this, "text70");
  binding::clearAmount(*this, "text4");
}

// Clears before looking the party up, so a name not found or a failed read leaves an empty list
// and not the previous party's lines. customers() picks both the lookup and the book, and
// openDueDatesOfParty also returns the total through its last argument.
void REGPF::fillList() {
  clearList();
  QString party;
  if (dueDateParty(text("text1"), customers(), party) != Lookup::Found) return;  // a failed read has been said
  const Hourglass hourglass;
  Currency total;
  listed_ = openDueDatesOfParty(customers() ? DueBook::Customers : DueBook::Suppliers, party, total);
  auto* list = control<QListWidget>("List1");
  // Setting the flags or the check state of an item already in the list emits itemChanged;
  // unblocked, that would run tickChanged for each line while the list is still being built.
  const QSignalBlocker quiet(list);
  for (const DueListEntry& entry : listed_) {
    auto* item = new QListWidgetItem(entry.line, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  setText("Label5", formatNumber(total, u"###,###,##0.00"));
}

// The pointers lead into listed_ and are good only until clearList or fillList changes it, so
// callers must finish with them before either runs.
std::vector<const DueListEntry*> REGPF::tickedEntries() const {
  std::vector<const DueListEntry*> ticked;
  const auto* list = control<QListWidget>("List1");
  for (int row = 0; row < list->count() && row < int(listed_.size()); ++row)
    if (list->item(row)->checkState() == Qt::Checked) ticked.push_back(&listed_[row]);
  return ticked;
}

// Converts each amount to Currency before adding, just as registerEntry does for the entries it
// sends, so the total shown and the amounts paid off agree.
Currency REGPF::tickedTotal() const {
  Currency total;
  for (const DueListEntry* entry : tickedEntries()) total += Currency::fromDouble(entry->record.DueAmount);
  return total;
}

// The description follows the last line ticked; every tick or untick sets the amount paid back
// to the ticked total.
void REGPF::tickChanged(QListWidgetItem* item) {
  // An untick empties the description even when other lines remain ticked.
  if (item->checkState() == Qt::Checked)
    setText("text5", paymentDescription(customers(), item->text(), text("text1")));
  else
    setText("text5", QString());
  // The total is summed afresh from the ticks: lines of 100.00 and 50.00 give 150.00, and
  // unticking the second gives 100.00. text4 is overwritten each time, so a part payment has to be
  // typed after the last tick.
  const Currency total = tickedTotal();
  binding::showAmount(*this, "text70", total);
  binding::showAmount(*this, "text4", total);
}

void REGPF::registerEntry() {
  PaymentRegistration entry = fields_.read();
  entry.accountKey = chosenAccountKey(control<QComboBox>("combo4"));
  const std::vector<const DueListEntry*> ticked = tickedEntries();
  for (const DueListEntry* due : ticked) entry.ticked.push_back({due->key, Currency::fromDouble(due->record.DueAmount)});
  const Outcome outcome = registerPayment(entry);
  if (!outcome.done()) {
    // A due date changed on another workstation: the list shows the files as they are now.
    if (outcome.refused() && outcome.focus == QLatin1String("List1")) fillList();
    // If fillList ran just above, it has replaced listed_ and the pointers in ticked are dead;
    // nothing after this point may use them.
    presentOutcome(*this, outcome);
    return;
  }
  // Ticked 150.00 and paid 120.00 leaves 30.00, and the question is asked. Payment in full leaves
  // zero and an overpayment a negative figure, and neither asks.
  const Currency difference = tickedTotal() - entry.amount;
  if (difference > Currency() &&
      ShowMessage(residualQuestion(difference), 292, QString()) == AnswerYes)
    handOverResidual(difference, ticked);
  // The payment date, both option groups and the account stay for the next payment.
  clearList();
  // The name and the list go only after the hand-over, which reads text1 and the ticked records.
  setText("text1", QString());
  binding::showAmount(*this, "text4", Currency());
}

// Passes the residual through globals, which must all be set before REGSCA2 opens. Each is written
// on every call, so nothing stays from an earlier one. A single ticked line lends its invoice
// number and dates; with several there is no one invoice to name, so the number is "0" and the
// dates are blank.
void REGPF::handOverResidual(Currency difference, const std::vector<const DueListEntry*>& ticked) {
  ResidualPartyKind = customers() ? QStringLiteral("c") : QStringLiteral("f");
  ResidualPartyName = text("text1");
  ResidualInvoiceNumber = QStringLiteral("0");
  ResidualInvoiceDate.clear();
  ResidualDueDate.clear();
  if (ticked.size() == 1) {
    const DueDateRecord& due = ticked.front()->record;
    ResidualInvoiceNumber = due.InvoiceNumber;
    ResidualInvoiceDate = dueShownDate(due.InvoiceDate);
    ResidualDueDate = dueShownDate(due.DueDate);
  }
  ResidualAmount = difference;
  showModal(new REGSCA2);
}

} // namespace zenfo
