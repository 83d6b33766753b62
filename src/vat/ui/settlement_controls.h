// What the settlement windows share: the period groups, the ventilation and pro-rata rules, the
// field limits, and the one reader that turns any of the three windows' controls into the
// settings of the settlement run, so the same choices give the same pages whichever window made
// them.
#pragma once

#include "common/ui/forms/control_table.h"
#include "common/ui/forms/form.h"
#include "vat/ui/settlement_print.h"

#include <QStringList>

namespace zenfo {

QStringList monthOptions();    // mese1 ... mese12
QStringList quarterOptions();  // trim1 ... trim4
QStringList excludedCodeFields();  // Text4 ... Text8

// The option lines of the three groups, each group in the container given; months in two
// columns of six at `monthLefts`, the quarters' captions as given.
void addPeriodOptions(ControlTable& table, const QString& kindBox, const QString& monthBox, const QString& quarterBox,
                      int firstTop, int monthLefts[2], const QStringList& quarterCaptions);

// The three groups on the panels behind them (Image1 to Image3), the kind's panel at left, top.
void addPeriodPanels(ControlTable& table, int left, int top);

// What the periodic window and its alternative both ask, in the same places: "Definitiva", the
// heading and preview boxes, the ventilation with its amount and codes, the notes, the interest,
// the rounding, "Salto righe iniziali:", the codes' descriptions, the pro-rata, "OK" and
// "&Annulla".
void addPeriodicSettlementControls(ControlTable& table);
// The controls the ventilation box shows and hides on those two windows.
QStringList periodicVentilationFields();

// Selects the month of the clock's date and the quarter that holds it.
void selectCurrentPeriod(Form& form);
// The period the groups choose: the month under "Mensile", the quarter under "Trimestrale".
VatPeriod chosenPeriod(const Form& form);

// A field that takes no value the operator may use gets the light grey of disabled fields.
void greyField(Form& form, const QString& name, bool grey);

// Check2 shows or hides the receipts amount and the five codes, keeping what they hold.
void ventilationFieldsRule(Form& form, const QStringList& fields);
// Check7 enables text900 (else 0, disabled, grey) and disables and unticks Check2 (else enables
// it, unticked): ventilation and pro-rata never apply together.
void proRataRule(Form& form);

// The fields that show no edit pop-up on a right click: the five codes, "Salto righe iniziali:"
// and the pro-rata percentage.
void withoutEditPopup(Form& form, const QStringList& fields);

// An amount field that takes no minus sign.
void refuseSign(Form& form, const QString& name);

// The field limits every settlement window keeps: the receipts amount and the rate not negative,
// the rate below 100, the pro-rata percentage a whole number up to 100.
void addSettlementFieldRules(Form& form, bool hasInterestRate);

// The rules and buttons of the periodic window and its alternative: the ventilation and pro-rata
// boxes, the field limits, "OK" running the settlement over the window's choices and telling a
// failure (then closing the window when `closeAfterRun`), "&Annulla" closing it.
void wirePeriodicSettlement(Form& form, bool closeAfterRun);

// Which control says what on a window: the windows give the same boxes different names.
struct SettlementControlNames {
  QString companyHeading;  // "Check4" on the periodic windows, "Check3" on the annual one
  QString preview;         // "Check3", "Check1"
  QString definitive;      // "Check1"; empty on the annual window
  bool periodic = true;    // the period groups, the interest and the notes
};
SettlementRequest readSettlementControls(const Form& form, const SettlementControlNames& names);

} // namespace zenfo
