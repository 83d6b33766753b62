// What the two receipts windows share: the registration date, the description, nine lines of
// account, taxable amount, VAT code and VAT, the totals, the box "Scorporo Iva " and two buttons,
// with their field rules. mcco registers and clears for the next receipts; mcco2 revises one.
#pragma once

#include "common/currency.h"
#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "journals/journal_entry.h"

#include <array>
#include <optional>

namespace zenfo {

class ReceiptsWindow : public Form {
 public:
  JournalEntry typedEntry() const;
  void showEntry(const JournalEntry& entry);

 protected:
  // `revision`: no preset of the date, "&Elimina" in place of "&Annulla", the VAT amounts locked
  // until double-clicked, no close box.
  ReceiptsWindow(const QString& name, const QString& caption, bool revision);

  void load() override;
  // The lines and totals emptied; the date, the description and the box as they are.
  void clearLines();
  void showTotals();

 private:
  LeaveResult leaveVatCode(int line);

  // What each line's VAT was last worked out from (or loaded with): leaving the code again on
  // the same amount and code must not split a net amount as if it were a gross one.
  struct LineBasis {
    Currency taxable;
    QString code;
  };
  std::array<std::optional<LineBasis>, 9> basis_;
  // The date and the description, which stay for the next receipts; the lines.
  FieldBindings<JournalEntry> header_{*this};
  FieldBindings<JournalEntry> lines_{*this};
};

} // namespace zenfo
