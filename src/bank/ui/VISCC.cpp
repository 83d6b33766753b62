/*
 * Shows one account at a time in bordered labels, with its notes on a second tab. Choosing an item
 * in the combo fetches its key, reads the record afresh and spreads it over the labels by control
 * name. Names in the control table and in showChosen must therefore match.
 */
#include "bank/ui/VISCC.h"

#include "bank/bank_accounts.h"
#include "bank/ui/account_combo.h"
#include "common/ui/forms/field_bindings.h"
#include "common/numbers.h"

#include <QComboBox>

namespace zenfo {

namespace {

const QString VisccTabs = QStringLiteral("SSTab1");
constexpr int Width = 6720;
constexpr int VisccTabsHeight = 4560;

// Positions on a tab count from its page and not from the window: Label1 sits at 120 although the
// tabs themselves begin at 720.
ControlSpec visccCaption(const char* name, const char* text, int left, int top, int width) {
  return ctl::label(name, text, left, top, width, 255).onTab(VisccTabs, 0);
}
// Starts empty and is filled by showChosen; being a label, it cannot be typed in.
ControlSpec value(const char* name, int left, int top, int width) {
  return ctl::label(name, "", left, top, width, 285).onTab(VisccTabs, 0).bordered();
}

FormSpec visccSpec() {
  FormSpec spec;
  spec.name = VISCC::WindowName;
  spec.caption = QStringLiteral("Conto corrente");
  spec.width = Width;
  // The tabs start at 720 and a margin of 240 is left below them: 720 + 4560 + 240 = 5520.
  spec.height = 720 + VisccTabsHeight + 240;
  return spec;
}

ControlTable visccControls() {
  return {
      ctl::combo("combo1", 240, 240, 6240, 315).tabIndex(0).spokenName(QStringLiteral("Conto corrente scelto")),
      ctl::tabs(VisccTabs, {"Dati", "Note"}, 120, 720, Width - 240, VisccTabsHeight).tabIndex(1),
      visccCaption("Label1", "Descrizione", 240, 120, 5895),
      value("Label11", 240, 360, 5895),
      visccCaption("Label2", "Indirizzo", 240, 720, 5895),
      value("Label12", 240, 960, 5895),
      visccCaption("Label3", "Città", 240, 1320, 5895),
      value("Label13", 240, 1560, 5895),
      visccCaption("Label4", "Numero conto corrente", 240, 1920, 5895),
      value("Label14", 240, 2160, 5895),
      visccCaption("Label5", "Abi", 240, 2520, 2055),
      value("Label15", 240, 2760, 2055),
      visccCaption("Label6", "Cab", 2520, 2520, 2055),
      value("Label16", 2520, 2760, 2055),
      visccCaption("Label7", "Telefono", 240, 3120, 2895),
      value("Label17", 240, 3360, 2895),
      visccCaption("Label8", "Fax", 3360, 3120, 2775),
      value("Label18", 3360, 3360, 2775),
      value("Label19", 240, 3720, 2895),
      visccCaption("Label9", "Saldo", 3360, 3750, 1095),
      value("Label20", 4560, 3720, 1575).alignment(TextAlignment::Right),
      ctl::richText("RichTextBox1", 120, 120, Width - 480, VisccTabsHeight - 720).onTab(VisccTabs, 1).readOnly().tabIndex(2),
  };
}

} // namespace

VISCC::VISCC() : EscClosingForm(visccSpec(), visccControls()) {
  onClick("combo1", [this] { showChosen(); });
}

// Filling leaves no item chosen, so the window opens with blank labels until the operator picks an
// account.
void VISCC::load() { fillAccountCombo(control<QComboBox>("combo1"), listBankAccounts(CashAccountListed::No)); }

void VISCC::showChosen() {
  const QString key = chosenAccountKey(control<QComboBox>("combo1"));
  if (key.isEmpty()) return;
  const std::optional<BankAccountRecord> account = readBankAccount(key);
  if (!account) return;
  const BankAccountEntry entry = bankAccountEntryOf(*account);
  // The balance shown is the sum of two stored figures, each converted to Currency before adding:
  // 1000.50 and 200.25 make 1200.75. It is taken from the record itself, while the other values
  // come from the entry made of it.
  const std::pair<const char*, QString> shown[] = {
      {"Label11", entry.name},  {"Label12", entry.address}, {"Label13", entry.city},
      {"Label14", entry.accountNumber}, {"Label15", entry.abi}, {"Label16", entry.cab},
      {"Label17", entry.phone}, {"Label18", entry.fax},     {"Label19", entry.extraLine},
      {"Label20", formatNumber(Currency::fromDouble(account->Balance) + Currency::fromDouble(account->ExtraBalance),
                               u"###,##0.00")},
  };
  // Every label is written, empty values included, so nothing of the account shown before stays
  // behind.
  for (const auto& [name, text] : shown) setText(name, text);
  binding::showRichText(*this, QStringLiteral("RichTextBox1"), entry.notes);
}

} // namespace zenfo
