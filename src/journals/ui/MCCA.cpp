#include "journals/ui/MCCA.h"

namespace zenfo {

void arrangeSupplierCreditNote(ControlTable& table, int supplierTop, int boxTop, int buttonsTop) {
  controlIn(table, "Label2").caption = QStringLiteral("N. nota cr.:");
  controlIn(table, "Label3").caption = QStringLiteral("Data n.c.:");
  for (const char* name : {"Label5", "Text5", "Label6", "Text6"}) controlIn(table, name).top = supplierTop;
  for (const char* name : {"Label7", "Label8", "Label9", "Label10"}) controlIn(table, name).top = 2280;
  for (int i = 0; i < 9; ++i)
    for (const QString& pattern : {LineAccount, LineTaxable, LineVatCode, LineVatAmount})
      controlIn(table, pattern.arg(i)).top = 2520 + 240 * i;
  for (const char* name : {"xxTotImp", "xxTotIva"}) controlIn(table, name).top = 4680;
  controlIn(table, "Check1").top = boxTop;
  for (const char* name : {"command1", "Command2"}) controlIn(table, name).top = buttonsTop;
}

namespace {

JournalWindowSpec mccaSpec() {
  JournalWindowSpec spec;
  spec.name = QString::fromLatin1(MCCA::WindowName);
  spec.caption = QStringLiteral("Registrazione nota di credito fornitore");
  spec.profile = &purchaseCreditNoteProfile();
  spec.priorYearBox = true;
  spec.arrange = [](ControlTable& table) { arrangeSupplierCreditNote(table, 1560, 5160, 6000); };
  spec.height = 6600;
  return spec;
}

} // namespace

MCCA::MCCA() : MCFAW(mccaSpec()) {}

} // namespace zenfo
