#include "journals/ui/receipts_window.h"

#include "common/ui/forms/forms.h"
#include "common/ui/forms/window_ground.h"
#include "common/globals.h"
#include "common/ui/lookups/name_fields.h"
#include "common/message.h"
#include "common/numbers.h"
#include "common/printed_period_guards.h"
#include "journals/journal_mechanics.h"
#include "journals/receipts_registration.h"
#include "journals/ui/journal_window.h"

#include <QLineEdit>

namespace zenfo {

namespace {

const QColor ReceiptsWindowComputedGrey = QColor(224, 224, 224);
constexpr int Lines = 9;
constexpr int ReceiptsWindowLineTop = 1080, ReceiptsWindowLineStep = 240;

QString receiptsWindowLineName(const QString& pattern, int line) { return pattern.arg(line); }

ControlTable receiptsControls(bool revision) {
  ControlTable table{
      ctl::label("Label1", "Data reg.:", 240, 240, 960, 255),
      ctl::date("text1", 1200, 240, 1215, 255).tabIndex(0),
      ctl::label("Label4", "Descrizione :", 2640, 240, 1080, 255),
      ctl::text("Text4", 3720, 240, 4455, 255).tabIndex(1),
      ctl::label("Label7", "Conto", 240, 840, 3495, 240),
      ctl::label("Label8", "Imponibile", 3840, 840, 1695, 240),
      ctl::label("Label9", "Codice iva", 5640, 840, 855, 240),
      ctl::label("Label10", "Importo iva", 6600, 840, 1575, 240),
  };
  int tab = 2;
  for (int i = 0; i < Lines; ++i) {
    const int top = ReceiptsWindowLineTop + i * ReceiptsWindowLineStep;
    table.push_back(ctl::text(receiptsWindowLineName(LineAccount, i), 240, top, 3495, 240).maxLength(30).tabIndex(tab++));
    table.push_back(ctl::amount(receiptsWindowLineName(LineTaxable, i), 3840, top, 1695, 240).tabIndex(tab++));
    table.push_back(ctl::text(receiptsWindowLineName(LineVatCode, i), 5640, top, 855, 240).selectsAllOnFocus().tabIndex(tab++));
    // The entry window's VAT is typed in its line's turn; the revision's is locked until
    // double-clicked, out of the Tab order.
    ControlSpec vat = ctl::amount(receiptsWindowLineName(LineVatAmount, i), 6600, top, 1575, 240).background(ReceiptsWindowComputedGrey);
    if (revision)
      vat.readOnly().noTabStop();
    else
      vat.tabIndex(tab++);
    table.push_back(vat);
  }
  table.push_back(ctl::amount("xxTotImp", 3840, 3240, 1695, 240).background(ReceiptsWindowComputedGrey).readOnly().noTabStop());
  table.push_back(ctl::amount("xxTotIva", 6600, 3240, 1575, 240).background(ReceiptsWindowComputedGrey).readOnly().noTabStop());
  table.push_back(ctl::button("command1", "&Registra", 4920, 3840, 1455, 375).tabIndex(tab++));
  table.push_back(
      ctl::button("Command2", revision ? "&Elimina" : "&Annulla", 6720, 3840, 1455, 375).tabIndex(tab++));
  table.push_back(ctl::check("Check1", "Scorporo Iva ", 240, 3480, 1935, 255).tabIndex(tab++));
  return table;
}
} // namespace

ReceiptsWindow::ReceiptsWindow(const QString& name, const QString& caption, bool revision)
    : Form(journalForm(name, caption, 8520, 4455, revision), receiptsControls(revision)) {
  header_.date("text1", &JournalEntry::registrationDate).text("Text4", &JournalEntry::description);
  lines_.rows(&JournalEntry::lines, Lines, [](FieldBindings<JournalLine>& row, int i) { bindJournalLine(row, i, true); });
  // The revision shows the date it loaded; the entry window offers the working year each time.
  if (!revision) onGotFocus("text1", [this] { PresetDateField(lineEdit("text1")); });
  onLeave("text1", [this] {
    const LeaveResult result = ValidateDateField(lineEdit("text1"), TodayText, CheckDateInWorkYear);
    // A print state that could not be read (reported) lets no date through unwarned.
    if (!CheckJournalPrinted(text("text1"))) return LeaveResult::KeepFocus;
    return result;
  });
  useAccountNameField(*this, "controp(*)");
  onLeave("imponibile(*)", [this](const ControlEvent& e) {
    showTotals();
    setFocusTo(receiptsWindowLineName(LineVatCode, e.index));
    return LeaveResult::Accept;
  });
  onLeave("codiva(*)", [this](const ControlEvent& e) { return leaveVatCode(e.index); });
  if (revision)
    onDoubleClick("importoiva(*)", [this](const ControlEvent& e) {
      lineEdit(e.name)->setReadOnly(false);
      takeWindowGround(e.widget, e.form);
    });
  else
    onChange("importoiva(*)", [](const ControlEvent& e) { takeWindowGround(e.widget, e.form); });
  onLeave("importoiva(*)", [this] {
    ClearStatusHint();
    showTotals();
  });
  connect(this, &Form::unloaded, this, [] { ClearStatusHint(); });
}

void ReceiptsWindow::load() {
  setChecked("Check1", true);
  showTotals();
}

JournalEntry ReceiptsWindow::typedEntry() const { return lines_.read(header_.read()); }

void ReceiptsWindow::showEntry(const JournalEntry& entry) {
  header_.show(entry);
  lines_.show(entry);
  for (int i = 0; i < Lines; ++i) basis_[i] = LineBasis{entry.lines[i].taxable(), entry.lines[i].vatCode};
  showTotals();
}

void ReceiptsWindow::clearLines() {
  lines_.clear();
  basis_.fill(std::nullopt);
  showTotals();
}

void ReceiptsWindow::showTotals() {
  const JournalTotals totals = RecalcTotals(typedEntry(), Lines);
  setText("xxTotImp", formatAmount(totals.taxable));
  setText("xxTotIva", formatAmount(totals.vat));
}

LeaveResult ReceiptsWindow::leaveVatCode(int line) {
  const QString taxableField = receiptsWindowLineName(LineTaxable, line), vatField = receiptsWindowLineName(LineVatAmount, line);
  const QString code = text(receiptsWindowLineName(LineVatCode, line));
  const std::optional<Currency> typedTaxable = amountOfText(text(taxableField));
  const std::optional<Currency> typedVat = amountOfText(text(vatField));
  // The amount fields are not left holding a text that is no amount; should one come here, the
  // VAT is not worked out from a 0 read in its place.
  if (!typedTaxable || !typedVat) return LeaveResult::Refuse;
  const Currency taxable = *typedTaxable;
  const std::optional<LineBasis>& basis = basis_[line];
  const bool sameAmount = basis && basis->taxable == taxable;
  if (sameAmount && basis->code == code) {
    showTotals();
    return LeaveResult::Accept;
  }
  // A line split before and given another code splits again from its gross, never from its net.
  const Currency gross = sameAmount ? taxable + *typedVat : taxable;
  const bool grossAmounts = isChecked("Check1");
  const LineVat vat = ExtractVatFromGross(code, grossAmounts ? gross : taxable, grossAmounts);
  if (vat.keepsFocus()) return refuseLineVat(vat);
  if (!vat.notice.isEmpty()) ShowMessage(vat.notice, 64, VatCodeTitle);
  if (vat.taxable) setText(taxableField, formatAmount(*vat.taxable));
  else if (grossAmounts && vat.kind == LineVat::ZeroRate && gross != taxable) setText(taxableField, formatAmount(gross));
  if (const std::optional<QString> shown = vat.vatText()) setText(vatField, *shown);
  basis_[line] = LineBasis{amountOfText(text(taxableField)).value_or(taxable), code};
  showTotals();
  return LeaveResult::Accept;
}

} // namespace zenfo
