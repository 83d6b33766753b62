#include "withholding/ui/STARA.h"

#include "common/forms/forms.h"
#include "common/globals.h"
#include "withholding/withholding_summary.h"

#include <QComboBox>

namespace zenfo {

namespace {

// An entry of the hidden list: the name, 30 blanks and the five-digit key.
constexpr int EntryKeyLength = 5;
const QString EntryGap = QString(30, u' ');

FormSpec staraSpec() {
  FormSpec spec;
  spec.name = STARA::WindowName;
  spec.caption = QStringLiteral("Riepilogo ritenute d'acconto");
  spec.width = 4800;
  spec.height = 1920;
  return spec;
}

ControlTable staraControls() {
  return {
      ctl::check("Check1", "Anteprima di stampa", 240, 300, 2175, 255).tabIndex(0),
      ctl::button("command1", "OK", 840, 1200, 1455, 375).tabIndex(1),
      ctl::button("Command2", "&Annulla", 2520, 1200, 1455, 375).tabIndex(2),
      ctl::combo("Combo1", 2640, 240, 1935, 315).hidden(),
  };
}

} // namespace

STARA::STARA() : Form(staraSpec(), staraControls()) {
  onClick("command1", [this] { printSummary(); });
  onClick("Command2", [this] { unload(); });
}

void STARA::load() {
  auto* list = control<QComboBox>("Combo1");
  for (const SummaryPayee& payee : summaryPayees(SumSupplierWithholdings(WorkYear)))
    list->addItem(payee.name + EntryGap + payee.key);
}

void STARA::printSummary() {
  auto* list = control<QComboBox>("Combo1");
  std::vector<SummaryPayee> payees;
  for (int i = 0; i < list->count(); ++i) {
    const QString entry = list->itemText(i);
    payees.push_back({entry.right(EntryKeyLength), entry.chopped(EntryKeyLength + EntryGap.size())});
  }
  PrintWithholdingSummary(payees, isChecked("Check1"));
  unload();
}

} // namespace zenfo
