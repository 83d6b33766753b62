/*
 * Prints one account's movements over a range of dates. The combo is filled on load with the bank
 * accounts and the cash account; print turns the choice back into a key, has the dates checked and
 * passes everything to printAccountMovements. That free function composes the lines and prints
 * them only if composing returned some.
 */
#include "bank/ui/STAMOVCC.h"

#include "bank/bank_accounts.h"
#include "bank/movement_reports.h"
#include "bank/ui/account_combo.h"
#include "bank/ui/movement_windows.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/ui/report/report_printer.h"

#include <QComboBox>

namespace zenfo {

namespace {

FormSpec stamovccSpec() {
  FormSpec spec;
  spec.name = STAMOVCC::WindowName;
  spec.caption = QStringLiteral("Stampa movimenti c/c e cassa contante");
  spec.width = 6600;
  spec.height = 3240;
  return spec;
}

ControlTable stamovccControls() {
  return {
      ctl::label("Label1", "Conto corrente/cassa contante", 240, 240, 6015, 255),
      ctl::combo("combo1", 240, 480, 6135, 315).editable().font(FixedFontFamily, 9.75).tabIndex(0),
      ctl::label("Label2", "Dalla data:", 240, 960, 1455, 255),
      ctl::date("text1", 240, 1200, 1455, 315).tabIndex(1),
      ctl::label("Label3", "Alla data:", 2160, 960, 1455, 255),
      ctl::date("text2", 2160, 1200, 1455, 315).tabIndex(2),
      ctl::check("Check1", "Anteprima di stampa", 240, 1800, 2175, 255).tabIndex(3),
      ctl::button("command1", "OK", 1320, 2520, 1455, 375).tabIndex(4),
      ctl::button("Command2", "&Annulla", 3600, 2520, 1455, 375).tabIndex(5),
  };
}

} // namespace

STAMOVCC::STAMOVCC() : Form(stamovccSpec(), stamovccControls()) {
  // The default is given as a function, so TodayText is read when the field asks for it and not
  // while the window is being built.
  for (const char* field : {"text1", "text2"}) useUncheckedDateField(*this, field, [] { return TodayText; });
  onClick("command1", [this] { print(); });
  onClick("Command2", [this] { unload(); });
}

void STAMOVCC::load() { fillAccountCombo(control<QComboBox>("combo1"), listBankAccounts(CashAccountListed::Yes)); }

void STAMOVCC::print() {
  auto* combo = control<QComboBox>("combo1");
  // With no account in the combo the button does nothing, and the dates are not even checked.
  if (combo->currentText().isEmpty()) return;
  const std::optional<MovementDates> dates = checkMovementDates(*this, "text1", "text2", true);
  if (!dates) return;
  // The key says which account to read, even when two bear the same name; the combo's text goes
  // along only as the name.
  printAccountMovements(chosenAccountKey(combo), combo->currentText(), dates->from, dates->to, isChecked("Check1"));
}

void printAccountMovements(const QString& accountKey, const QString& accountName, const QString& startDate,
                           const QString& endDate, bool preview) {
  // Passes no setup of its own, unlike printCashBook, which needs one to turn the page.
  if (const std::optional<ReportLines> lines = composeAccountMovements(accountKey, accountName, startDate, endDate))
    printReportLines(*lines, preview);
}

} // namespace zenfo
