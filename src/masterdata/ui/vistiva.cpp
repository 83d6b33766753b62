#include "masterdata/ui/vistiva.h"

#include "common/ui/forms/forms.h"
#include "common/forms/twips.h"
#include "masterdata/vat_code_table.h"

#include <QKeyEvent>
#include <QMdiSubWindow>

namespace zenfo {

namespace {

constexpr int16_t FirstReadPosition = 114;
constexpr int RowTop = 480;
constexpr int RowHeight = 270;
// Beside the menu's left edge rather than centred, so it stays in view of the entry windows.
constexpr int LeftTwips = 400;

FormSpec vistivaSpec() {
  FormSpec spec;
  spec.name = vistiva::WindowName;
  spec.caption = QStringLiteral("Tabella Iva");
  spec.width = 6960;
  spec.height = RowTop + VatCodeRowCount * RowHeight + 240;
  spec.placement = Placement::AsDesigned;
  return spec;
}

ControlTable vistivaControls() {
  ControlTable table = {
      ctl::label("Label61", "Codice", 240, 180, 1095, 255),
      ctl::label("Label62", "Aliquota", 1440, 180, 855, 255),
      ctl::label("Label63", "Indetraibile", 2400, 180, 1095, 255),
      ctl::label("Label64", "Descrizione", 3600, 180, 3135, 255),
  };
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const int top = RowTop + row * RowHeight;
    table.push_back(ctl::label(ctl::arrayName("Label1", row), "", 240, top, 1095, 255));
    table.push_back(ctl::label(ctl::arrayName("Label2", row), "", 1440, top, 855, 255));
    table.push_back(ctl::label(ctl::arrayName("Label3", row), "X", 2400, top, 1095, 255)
                        .alignment(TextAlignment::Centre).hidden());
    table.push_back(ctl::label(ctl::arrayName("Label4", row), "", 3600, top, 3135, 255));
  }
  return table;
}

} // namespace

vistiva::vistiva() : EscClosingForm(vistivaSpec(), vistivaControls()), fields_(*this) {
  setFocusPolicy(Qt::StrongFocus);
  for (size_t row = 0; row < size_t(VatCodeRowCount); ++row)
    fields_.text(ctl::arrayName("Label1", int(row)), [row](VatCodeRows& r) -> QString& { return r[row].code; })
        .text(ctl::arrayName("Label2", int(row)), [row](VatCodeRows& r) -> QString& { return r[row].rateText; })
        .text(ctl::arrayName("Label4", int(row)), [row](VatCodeRows& r) -> QString& { return r[row].description; });
}

void vistiva::load() {
  const VatCodeRows rows = readVatCodeRows(FirstReadPosition);
  fields_.show(rows);
  for (int row = 0; row < VatCodeRowCount; ++row)
    control(ctl::arrayName("Label3", row))->setVisible(rows[size_t(row)].nonDeductible);
}

void vistiva::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->move(twipsToPixels(LeftTwips), 0);
}

} // namespace zenfo
