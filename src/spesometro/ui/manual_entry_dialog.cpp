/*
 * Builds and runs the four manual entry dialogs from one class, with the list kind choosing the
 * captions, controls, bindings and checks. Leaving the name field or ending a lookup runs
 * checkName, which holds the party in party_ and the name it was held for in checkedName_.
 * "&Inserisci" first makes sure that name still matches, then reads the bound fields, adds party_,
 * checks the entry and passes the finished row to the opener's callback. Once the row is taken,
 * the typed fields clear while the boxes and the party stay for the next one.
 */
#include "spesometro/ui/manual_entry_dialog.h"

#include "common/data_file_images.h"
#include "common/fixed_font.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/report/report_settings.h"
#include "common/ui/forms/forms.h"
#include "common/ui/lookups/name_fields.h"
#include "spesometro/cell_makers.h"
#include "common/ui/forms/windows.h"
#include "common/working_context.h"

#include <QComboBox>

namespace zenfo {

namespace {

constexpr double EntrySize = 9.75;
const QString NoteBox = QStringLiteral("Nota di credito:      ");

// Needed besides the member issued() because dialogControls runs while the Form base is being
// initialised, before list_ has its value.
bool isIssued(ManualList list) { return list == ManualList::IssuedInvoices || list == ManualList::IssuedNotes; }

FormSpec dialogSpec(ManualList list, const char* name) {
  // Indexed by the value of ManualList, so the texts must stay in the order of its enumerators:
  // ReceivedInvoices is 2 and picks the "fatture ricevute" caption.
  static const char* const captions[] = {
      "Inserimento manuale nell'elenco fatture emesse", "Inserimento manuale nell'elenco note variazione emesse",
      "Inserimento manuale nell'elenco fatture ricevute", "Inserimento manuale nell'elenco note variazione ricevute"};
  FormSpec spec;
  spec.name = QString::fromLatin1(name);
  spec.caption = QString::fromLatin1(captions[int(list)]);
  spec.width = 6000;
  spec.height = list == ManualList::ReceivedInvoices ? 4260 : 3660;
  spec.placement = Placement::Centred;
  spec.themed = ThemeIndex > 0;
  return spec;
}

ControlTable dialogControls(ManualList list) {
  const bool issued = isIssued(list);
  const bool invoice = list == ManualList::IssuedInvoices || list == ManualList::ReceivedInvoices;
  QString nameLabel = issued ? QStringLiteral("Cliente") : QStringLiteral("Fornitore");
  if (!invoice) nameLabel += u':';
  constexpr int L = 120, F = 1680, Pitch = 360;
  ControlTable table = {
      ctl::label("Label1", nameLabel, L, 165, 1455, 255),
      ctl::text("text1", F, 120, 4095, 300).maxLength(30).font(FixedFontFamily, EntrySize).selectsAllOnFocus().tabIndex(0),
      ctl::label("Label3", issued ? QStringLiteral("Data reg.:") : QStringLiteral("Data:"), L, 165 + Pitch, 1455, 255),
      ctl::date("text3", F, 120 + Pitch, 1335, 300).font(FixedFontFamily, EntrySize).tabIndex(1),
  };
  // Rows 0 and 1 are the name and the date. Issued documents put their number in row 2 and the
  // amounts in 3 and 4; received ones have no number, so their amounts move up to 2 and 3.
  int row = 2;
  if (issued) {
    table.push_back(ctl::label("Label6", invoice ? QStringLiteral("Numero fattura:") : QStringLiteral("Numero nota:"), L,
                               165 + row * Pitch, 1455, 255));
    table.push_back(ctl::text("text2", F, 120 + row * Pitch, 1815, 300)
                        .maxLength(16)
                        .digitsOnly()
                        .font(FixedFontFamily, EntrySize)
                        .tabIndex(2));
    ++row;
  }
  table.push_back(ctl::label("Label7", QStringLiteral("Imponibile:"), L, 165 + row * Pitch, 1455, 255));
  table.push_back(ctl::amount("text4", F, 120 + row * Pitch, 1815, 300).integerDigits(9).font(FixedFontFamily, EntrySize).tabIndex(3));
  ++row;
  table.push_back(ctl::label("Label8", QStringLiteral("Imposta"), L, 165 + row * Pitch, 1455, 255));
  table.push_back(ctl::amount("text5", F, 120 + row * Pitch, 1815, 300).integerDigits(9).font(FixedFontFamily, EntrySize).tabIndex(4));
  // row is still the row of the tax amount here. With row 4 (issued) the boxes start at 180 + 5 *
  // 360 = 1980, with row 3 (received) at 1620.
  int top = 180 + (row + 1) * Pitch;
  auto box = [&](const char* name, const QString& caption, int tab) {
    table.push_back(ctl::check(QString::fromLatin1(name), caption, F, top, 4215, 255).tabIndex(tab));
    top += 300;
  };
  switch (list) {
    case ManualList::IssuedInvoices:
      box("Check1", QStringLiteral("Iva non esposta"), 5);
      box("Check2", QStringLiteral("Autofattura"), 6);
      table.push_back(ctl::label("Label9", QStringLiteral("Noleggio:"), L, top + 45, 1455, 255));
      table.push_back(ctl::combo("Combo1", F, top, 2895, 315).items(rentalEntries()).font(FixedFontFamily, EntrySize).tabIndex(7));
      top += 420;
      break;
    case ManualList::ReceivedInvoices:
      box("Check9", QString::fromUtf8("Riepilogativo (il fornitore non è necessario)"), 5);
      box("check2", QStringLiteral("Iva non esposta"), 6);
      box("Check4", QStringLiteral("Reverse charge"), 7);
      box("Check3", QStringLiteral("Autofattura"), 8);
      break;
    case ManualList::IssuedNotes:
    case ManualList::ReceivedNotes:
      box("Check1", NoteBox, 5);
      break;
  }
  top += 60;
  table.push_back(ctl::button("command1", QStringLiteral("&Inserisci"), F, top, 1335, 375).tabIndex(9));
  table.push_back(ctl::button("command2", QStringLiteral("&Annulla"), F + 1440, top, 1335, 375).tabIndex(10));
  if (!issued) {
    // The supplier held: its VAT number and key, never shown.
    table.push_back(ctl::label("Label4", QString(), L, top, 15, 15).hidden());
    table.push_back(ctl::label("Label2", QString(), L + 30, top, 15, 15).hidden());
  }
  return table;
}

// Works for both entry types because they name these four members alike; the controls "text1",
// "text3", "text4" and "text5" are in all four dialogs.
template <class Entry>
void bindPartyAndAmounts(FieldBindings<Entry>& fields) {
  fields.text("text1", &Entry::name).text("text3", &Entry::date).amount("text4", &Entry::taxable).amount("text5", &Entry::vat);
}

template <class Dialog>
void openDialog(ManualRowTaker take) {
  // The lambda refers to take and moves it out, so it can give the callback to just one dialog,
  // and only while this call is running.
  openWindow(QString::fromLatin1(Dialog::WindowName), [&] { return new Dialog(std::move(take)); }, OpenMode::Modal);
}

} // namespace

void openManualEntry(ManualList list, ManualRowTaker take) {
  switch (list) {
    case ManualList::IssuedInvoices: return openDialog<ELENCO2>(std::move(take));
    case ManualList::IssuedNotes: return openDialog<ELENCO2CC>(std::move(take));
    case ManualList::ReceivedInvoices: return openDialog<ELENCO3>(std::move(take));
    case ManualList::ReceivedNotes: return openDialog<ELENCO3CA>(std::move(take));
  }
}

ManualEntryDialog::ManualEntryDialog(ManualList list, const char* name, ManualRowTaker take)
    : Form(dialogSpec(list, name), dialogControls(list)), list_(list), take_(std::move(take)) {
  bindFields();
  // checkName runs both after a lookup and on leaving the field, so a party is held whichever way
  // the name got in.
  auto check = [this] { return checkName(); };
  NameFieldOptions options = NameFieldOptions().noLeaveCheck().afterLookup([this](const ControlEvent&) {
    checkName();
    // The framework puts the list's choice into the field once more as the lookup ends: a name
    // the check has emptied must stay empty.
    if (text("text1").isEmpty()) LookupResult.clear();
  });
  if (issued())
    useCustomerNameField(*this, "text1", std::move(options));
  else
    useSupplierNameField(*this, "text1", std::move(options));
  onLeave("text1", check);
  onGotFocus("text3", [this] { PresetDateField(lineEdit("text3")); });
  // F9 opens nothing here: the key leaves the field as it is.
  onKeyDown("text1", [](KeyEvent& key) {
    if (key.key == Qt::Key_F9) key.consumed = true;
  });
  if (issued()) onRightClick("text2", [] {});  // the number field has no edit pop-up
  onClick("command1", [this] { confirm(); });
  onClick("command2", [this] { unload(); });
}

// These starting values are set at loading only. addRow leaves the boxes alone, so a credit-note
// box unticked by the operator stays unticked for the following rows.
void ManualEntryDialog::load() {
  if (list_ == ManualList::IssuedNotes || list_ == ManualList::ReceivedNotes) setChecked("Check1", true);
  if (list_ == ManualList::IssuedInvoices) control<QComboBox>("Combo1")->setCurrentIndex(0);
  setFocusTo("text1");
}

// What is bound to typed is emptied after each accepted row, what is bound to kept survives it;
// moving a field to the other group changes what the next row starts with.
void ManualEntryDialog::bindFields() {
  if (issued()) {
    bindPartyAndAmounts(issued_.typed);
    issued_.typed.text("text2", &IssuedEntry::number);
  } else {
    bindPartyAndAmounts(received_.typed);
  }
  // Control names don't carry one meaning across dialogs: "Check2" is the self-invoice of an
  // issued invoice, "check2" the VAT not shown of a received one.
  switch (list_) {
    case ManualList::IssuedInvoices:
      issued_.kept.check("Check1", &IssuedEntry::vatNotShown)
          .check("Check2", &IssuedEntry::selfInvoice)
          .comboItem("Combo1", &IssuedEntry::rental);
      break;
    case ManualList::IssuedNotes:
      issued_.kept.check("Check1", &IssuedEntry::creditNote);
      break;
    case ManualList::ReceivedInvoices:
      received_.kept.check("Check9", &ReceivedEntry::summary)
          .check("check2", &ReceivedEntry::vatNotShown)
          .check("Check4", &ReceivedEntry::reverseCharge)
          .check("Check3", &ReceivedEntry::selfInvoice);
      break;
    case ManualList::ReceivedNotes:
      received_.kept.check("Check1", &ReceivedEntry::creditNote);
      break;
  }
}

LeaveResult ManualEntryDialog::checkName() { return issued() ? CheckCustomerName() : CheckSupplierName(); }

std::optional<LeaveResult> ManualEntryDialog::holdPartyNamed(bool customers) {
  ClearStatusHint();
  const QString name = text("text1");
  // An emptied name is accepted and the held party stays, which is how the party carries over to
  // the next row after addRow has cleared the field.
  if (name.isEmpty()) return LeaveResult::Accept;
  // The old party is dropped before the new name is checked, so a name that fails leaves none
  // held, and if it stays in the field nameStillHolds checks it again.
  party_ = {};
  checkedName_.clear();
  if (!customers) {
    setText("Label4", QString());
    setText("Label2", QString());
  }
  const PartyNameCheck check = checkPartyName(name, customers);
  switch (check.result) {
    case PartyNameCheck::Empty:
    case PartyNameCheck::NotOfKind:
      return LeaveResult::Refuse;
    case PartyNameCheck::Unread:
      return LeaveResult::KeepFocus;
    case PartyNameCheck::NoNumbers:
      ShowMessage(check.message, 48, QString());
      // The empty field is what the after-lookup handler looks for when it clears LookupResult.
      setText("text1", QString());
      return LeaveResult::KeepFocus;
    case PartyNameCheck::Accepted:
      break;
  }
  party_ = check.party;
  checkedName_ = name;
  return std::nullopt;
}

LeaveResult ManualEntryDialog::CheckCustomerName() {
  if (const auto ended = holdPartyNamed(true)) return *ended;
  // Sets the box both ways: ticked when the customer's VAT number is the company's own, unticked
  // otherwise. A tick made by hand lasts until the next name is accepted here.
  if (list_ == ManualList::IssuedInvoices) setChecked("Check2", party_.vatNumber == CompanyReadRecord.CompanyVatNumber);
  return LeaveResult::Accept;
}

LeaveResult ManualEntryDialog::CheckSupplierName() {
  if (const auto ended = holdPartyNamed(false)) return *ended;
  setText("Label4", party_.vatNumber);
  setText("Label2", party_.key);
  if (list_ == ManualList::ReceivedInvoices) setChecked("Check3", party_.vatNumber == CompanyReadRecord.CompanyVatNumber);
  return LeaveResult::Accept;
}

bool ManualEntryDialog::nameStillHolds() {
  const QString name = text("text1");
  // The comparison is exact, so a name that differs from the held one only in case or spaces is
  // checked anew; a blank one passes without a check.
  if (name.trimmed().isEmpty() || name == checkedName_) return true;
  switch (checkName()) {
    case LeaveResult::Accept:
      return true;
    case LeaveResult::Refuse:
      beep();
      [[fallthrough]];
    case LeaveResult::KeepFocus:
      setFocusTo("text1");
      return false;
  }
  return false;
}

void ManualEntryDialog::confirm() {
  // Comes before any field is read, as party_ could otherwise belong to an earlier name than the
  // one now typed.
  if (!nameStillHolds()) return;
  switch (list_) {
    case ManualList::IssuedInvoices: InsertIssuedInvoiceRow(); break;
    case ManualList::IssuedNotes: InsertIssuedNoteRow(); break;
    case ManualList::ReceivedInvoices: InsertReceivedInvoiceRow(); break;
    case ManualList::ReceivedNotes: InsertReceivedNoteRow(); break;
  }
}

IssuedEntry ManualEntryDialog::issuedEntry() const {
  IssuedEntry e = issued_.read();
  // No control is bound to the party, so it is added here from the last accepted check.
  e.party = party_;
  return e;
}

ReceivedEntry ManualEntryDialog::receivedEntry() const {
  ReceivedEntry e = received_.read();
  e.party = party_;
  return e;
}

// Only the typed group of the dialog's own entry kind is cleared; the boxes and party_ are left as
// they are. With no callback set the row is dropped and the fields clear as if it had been taken.
void ManualEntryDialog::addRow(Quadro quadro, const WorkingRow& row) {
  // The numbers come from the chart: a name whose numbers the file would refuse keeps the
  // dialog's fields, for another name or for the chart to be corrected first.
  if (take_ && !take_(quadro, row, *this, QStringLiteral("text1"))) return;
  if (issued())
    issued_.typed.clear();
  else
    received_.typed.clear();
  setFocusTo("text1");
}

// The three methods after this one follow the same steps for their own list. An outcome that isn't
// done is shown and ends the method before addRow, so what was typed stays for correction.
void ManualEntryDialog::InsertIssuedInvoiceRow() {
  const IssuedEntry e = issuedEntry();
  const Outcome outcome = checkIssuedInvoice(e);
  if (!outcome.done()) return presentOutcome(*this, outcome);
  addRow(Quadro::FE, issuedInvoiceRow(e));
}

void ManualEntryDialog::InsertIssuedNoteRow() {
  const IssuedEntry e = issuedEntry();
  const Outcome outcome = checkIssuedNote(e);
  if (!outcome.done()) return presentOutcome(*this, outcome);
  addRow(Quadro::NE, issuedNoteRow(e));
}

// A blank name gets past nameStillHolds, so a summary entry may arrive with no party held;
// checkReceivedInvoice decides whether the entry can go on.
void ManualEntryDialog::InsertReceivedInvoiceRow() {
  const ReceivedEntry e = receivedEntry();
  const Outcome outcome = checkReceivedInvoice(e);
  if (!outcome.done()) return presentOutcome(*this, outcome);
  addRow(Quadro::FR, receivedInvoiceRow(e));
}

void ManualEntryDialog::InsertReceivedNoteRow() {
  const ReceivedEntry e = receivedEntry();
  const Outcome outcome = checkReceivedNote(e);
  if (!outcome.done()) return presentOutcome(*this, outcome);
  addRow(Quadro::NR, receivedNoteRow(e));
}

} // namespace zenfo
