// The four dialogs that add rows by hand to the FE, NE, FR and NR lists of the open ELENCO: a
// party named from the chart, a date, the amounts and the dialog's boxes; each "&Inserisci" adds
// one row and leaves the dialog open for the next, its boxes and the party carried over.
#pragma once

#include <optional>
#include "common/ui/forms/form.h"
#include "spesometro/manual_rows.h"

namespace zenfo {

enum class ManualList { IssuedInvoices, IssuedNotes, ReceivedInvoices, ReceivedNotes };

class ManualEntryDialog : public Form {
  Q_OBJECT

 public:
  const HeldParty& heldParty() const { return party_; }

 protected:
  ManualEntryDialog(ManualList list, const char* name);

  void load() override;

 private:
  bool issued() const { return list_ == ManualList::IssuedInvoices || list_ == ManualList::IssuedNotes; }
  // The name check, as the field is left or right after a lookup.
  LeaveResult CheckCustomerName();
  LeaveResult CheckSupplierName();
  // The name check both kinds share: a result that ends it, or nothing once the party is held.
  std::optional<LeaveResult> holdPartyNamed(bool customers);
  LeaveResult checkName();
  void confirm();
  void InsertIssuedInvoiceRow();
  void InsertIssuedNoteRow();
  void InsertReceivedInvoiceRow();
  void InsertReceivedNoteRow();
  // Whether the name in the field is the one the party was held for, checking it now if not.
  bool nameStillHolds();
  IssuedEntry issuedEntry() const;
  ReceivedEntry receivedEntry() const;
  void addRow(Quadro quadro, WorkingRow row);

  ManualList list_;
  HeldParty party_;
  QString checkedName_;  // the name the party was held for
};

class ELENCO2 : public ManualEntryDialog {
  Q_OBJECT
 public:
  static constexpr char WindowName[] = "ELENCO2";
  ELENCO2() : ManualEntryDialog(ManualList::IssuedInvoices, WindowName) {}
};

class ELENCO2CC : public ManualEntryDialog {
  Q_OBJECT
 public:
  static constexpr char WindowName[] = "ELENCO2CC";
  ELENCO2CC() : ManualEntryDialog(ManualList::IssuedNotes, WindowName) {}
};

class ELENCO3 : public ManualEntryDialog {
  Q_OBJECT
 public:
  static constexpr char WindowName[] = "ELENCO3";
  ELENCO3() : ManualEntryDialog(ManualList::ReceivedInvoices, WindowName) {}
};

class ELENCO3CA : public ManualEntryDialog {
  Q_OBJECT
 public:
  static constexpr char WindowName[] = "ELENCO3CA";
  ELENCO3CA() : ManualEntryDialog(ManualList::ReceivedNotes, WindowName) {}
};

} // namespace zenfo
