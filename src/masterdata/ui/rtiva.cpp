#include "masterdata/ui/rtiva.h"

#include "common/ui/forms/forms.h"
#include "common/message.h"
#include "masterdata/vat_code_table.h"
#include "common/ui/forms/outcome_presenter.h"

namespace zenfo {

namespace {

constexpr int16_t FirstReadPosition = 164;
constexpr int RowTop = 480;
constexpr int RowHeight = 300;
constexpr int RateLength = 5;  // "99,99"

FormSpec rtivaSpec() {
  FormSpec spec;
  spec.name = rtiva::WindowName;
  spec.caption = QStringLiteral("Registrazione tabella Iva");
  spec.width = 7560;
  spec.height = RowTop + VatCodeRowCount * RowHeight + 840;
  spec.placement = Placement::Centred;
  return spec;
}

// Tab order: the two buttons, then code, rate and description row by row, then the check boxes
// from the last row up.
ControlTable rtivaControls() {
  const int buttons = RowTop + VatCodeRowCount * RowHeight + 240;
  ControlTable table = {
      ctl::button("command1", "&Registra", 1920, buttons, 1455, 375).tabIndex(0),
      ctl::button("Command2", "&Annulla", 4080, buttons, 1455, 375).tabIndex(1),
      ctl::label("Label1", "Codice", 240, 180, 1095, 255),
      ctl::label("Label2", "Aliquota", 1440, 180, 855, 255),
      ctl::label("Label3", "Indetraibile", 2400, 180, 1095, 255),
      ctl::label("Label4", "Descrizione", 3600, 180, 3015, 255),
  };
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const int top = RowTop + row * RowHeight;
    table.push_back(ctl::text(ctl::arrayName("Text1", row), 240, top, 1095, 285).maxLength(10).selectsAllOnFocus()
                        .tabIndex(2 + row * 3));
    table.push_back(ctl::text(ctl::arrayName("text2", row), 1440, top, 855, 285).maxLength(RateLength)
                        .alignment(TextAlignment::Right).tabIndex(3 + row * 3));
    table.push_back(ctl::check(ctl::arrayName("Check1", row), "", 2820, top, 255, 285)
                        .tabIndex(2 + VatCodeRowCount * 3 + (VatCodeRowCount - 1 - row)));
    table.push_back(ctl::text(ctl::arrayName("Text4", row), 3600, top, 3735, 285).maxLength(30).tabIndex(4 + row * 3));
  }
  return table;
}

// The rate fields take digits and one decimal comma, as a numeric field does.
void rateKey(Form& form, KeyEvent& key) {
  if (key.text.isEmpty()) return;
  const QChar c = key.text.at(0);
  if (c.isDigit() || !c.isPrint()) return;
  if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !form.text(key.name).contains(QLatin1Char(','))) {
    key.consumed = true;
    form.lineEdit(key.name)->insert(QStringLiteral(","));
    return;
  }
  key.consumed = true;
  beep();
}

} // namespace

rtiva::rtiva() : Form(rtivaSpec(), rtivaControls()), fields_(*this) {
  fields_.rows([](VatCodeRows& rows) -> VatCodeRows& { return rows; }, VatCodeRowCount,
               [](FieldBindings<VatCodeRow>& row, int i) {
                 row.text(ctl::arrayName("Text1", i), &VatCodeRow::code)
                     .text(ctl::arrayName("text2", i), &VatCodeRow::rateText)
                     .check(ctl::arrayName("Check1", i), &VatCodeRow::nonDeductible)
                     .text(ctl::arrayName("Text4", i), &VatCodeRow::description);
               });
  onKeyPress("text2(*)", [this](KeyEvent& key) { rateKey(*this, key); });
  // Enter in a row goes on to the next place, as Tab does: only "&Registra" itself writes.
  for (const char* column : {"Text1(*)", "text2(*)", "Text4(*)", "Check1(*)"})
    onKeyDown(column, [this](KeyEvent& key) {
      if (key.key != Qt::Key_Return && key.key != Qt::Key_Enter) return;
      key.consumed = true;
      focusNextChild();
    });
  onClick("command1", [this] { save(); });
  onClick("Command2", [this] { unload(); });
}

void rtiva::load() {
  const std::optional<VatCodeRows> rows = readVatCodeRows(FirstReadPosition);
  if (!rows) {
    unload();  // the failed read was reported; rows not read are not offered for editing
    return;
  }
  loaded_ = *rows;
  fields_.show(loaded_);
  // The operator comes to edit the rows: the window opens in them, not on "&Registra" at the
  // head of the tab order. It opens on the first free row, where a new code goes: a code field
  // selects its text on focus, and opening on a code in use would let the first keys typed rename
  // a code the journals name. A full table opens on its first row.
  int first = 0;
  while (first < VatCodeRowCount && !loaded_[size_t(first)].code.isEmpty()) ++first;
  setFocusTo(ctl::arrayName("Text1", first < VatCodeRowCount ? first : 0));
}

void rtiva::save() {
  const Outcome outcome = saveVatCodeRows(loaded_, fields_.read());
  presentOutcome(*this, outcome);
  if (outcome.done()) unload();
}

} // namespace zenfo
