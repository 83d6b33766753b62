#include "journals/ui/MCFA2.h"

#include "journals/ui/MCCA.h"

namespace zenfo {

namespace {

JournalWindowSpec purchaseRevisionSpec(const char* name, const QString& caption, const JournalProfile& profile) {
  JournalWindowSpec spec;
  spec.name = QString::fromLatin1(name);
  spec.caption = caption;
  spec.profile = &profile;
  spec.secondButton = QStringLiteral("&Elimina");
  spec.revision = true;
  return spec;
}

// The buttons come after line 8, then lines 9 to 13, each by account, amount and VAT code as
// the first lines: with a line's code ahead of its account, the amount's leave rule sent Tab
// back to the code and round the same line for ever.
void arrangeMcfa2(ControlTable& table) {
  controlIn(table, "command1").left = 3075;
  controlIn(table, "Command2").left = 4755;
  QStringList order{"text1", "text7", "Text2", "text3", "Text5"};
  for (int i = 0; i <= 8; ++i) order << LineAccount.arg(i) << LineTaxable.arg(i) << LineVatCode.arg(i);
  order << "command1" << "Command2";
  for (int i = 9; i <= 13; ++i) order << LineAccount.arg(i) << LineTaxable.arg(i) << LineVatCode.arg(i);
  setTabOrder(table, order);
}

void arrangeMcfaw2(ControlTable& table) {
  ControlSpec& totalLabel = controlIn(table, "Label6");
  totalLabel.caption = QStringLiteral("Importo fattura:");
  totalLabel.left = 5640;
  totalLabel.width = 1380;
  for (const char* caption : {"Label8", "Label9", "Label10"}) controlIn(table, caption).top = 2040;
  for (int i = 0; i < 9; ++i) {
    for (const QString& pattern : {LineTaxable, LineVatCode, LineVatAmount}) controlIn(table, pattern.arg(i)).top = 2280 + 240 * i;
    controlIn(table, LineVatCode.arg(i)).left = 4148;
  }
  for (const char* total : {"xxTotImp", "xxTotIva"}) controlIn(table, total).top = 4440;
  for (const char* button : {"command1", "Command2"}) controlIn(table, button).top = 5040;
}

JournalWindowSpec mcfa2Spec() {
  JournalWindowSpec spec =
      purchaseRevisionSpec(MCFA2::WindowName, QStringLiteral("Revisione fattura acquisto"), purchaseInvoiceProfile());
  spec.arrange = arrangeMcfa2;
  spec.width = 9030;
  spec.height = 6660;
  return spec;
}

JournalWindowSpec mcfaw2Spec() {
  JournalWindowSpec spec =
      purchaseRevisionSpec(MCFAW2::WindowName, QStringLiteral("Revisione fattura acquisto senza indicazione del conto"),
                           purchaseWithoutAccountsRevisionProfile());
  spec.arrange = arrangeMcfaw2;
  spec.width = 9030;
  spec.height = 5580;
  return spec;
}

void arrangeMcca2(ControlTable& table) {
  arrangeSupplierCreditNote(table, 1680, 5280, 6120);
  controlIn(table, "command1").left = 2955;
  controlIn(table, "Command2").left = 4635;
  for (const char* name : {"text7", "text3"}) controlIn(table, name).left = 4440;
  controlIn(table, "Label4").left = 3360;
  controlIn(table, "Label3").left = 3480;
  controlIn(table, "Text2").width = 1935;
}

JournalWindowSpec mcca2Spec() {
  JournalWindowSpec spec = purchaseRevisionSpec(MCCA2::WindowName, QStringLiteral("Revisione nota di credito fornitore"),
                                                purchaseCreditNoteProfile());
  spec.priorYearBox = true;
  spec.arrange = arrangeMcca2;
  spec.width = 9030;
  spec.height = 6690;
  return spec;
}

} // namespace

MCFA2::MCFA2() : mcfv2(mcfa2Spec()) {}

MCFAW2::MCFAW2() : mcfv2(mcfaw2Spec()) {}

MCCA2::MCCA2() : mcfv2(mcca2Spec()) {}

} // namespace zenfo
