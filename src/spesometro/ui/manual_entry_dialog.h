// The four dialogs that add rows by hand to the FE, NE, FR and NR lists: a party named from the
// chart, a date, the amounts and the dialog's boxes; each "&Inserisci" hands one row to the
// dialog's opener and leaves the dialog open for the next, its boxes and the party carried over.
#pragma once

#include "common/ui/forms/form.h"
#include "spesometro/manual_rows.h"
#include "spesometro/ui/row_entry_fields.h"

#include <functional>
#include <optional>

namespace zenfo {

enum class ManualList { IssuedInvoices, IssuedNotes, ReceivedInvoices, ReceivedNotes };

// Where a dialog's rows go: true when the row is taken; a row refused has been told over the
// dialog, its fields kept, with the focus to its control `focus`. A dialog without one takes
// every row and sends it nowhere.
using ManualRowTaker = std::function<bool(Quadro quadro, const WorkingRow& row, Form& dialog, const QString& focus)>;

// Opens the dialog of `list` modally, its rows going to `take`.
void openManualEntry(ManualList list, ManualRowTaker take);

class ManualEntryDialog : public Form {
  Q_OBJECT

 public:
  const HeldParty& heldParty() const { return party_; }

 protected:
  ManualEntryDialog(ManualList list, const char* name, ManualRowTaker take);

  void load() override;

 private:
  bool issued() const { return list_ == ManualList::IssuedInvoices || list_ == ManualList::IssuedNotes; }
  // The name check, as the field is left or right after a lookup.
  LeaveResult CheckCustomerName();
  LeaveResult CheckSupplierName();
  // The name check both kinds share: a result that ends it, or nothing once the party is held.
  [[nodiscard]] std::optional<LeaveResult> holdPartyNamed(bool customers);
  LeaveResult checkName();
  void confirm();
  void InsertIssuedInvoiceRow();
  void InsertIssuedNoteRow();
  void InsertReceivedInvoiceRow();
  void InsertReceivedNoteRow();
  // Whether the name in the field is the one the party was held for, checking it now if not.
  bool nameStillHolds();
  void bindFields();
  IssuedEntry issuedEntry() const;
  ReceivedEntry receivedEntry() const;
  void addRow(Quadro quadro, const WorkingRow& row);

  ManualList list_;
  ManualRowTaker take_;
  HeldParty party_;
  QString checkedName_;  // the name the party was held for
  // The fields of the dialog's kind of entry; the other kind's bind nothing.
  RowEntryFields<IssuedEntry> issued_{*this};
  RowEntryFields<ReceivedEntry> received_{*this};
};

class ELENCO2 : public ManualEntryDialog {
  Q_OBJECT
 public:
  static constexpr char WindowName[] = "ELENCO2";
  explicit ELENCO2(ManualRowTaker take = {}) : ManualEntryDialog(ManualList::IssuedInvoices, WindowName, std::move(take)) {}
};

class ELENCO2CC : public ManualEntryDialog {
  Q_OBJECT
 public:
  static constexpr char WindowName[] = "ELENCO2CC";
  explicit ELENCO2CC(ManualRowTaker take = {}) : ManualEntryDialog(ManualList::IssuedNotes, WindowName, std::move(take)) {}
};

class ELENCO3 : public ManualEntryDialog {
  Q_OBJECT
 public:
  static constexpr char WindowName[] = "ELENCO3";
  explicit ELENCO3(ManualRowTaker take = {}) : ManualEntryDialog(ManualList::ReceivedInvoices, WindowName, std::move(take)) {}
};

class ELENCO3CA : public ManualEntryDialog {
  Q_OBJECT
 public:
  static constexpr char WindowName[] = "ELENCO3CA";
  explicit ELENCO3CA(ManualRowTaker take = {}) : ManualEntryDialog(ManualList::ReceivedNotes, WindowName, std::move(take)) {}
};

} // namespace zenfo
