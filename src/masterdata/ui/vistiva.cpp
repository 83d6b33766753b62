/*
 * Builds a read-only grid of labels for the VAT code table and fills it from the stored rows. The
 * constructor binds four labels per row to the fields of one VatCodeRow; load() reads the rows and
 * shows them through those bindings, or closes the window when a read fails. showEvent() places
 * the MDI subwindow.
 */
#include "masterdata/ui/vistiva.h"

#include "common/ui/forms/forms.h"
#include "common/forms/twips.h"
#include "masterdata/vat_code_table.h"

#include <QKeyEvent>
#include <QMdiSubWindow>

namespace zenfo {

namespace {

// Row n reports a failed read at 114 + n, so the 25 rows use positions 114 to 138.
constexpr int16_t VistivaFirstReadPosition = 114;
constexpr int VistivaRowTop = 480;
constexpr int VistivaRowHeight = 270;
// Beside the menu's left edge rather than centred, so it stays in view of the entry windows.
constexpr int LeftTwips = 400;

FormSpec vistivaSpec() {
  FormSpec spec;
  spec.name = vistiva::WindowName;
  spec.caption = QStringLiteral("Tabella Iva");
  spec.width = 6960;
  // With 25 rows this comes to 480 + 25 * 270 + 240 = 7470.
  spec.height = VistivaRowTop + VatCodeRowCount * VistivaRowHeight + 240;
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
    const int top = VistivaRowTop + row * VistivaRowHeight;
    table.push_back(ctl::label(ctl::arrayName("Label1", row), "", 240, top, 1095, 255));
    table.push_back(ctl::label(ctl::arrayName("Label2", row), "", 1440, top, 855, 255));
    // The X is fixed text that starts hidden: the binding on nonDeductible switches its
    // visibility, not its text.
    table.push_back(ctl::label(ctl::arrayName("Label3", row), "X", 2400, top, 1095, 255)
                        .alignment(TextAlignment::Centre).hidden());
    table.push_back(ctl::label(ctl::arrayName("Label4", row), "", 3600, top, 3135, 255));
  }
  return table;
}

} // namespace

vistiva::vistiva() : EscClosingForm(vistivaSpec(), vistivaControls()), fields_(*this) {
  // The window itself takes the keys (Esc): its rows are shown only.
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(QStringLiteral("Codici iva"));
  fields_.rows([](VatCodeRows& rows) -> VatCodeRows& { return rows; }, VatCodeRowCount,
               [](FieldBindings<VatCodeRow>& row, int i) {
                 row.text(ctl::arrayName("Label1", i), &VatCodeRow::code)
                     .text(ctl::arrayName("Label2", i), &VatCodeRow::rateText)
                     .visible(ctl::arrayName("Label3", i), &VatCodeRow::nonDeductible)
                     .text(ctl::arrayName("Label4", i), &VatCodeRow::description);
               });
}

void vistiva::load() {
  const std::optional<VatCodeRows> rows = readVatCodeRows(VistivaFirstReadPosition);
  if (!rows) {
    unload();  // the failed read was reported
    return;
  }
  fields_.show(*rows);
}

void vistiva::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  // Under a parent that is no QMdiSubWindow the cast gives null and the window stays where it is.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->move(twipsToPixels(LeftTwips), 0);
}

} // namespace zenfo
