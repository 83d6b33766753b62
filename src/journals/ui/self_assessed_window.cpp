#include "journals/ui/self_assessed_window.h"

#include "common/ui/document_image.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/ui/lookups/name_fields.h"
#include "common/message.h"
#include "common/numbers.h"
#include "journals/journal_mechanics.h"
#include "journals/journal_registration.h"
#include "journals/ui/journal_window.h"

namespace zenfo {

namespace {

const QColor SelfAssessedWindowComputedGrey = QColor(224, 224, 224);

constexpr int ClientWidth = 9945, ClientHeight = 6000;
constexpr int AmountDigits = 7;
constexpr int LinesTop = 1620, SelfAssessedWindowLineStep = 300, FieldHeight = 285;
constexpr int AccountLeft = 240, TaxableLeft = 3840, CodeLeft = 5640, VatLeft = 6600;
constexpr int AccountWidth = 3495, TaxableWidth = 1695, CodeWidth = 855, VatWidth = 1575;

QString line(const QString& pattern, int i) { return pattern.arg(i); }

ControlSpec computedAmount(const QString& name, int left, int top, int width) {
  return ctl::amount(name, left, top, width, FieldHeight).integerDigits(AmountDigits).background(SelfAssessedWindowComputedGrey).noTabStop();
}

// A member of the purchase the entry holds.
auto ofPurchase(QString JournalEntry::*member) {
  return [member](SelfAssessedEntry& e) -> QString& { return e.purchase.*member; };
}

FormSpec selfAssessedForm(const QString& name, const QString& caption) {
  FormSpec form;
  form.name = name;
  form.caption = caption;
  form.width = ClientWidth;
  form.height = ClientHeight;
  form.keypadDecimalAsComma = true;
  return form;
}

} // namespace

ControlTable selfAssessedControls() {
  const QString dashes(62, u'-');
  ControlTable table{
      ctl::label("Label1", "Data reg.:", 240, 255, 960, 255),
      ctl::date("text1", 1320, 240, 1215, FieldHeight).tabIndex(0),
      ctl::label("Label2", "Protocollo:", 5040, 255, 1050, 255),
      ctl::text("text7", 6360, 240, 1215, FieldHeight).maxLength(5).digitsOnly().tabIndex(1),
      ctl::label("Label3", "N. fattura:", 240, 615, 960, 255),
      ctl::text("Text2", 1320, 600, 2415, FieldHeight).maxLength(16).selectsAllOnFocus().tabIndex(2),
      ctl::label("Label4", "Data fatt.:", 5040, 615, 1050, 255),
      ctl::date("text3", 6360, 600, 1215, FieldHeight).digitsOnly().tabIndex(3),
      ctl::label("Label5", "Fornitore:", 240, 975, 960, 255),
      ctl::text("Text5", 1320, 960, 3615, FieldHeight).maxLength(30).tabIndex(4),
      ctl::label("Label6", "Totale:", 5640, 975, 840, 255),
      computedAmount("Text6", VatLeft, 960, VatWidth).readOnly(),
      ctl::label("Label7", "Conto", AccountLeft, 1380, AccountWidth, 240),
      ctl::label("Label8", "Imponibile", TaxableLeft, 1380, TaxableWidth, 240),
      ctl::label("Label9", "Codice iva", CodeLeft, 1380, CodeWidth + 60, 240),
      ctl::label("Label10", "Importo iva", VatLeft, 1380, VatWidth, 240),
  };
  int tab = 5;
  for (int i = 0; i < SelfAssessedPurchaseLines; ++i) {
    const int top = LinesTop + i * SelfAssessedWindowLineStep;
    table.push_back(ctl::text(line(LineAccount, i), AccountLeft, top, AccountWidth, FieldHeight).maxLength(30).tabIndex(tab++));
    table.push_back(ctl::amount(line(LineTaxable, i), TaxableLeft, top, TaxableWidth, FieldHeight)
                        .integerDigits(AmountDigits)
                        .tabIndex(tab++));
    table.push_back(ctl::text(line(LineVatCode, i), CodeLeft, top, CodeWidth, FieldHeight).selectsAllOnFocus().tabIndex(tab++));
    // Computed from the code; a double click lets the operator correct it.
    table.push_back(computedAmount(line(LineVatAmount, i), VatLeft, top, VatWidth).readOnly());
  }
  const int sales = LinesTop + SelfAssessedPurchaseLines * SelfAssessedWindowLineStep + 60;
  const int salesRow = sales + 1080;
  table.push_back(ctl::label("Label11", dashes + QStringLiteral(" Iva vendite ") + dashes, 240, sales, 9465, 255));
  table.push_back(ctl::label("Label12", "N. fattura:", 240, sales + 375, 960, 255));
  table.push_back(ctl::text("Text2x", 1320, sales + 360, 1095, FieldHeight).maxLength(5).digitsOnly().tabIndex(tab++));
  table.push_back(ctl::label("Label13", "Cliente:", AccountLeft, sales + 780, AccountWidth, 240));
  table.push_back(ctl::label("Label14", "Imponibile", TaxableLeft, sales + 780, TaxableWidth, 240));
  table.push_back(ctl::label("Label15", "Codice iva", CodeLeft, sales + 780, CodeWidth + 60, 240));
  table.push_back(ctl::label("Label16", "Importo iva", VatLeft, sales + 780, VatWidth, 240));
  table.push_back(ctl::text("Text5x", AccountLeft, salesRow, AccountWidth, FieldHeight).maxLength(30).tabIndex(tab++));
  table.push_back(ctl::text(line(LineVatCode, SelfAssessedSalesLine), CodeLeft, salesRow, CodeWidth, FieldHeight)
                      .selectsAllOnFocus()
                      .tabIndex(tab++));
  table.push_back(ctl::button("command1", "&Registra", 4920, salesRow + 540, 1455, 375).tabIndex(tab++));
  table.push_back(ctl::button("Command2", "&Annulla", 6720, salesRow + 540, 1455, 375).tabIndex(tab++));
  table.push_back(computedAmount(line(LineVatAmount, SelfAssessedSalesLine), VatLeft, salesRow, VatWidth).readOnly());
  table.push_back(computedAmount(line(LineTaxable, SelfAssessedSalesLine), TaxableLeft, salesRow, TaxableWidth));
  return table;
}

SelfAssessedPurchaseWindow::SelfAssessedPurchaseWindow(const QString& name, const QString& caption)
    : Form(selfAssessedForm(name, caption), selfAssessedControls()) {
  registration_.date("text1", ofPurchase(&JournalEntry::registrationDate));
  document_.text("text7", ofPurchase(&JournalEntry::protocol))
      .text("Text2", ofPurchase(&JournalEntry::documentNumber))
      .date("text3", ofPurchase(&JournalEntry::documentDate))
      .text("Text5", ofPurchase(&JournalEntry::party))
      .amountText("Text6", ofPurchase(&JournalEntry::totalText))
      .text("Text2x", &SelfAssessedEntry::salesNumber)
      .text("Text5x", &SelfAssessedEntry::customer);
  lines_.rows([](SelfAssessedEntry& e) -> auto& { return e.purchase.lines; }, SelfAssessedSalesLine + 1,
              [](FieldBindings<JournalLine>& row, int i) { bindJournalLine(row, i, i < SelfAssessedPurchaseLines); });
  usePurchaseRegistrationDate(*this);
  usePurchaseProtocolField(*this, true);
  useDateFieldRules(*this, "text3", CheckDateInRange, [this] { return text("text1"); });
  useSupplierNameField(*this, "Text5");
  useCustomerNameField(*this, "Text5x");
  useAccountNameField(*this, "controp(*)");
  onLeave("imponibile(*)", [this](const ControlEvent& e) {
    showTotals();
    // The VAT code follows its taxable amount, unless the operator sent the focus elsewhere by a
    // click or went back by Shift+Tab.
    setFocusTo(line(LineVatCode, e.index));
    return LeaveResult::Accept;
  });
  onLeave("codiva(*)", [this](const ControlEvent& e) {
    if (e.index == SelfAssessedSalesLine) return leaveSalesVatCode();
    return leaveLineVatCode(*this, e.index, JournalSide::Purchases, [this] { showTotals(); });
  });
  unlockOnDoubleClick(*this, "importoiva(*)");
  onLeave("importoiva(*)", [this] { showTotals(); });
  onLeave("Text2x", [this] { return leaveSalesNumber(); });
  onClick("command1", [this] { registerPurchase(); });
  onClick("Command2", [this] { unload(); });
}

SelfAssessedEntry SelfAssessedPurchaseWindow::typedEntry() const {
  return lines_.read(document_.read(registration_.read()));
}

void SelfAssessedPurchaseWindow::showTotals() {
  const JournalEntry purchase = typedEntry().purchase;
  const JournalLine sales = selfAssessedSalesLine(purchase);
  setText("Text6", formatAmount(RecalcTotals(purchase, SelfAssessedPurchaseLines).document));
  setText(line(LineTaxable, SelfAssessedSalesLine), sales.taxableText);
  setText(line(LineVatAmount, SelfAssessedSalesLine), sales.vatText);
}

LeaveResult SelfAssessedPurchaseWindow::leaveSalesNumber() {
  const NumberCheck found = documentNumberRegistered(DocumentNumberKey(text("Text2x"), false));
  if (found == NumberCheck::Free) return LeaveResult::Accept;
  if (found == NumberCheck::Unread) return LeaveResult::KeepFocus;  // reported where the read failed
  beep();
  ShowMessage(QStringLiteral("Fattura già registrata"), 48, QStringLiteral("Errore"));
  return LeaveResult::KeepFocus;
}

LeaveResult SelfAssessedPurchaseWindow::leaveSalesVatCode() {
  // The code names the sales line's VAT and is told about as any line's is; the amount is always
  // the purchase lines' VAT, which the line self-assesses, whatever the code's rate.
  const LineVat vat = ComputeLineVat(text(line(LineVatCode, SelfAssessedSalesLine)), Currency(), JournalSide::Purchases);
  if (vat.keepsFocus()) return refuseLineVat(vat);
  if (!vat.notice.isEmpty()) ShowMessage(vat.notice, 64, VatCodeTitle);
  showTotals();
  return LeaveResult::Accept;
}

void SelfAssessedPurchaseWindow::registerPurchase() {
  SelfAssessedRegistration done;
  const Outcome outcome = RegisterSelfAssessedPurchase(typedEntry(), done);
  setText("text3", done.documentDate);
  if (!outcome.done()) {
    presentOutcome(*this, outcome);
    return;
  }
  ImageDocumentNumber = imageDocumentNumber(done.protocolKey);
  ImageDocumentKind = 1;
  OfferDocumentImage();
  clearForNextDocument();
  setFocusTo("text1");
}

void SelfAssessedPurchaseWindow::clearForNextDocument() {
  document_.clear();
  lines_.clear();
}

MCREVERSE::MCREVERSE()
    : SelfAssessedPurchaseWindow(QString::fromLatin1(WindowName),
                                 QStringLiteral("Registrazione fattura acquisto reverse charge")) {}

MCINTRA::MCINTRA()
    : SelfAssessedPurchaseWindow(QString::fromLatin1(WindowName),
                                 QStringLiteral("Registrazione fattura acquisto intracomunitaria")) {}

} // namespace zenfo
