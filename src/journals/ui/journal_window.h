// What every journal window shares: the header (dates, number, party, document amount), the
// lines of account, taxable amount, VAT code and VAT, the totals and the two buttons, with their
// field rules; the sales side adds the split-payment and sectional-register boxes, the purchase
// side the protocol. A window adds its name, caption, profile and what its "&Registra" does.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "journals/journal_entry.h"
#include "journals/journal_registration.h"

#include <functional>

namespace zenfo {

struct JournalWindowSpec {
  QString name;
  QString caption;
  QString sectionalCaption;
  QString secondButton = QStringLiteral("&Annulla"); // Command2
  const JournalProfile* profile = nullptr;
  bool revision = false; // opened modally on a registration: no presets, no party default
  // A credit note's window names its number, date and amount for itself and carries the box of
  // credit notes on invoices of an earlier year (Check1).
  QString numberLabel = QStringLiteral("N. fattura:");
  QString dateLabel = QStringLiteral("Data fattura:");
  QString totalLabel = QStringLiteral("Importo fattura:");
  bool priorYearBox = false;
  // Without revenue accounts the lines start at the left; the entry window locks the document
  // amount and the VAT amounts (a double click frees one VAT), the revision types them.
  bool lockedAmounts = false;
  // A purchase window's own design over the family's layout: the positions, captions and Tab
  // order it changes, and its client area (0: the family's).
  std::function<void(ControlTable&)> arrange;
  int width = 0, height = 0;

  // The same window for a customer's credit note: its own labels, the earlier-year box and the
  // credit-note registration.
  JournalWindowSpec& asCreditNote();
};

class JournalWindow : public Form {
 public:
  explicit JournalWindow(const JournalWindowSpec& spec);

  const JournalProfile& profile() const { return *spec_.profile; }

  // The fields as typed, and back.
  JournalEntry typedEntry() const;
  void showEntry(const JournalEntry& entry);
  // Every field empty but the registration date and the sectional box, the totals 0.
  void clearForNextDocument();
  // Recomputes and shows the totals from the lines as they stand.
  void showTotals();
  // After a registration: the document date it used shown, and a refusal or failure presented
  // with every field kept. True when the document was registered.
  [[nodiscard]] bool settleRegistration(const Outcome& outcome, const JournalRegistration& done);
  // The end of a registration: the document's image offered (`imageKind` 1 purchases, 2 sales)
  // with the document still shown or once the window is cleared, and the focus back in the
  // registration date.
  void endRegistration(const JournalRegistration& done, int imageKind, bool offerBeforeClearing);
  // The registered document's image offered, the window left as it is.
  void offerImage(const JournalRegistration& done, int imageKind);

 protected:
  void load() override;
  // The registration the window revises: its own lines are no duplicate of its number.
  void setOwnRegistration(const QString& registrationNumber) { ownRegistration_ = registrationNumber; }
  QString ownRegistration() const { return ownRegistration_; }

 private:
  void wireRules();
  LeaveResult leaveNumber();
  LeaveResult leaveVatCode(int line);
  void toggleSectionalRegister();
  // The windows without sectional numbering have no Check15.
  bool hasSectionalRegister() const { return !spec_.sectionalCaption.isEmpty(); }
  bool sectionalRegister() const { return hasSectionalRegister() && isChecked("Check15"); }
  void bindHeader();
  void proposePartyDefault(const std::string& partyKey);
  void wireProtocol();

  JournalWindowSpec spec_;
  QString ownRegistration_;
  // The registration date and the register, which the next document keeps; the rest of the
  // header, which it clears; the lines.
  FieldBindings<JournalEntry> registration_{*this};
  FieldBindings<JournalEntry> document_{*this};
  FieldBindings<JournalEntry> lines_{*this};
};

// The control table of a journal window of `lines` lines.
ControlTable journalControls(int lines, const QString& sectionalCaption, const QString& secondButton);
// The same for the purchase side: the protocol beside the registration date, the supplier's
// number as free text, the total and the VAT amounts locked, no boxes.
ControlTable purchaseJournalControls(int lines, bool accounts, const QString& secondButton);

// The registration date of the purchase windows: the working year's mask on entry, today's date
// for a blank one on leaving, and the printed-journal warning whatever the date check answered.
void usePurchaseRegistrationDate(Form& form);
// The protocol field of the purchase windows: the next number proposed on every entry when
// `propose`, a protocol already registered (the lines of `ownRegistration` aside) refused on
// leaving with the focus kept.
void usePurchaseProtocolField(Form& form, bool propose, std::function<QString()> ownRegistration = {});
// Line `i` of a journal window: its account (when `account`), taxable amount, VAT code and VAT.
void bindJournalLine(FieldBindings<JournalLine>& row, int i, bool account);
// Computed VAT fields, locked and grey, handed to the operator by a double click.
void unlockOnDoubleClick(Form& form, const QString& fields);
// Leaving codiva(line): a code not in the table keeps the focus, a notice is shown, the line's VAT
// is set and, when the code changes the totals, `showTotals` runs.
LeaveResult leaveLineVatCode(Form& form, int line, JournalSide side, const std::function<void()>& showTotals);
// A VAT code that cannot stay in its field: a beep, the reason, the focus kept.
LeaveResult refuseLineVat(const LineVat& vat);
// The control `name` of a table, for a window's design to move.
ControlSpec& controlIn(ControlTable& table, const QString& name);
// The Tab order as listed; the table's other controls keep out of it.
void setTabOrder(ControlTable& table, const QStringList& names);
// A journal window's form: a child of the main window placed by the entry rule or, revising a
// registration, centred and without a close box; the keypad's decimal key types a comma.
FormSpec journalForm(const QString& name, const QString& caption, int width, int height, bool revision);

inline const QString LineAccount = QStringLiteral("controp(%1)");
inline const QString LineTaxable = QStringLiteral("imponibile(%1)");
inline const QString LineVatCode = QStringLiteral("codiva(%1)");
inline const QString LineVatAmount = QStringLiteral("importoiva(%1)");

} // namespace zenfo
