/*
 * Shows the VAT figures of the chosen month or quarter. A click on the kind, a month or a quarter
 * empties the five values, and "OK" reads the position of the period chosen at that moment and
 * fills them again. No figures are kept between runs: the labels are the only place they are held.
 */
#include "vat/ui/VIVA.h"

#include "common/ui/forms/forms.h"
#include "common/hourglass.h"
#include "common/numbers.h"
#include "vat/ui/settlement_controls.h"
#include "vat/vat_position.h"

namespace zenfo {

namespace {

// Same order as the captions in vivaControls, which pairs the two lists by index; clearValues
// empties exactly these five.
const QStringList ValueLabels = {"Label6", "Label7", "Label8", "Label9", "Label10"};

FormSpec vivaSpec() {
  FormSpec spec;
  spec.name = VIVA::WindowName;
  spec.caption = QStringLiteral("Situazione Iva");
  spec.width = 7035;
  spec.height = 4800;
  spec.defaultButton = QStringLiteral("command1");
  return spec;
}

ControlTable vivaControls() {
  ControlTable table;
  addPeriodPanels(table, 360, 480);
  const char* captions[] = {"Saldo prec.:", "Iva acquisti:", "Iva vendite:", "Iva corrispettivi:", "Iva a credito:"};
  const char* names[] = {"label1", "Label2", "Label3", "Label4", "Label5"};
  const int tops[] = {2520, 2760, 3000, 3240, 3600};
  for (int i = 0; i < 5; ++i) {
    table.push_back(ctl::label(names[i], captions[i], 0, tops[i], 1815, 240)
                        .alignment(TextAlignment::Right)
                        .font("MS Sans Serif", 9.75));
    table.push_back(ctl::label(ValueLabels[i], QString(), 1800, tops[i], 1335, 240)
                        .alignment(TextAlignment::Right)
                        .font("MS Sans Serif", 9.75));
  }
  table.push_back(ctl::label("Line1", QString(), 1680, 3480, 1440, 15).background(Qt::black));
  table.push_back(ctl::button("command1", "OK", 1950, 4200, 1455, 375));
  table.push_back(ctl::button("Command2", "&Annulla", 3630, 4200, 1455, 375));
  return table;
}

} // namespace

VIVA::VIVA() : EscClosingForm(vivaSpec(), vivaControls()) {
  // Every option clears the values, so figures never stand beside a period they were not worked
  // out for.
  for (const QString& option : QStringList{"Option1", "Option2"} + monthOptions() + quarterOptions())
    onClick(option, [this] { clearValues(); });
  onClick("command1", [this] { showPosition(); });
  onClick("Command2", [this] { unload(); });
}

void VIVA::load() {
  // "Mensile" is the starting kind, but a month and a quarter are both preselected, so changing
  // the kind finds a choice already made.
  setChecked("Option1", true);
  selectCurrentPeriod(*this);
}

void VIVA::clearValues() {
  for (const QString& label : ValueLabels) setText(label, QString());
}

void VIVA::showPosition() {
  Hourglass hourglass;
  clearValues();
  const std::optional<VatPosition> read = readVatPosition(chosenPeriod(*this));
  if (!read) return;  // the values stay cleared: no position of part of the journals
  const VatPosition& p = *read;
  setText("Label6", formatAmount(p.previousBalance));
  setText("Label7", formatAmount(p.purchaseVat));
  setText("Label8", formatAmount(p.salesVat));
  setText("Label9", formatAmount(p.receiptsVat));
  // The sign is told by the caption, not the number: a position of -150 shows 150 beside "Iva a
  // debito:", while 150 or zero shows beside "Iva a credito:".
  setText("Label10", formatAmount(p.position.isNegative() ? -p.position : p.position));
  setText("Label5", p.position.isNegative() ? QStringLiteral("Iva a debito:") : QStringLiteral("Iva a credito:"));
}

} // namespace zenfo
