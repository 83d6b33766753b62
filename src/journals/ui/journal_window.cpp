#include "journals/ui/journal_window.h"

#include "common/ui/document_image.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/window_ground.h"
#include "common/globals.h"
#include "common/ui/lookups/name_fields.h"
#include "common/message.h"
#include "common/numbers.h"
#include "common/printed_period_guards.h"
#include "journals/journal_mechanics.h"
#include "journals/party_defaults.h"
#include "journals/purchase_protocol.h"

#include <QLineEdit>

namespace zenfo {

JournalWindowSpec& JournalWindowSpec::asCreditNote() {
  profile = &creditNoteProfile();
  numberLabel = QStringLiteral("N. nota credito:");
  dateLabel = QStringLiteral("Data nota credito:");
  totalLabel = QStringLiteral("Totale:");
  priorYearBox = true;
  return *this;
}

namespace {

const QColor ComputedGrey = QColor(224, 224, 224);

constexpr int LineTop = 1500;
constexpr int LineStep = 360;

QString lineName(const QString& pattern, int line) { return pattern.arg(line); }

} // namespace

ControlTable journalControls(int lines, const QString& sectionalCaption, const QString& secondButton) {
  ControlTable table{
      ctl::label("Label1", "Data reg.:", 240, 255, 1000, 255),
      ctl::date("text1", 1320, 210, 1215, 285).tabIndex(0),
      ctl::label("Label2", "N. fattura:", 2760, 255, 1000, 255),
      ctl::text("Text2", 3840, 210, 1095, 285).maxLength(5).digitsOnly().selectsAllOnFocus().tabIndex(1),
      ctl::label("Label3", "Data fattura:", 5160, 255, 1140, 255),
      ctl::date("text3", 6360, 210, 1215, 285).tabIndex(2),
      ctl::label("Label5", "Cliente:", 240, 735, 1000, 255),
      ctl::text("Text5", 1320, 690, 3615, 285).maxLength(30).tabIndex(3),
      ctl::label("Label6", "Importo fattura:", 5040, 735, 1440, 255),
      ctl::amount("Text6", 6600, 690, 1575, 285).background(ComputedGrey).tabIndex(4),
      ctl::label("Label7", "Conto ", 240, 1200, 3495, 255),
      ctl::label("Label8", "Imponibile", 3840, 1200, 1695, 255),
      ctl::label("Label9", "Codice iva", 5640, 1200, 855, 255),
      ctl::label("Label10", "Importo iva", 6600, 1200, 1575, 255),
  };
  int tab = 5;
  for (int i = 0; i < lines; ++i) {
    const int top = LineTop + i * LineStep;
    table.push_back(ctl::text(lineName(LineAccount, i), 240, top, 3495, 285).maxLength(30).tabIndex(tab++));
    table.push_back(ctl::amount(lineName(LineTaxable, i), 3840, top, 1695, 285).tabIndex(tab++));
    table.push_back(ctl::text(lineName(LineVatCode, i), 5640, top, 855, 285).selectsAllOnFocus().tabIndex(tab++));
    table.push_back(ctl::amount(lineName(LineVatAmount, i), 6600, top, 1575, 285).background(ComputedGrey).tabIndex(tab++));
  }
  const int totalsTop = LineTop + lines * LineStep + 120;
  table.push_back(ctl::amount("xxTotImp", 3840, totalsTop, 1695, 285).background(ComputedGrey).readOnly().noTabStop());
  table.push_back(ctl::amount("xxTotIva", 6600, totalsTop, 1575, 285).background(ComputedGrey).readOnly().noTabStop());
  const int boxesTop = totalsTop + 480;
  table.push_back(ctl::check("Check9", "Split payment iva", 240, boxesTop, 2535, 255).tabIndex(tab++));
  table.push_back(ctl::check("Check15", sectionalCaption, 240, boxesTop + 360, 4335, 255).tabIndex(tab++));
  table.push_back(ctl::button("command1", "&Registra", 4920, boxesTop + 120, 1455, 375).tabIndex(tab++));
  table.push_back(ctl::button("Command2", secondButton, 6720, boxesTop + 120, 1455, 375).tabIndex(tab++));
  return table;
}

namespace {

// The purchase windows' designed client areas.
constexpr int PurchaseWidth = 8520, PurchaseHeight = 7070;
constexpr int NoAccountsWidth = 9030, NoAccountsHeight = 5505;

} // namespace

namespace {

// Where a purchase window puts its controls: with accounts the lines fill the width, without
// them the three columns stand in the middle of a narrower window.
struct PurchaseLayout {
  int fieldLeft, secondLabelLeft, secondFieldLeft, totalLabelLeft, totalLeft;
  int numberWidth, dateWidth, protocolWidth, supplierWidth, totalWidth;
  int taxableLeft, codeLeft, codeCaptionLeft, vatLeft, codeWidth;
  int captionsTop, lineTop, totalsTop, buttonsTop, registerLeft, secondButtonLeft;
  int integerDigits;
  int lineHeight; // the totals stand right under the last line
};

constexpr PurchaseLayout WithAccounts{1320, 5040, 6360, 5640, 6600, 2415, 1215, 1215, 3615, 1575,
                                      3840, 5640, 5640, 6600, 855,  2040, 2280, 5640, 6120, 4920, 6720, 7, 240};
constexpr PurchaseLayout WithoutAccounts{1200, 3480, 4560, 5520, 7080, 2055, 1335, 735,  3735, 1695,
                                         2235, 4155, 4035, 5115, 735,  2010, 2250, 4400, 4920, 2955, 4635, 6, 225};

} // namespace

ControlTable purchaseJournalControls(int lines, bool accounts, const QString& secondButton) {
  const PurchaseLayout& at = accounts ? WithAccounts : WithoutAccounts;
  ControlTable table{
      ctl::label("Label1", "Data reg.:", 240, 360, 960, 255),
      ctl::date("text1", at.fieldLeft, 360, at.dateWidth, 255).tabIndex(0),
      ctl::label("Label4", "Protocollo:", at.secondLabelLeft, 360, 1050, 255),
      ctl::text("text7", at.secondFieldLeft, 360, at.protocolWidth, 255).maxLength(5).digitsOnly().tabIndex(1),
      ctl::label("Label2", "N. fattura:", 240, 840, 960, 255),
      ctl::text("Text2", at.fieldLeft, 840, at.numberWidth, 255).maxLength(16).selectsAllOnFocus().tabIndex(2),
      ctl::label("Label3", "Data fatt.:", at.secondLabelLeft + (accounts ? 0 : 120), 840, 950, 255),
      ctl::date("text3", at.secondFieldLeft, 840, at.dateWidth, 255).tabIndex(3),
      ctl::label("Label5", "Fornitore:", 240, 1440, 960, 255),
      ctl::text("Text5", at.fieldLeft, 1440, at.supplierWidth, 255).maxLength(30).tabIndex(4),
      ctl::label("Label6", "Totale:", at.totalLabelLeft, 1440, 840, 255),
      ctl::amount("Text6", at.totalLeft, 1440, at.totalWidth, 255)
          .integerDigits(at.integerDigits)
          .background(ComputedGrey)
          .readOnly()
          .noTabStop(),
      ctl::label("Label8", "Imponibile", at.taxableLeft, at.captionsTop, 1695, 240),
      ctl::label("Label9", "Codice iva", at.codeCaptionLeft, at.captionsTop, 960, 240),
      ctl::label("Label10", "Importo iva", at.vatLeft, at.captionsTop, 1575, 240),
  };
  if (accounts) table.push_back(ctl::label("Label7", "Conto", 240, at.captionsTop, 3495, 240));
  int tab = 5;
  for (int i = 0; i < lines; ++i) {
    const int top = at.lineTop + i * 240;
    if (accounts) table.push_back(ctl::text(lineName(LineAccount, i), 240, top, 3495, at.lineHeight).maxLength(30).tabIndex(tab++));
    table.push_back(
        ctl::amount(lineName(LineTaxable, i), at.taxableLeft, top, 1695, at.lineHeight).integerDigits(at.integerDigits).tabIndex(tab++));
    table.push_back(ctl::text(lineName(LineVatCode, i), at.codeLeft, top, at.codeWidth, at.lineHeight).selectsAllOnFocus().tabIndex(tab++));
    // Computed from the code; a double click lets the operator correct it.
    table.push_back(ctl::amount(lineName(LineVatAmount, i), at.vatLeft, top, at.totalWidth, at.lineHeight)
                        .integerDigits(at.integerDigits)
                        .background(ComputedGrey)
                        .readOnly()
                        .noTabStop());
  }
  table.push_back(
      ctl::amount("xxTotImp", at.taxableLeft, at.totalsTop, 1695, 285).background(ComputedGrey).readOnly().noTabStop());
  table.push_back(
      ctl::amount("xxTotIva", at.vatLeft, at.totalsTop, at.totalWidth, 285).background(ComputedGrey).readOnly().noTabStop());
  table.push_back(ctl::button("command1", "&Registra", at.registerLeft, at.buttonsTop, 1455, 375).tabIndex(tab++));
  table.push_back(ctl::button("Command2", secondButton, at.secondButtonLeft, at.buttonsTop, 1455, 375).tabIndex(tab++));
  return table;
}

namespace {

const QString PriorYearCaption = QStringLiteral(
    "Selezionare se la nota credito si riferisce a fatture emesse in un anno contabile precedente all'attuale");
constexpr int PriorYearRow = 600;

constexpr int AccountColumnWidth = 3600;

// The lines move left into the account column's place, and the Tab order runs over what the
// operator types: the header, each line's amounts and code, the buttons, then the box.
void withoutAccountColumn(ControlTable& table, const JournalWindowSpec& spec) {
  std::erase_if(table, [&](const ControlSpec& c) {
    return c.name.startsWith(u"controp(") || c.name == u"Label7" || (c.name == u"Check15" && spec.sectionalCaption.isEmpty());
  });
  for (ControlSpec& c : table)
    if (c.top >= 1200 && c.left >= 3840 && c.kind != ControlKind::Button) c.left -= AccountColumnWidth;
  const bool locked = spec.lockedAmounts;
  int tab = 0;
  auto next = [&](const QString& name) {
    for (ControlSpec& c : table)
      if (c.name == name) c.tabIndex(tab++);
  };
  for (const char* name : {"text1", "Text2", "text3", "Text5"}) next(QString::fromLatin1(name));
  for (ControlSpec& c : table)
    if (c.name == u"Text6" || c.name.startsWith(u"importoiva(")) {
      if (locked) c.readOnly().noTabStop().tabIndexValue = -1;
    }
  if (!locked) next(QStringLiteral("Text6"));
  for (int i = 0; i < spec.profile->lineCount; ++i) {
    next(LineTaxable.arg(i));
    next(LineVatCode.arg(i));
    if (!locked) next(LineVatAmount.arg(i));
  }
  for (const char* name : {"command1", "Command2", "Check9", "Check15"}) next(QString::fromLatin1(name));
}

ControlTable journalWindowControls(const JournalWindowSpec& spec) {
  if (spec.profile->protocol) {
    ControlTable table = purchaseJournalControls(spec.profile->lineCount, spec.profile->accounts, spec.secondButton);
    if (spec.priorYearBox) table.push_back(ctl::check("Check1", PriorYearCaption, 240, 5160, 4845, 570).noTabStop());
    if (spec.arrange) spec.arrange(table);
    return table;
  }
  const int lines = spec.profile->lineCount;
  ControlTable table = journalControls(lines, spec.sectionalCaption, spec.secondButton);
  const JournalWindowSpec invoiceLabels;
  const bool longerLabels = spec.numberLabel != invoiceLabels.numberLabel;
  for (ControlSpec& control : table) {
    control.caption = control.name == u"Label2"   ? spec.numberLabel
                      : control.name == u"Label3" ? spec.dateLabel
                      : control.name == u"Label6" ? spec.totalLabel
                                                  : control.caption;
    if (!longerLabels) continue;
    // The credit note's longer labels take room from the number field, which holds five digits.
    if (control.name == u"Label2") std::tie(control.left, control.width) = std::pair(2600, 1440);
    if (control.name == u"Text2") std::tie(control.left, control.width) = std::pair(4080, 855);
    if (control.name == u"Label3") std::tie(control.left, control.width) = std::pair(5000, 1560);
    if (control.name == u"text3") control.left = 6600;
  }
  if (!spec.profile->accounts) withoutAccountColumn(table, spec);
  if (spec.priorYearBox) {
    const int boxesTop = LineTop + lines * LineStep + 120 + 480;
    int tab = 0;
    for (const ControlSpec& control : table) tab = std::max(tab, control.tabIndexValue + 1);
    table.push_back(ctl::check("Check1", PriorYearCaption, 240, boxesTop + 720, 7935, 480).tabIndex(tab));
  }
  return table;
}

FormSpec journalFormSpec(const JournalWindowSpec& spec) {
  int width = 8520;
  int height = LineTop + spec.profile->lineCount * LineStep + 1560 + (spec.priorYearBox ? PriorYearRow : 0);
  if (spec.profile->protocol) {
    width = spec.profile->accounts ? PurchaseWidth : NoAccountsWidth;
    height = spec.profile->accounts ? PurchaseHeight : NoAccountsHeight;
  }
  if (spec.width > 0) width = spec.width;
  if (spec.height > 0) height = spec.height;
  return journalForm(spec.name, spec.caption, width, height, spec.revision);
}

} // namespace

FormSpec journalForm(const QString& name, const QString& caption, int width, int height, bool revision) {
  FormSpec form;
  form.name = name;
  form.caption = caption;
  form.width = width;
  form.height = height;
  form.keypadDecimalAsComma = true;
  if (revision) {
    form.placement = Placement::Centred;
    form.closeBox = false;
  }
  return form;
}

ControlSpec& controlIn(ControlTable& table, const QString& name) {
  const auto found = std::find_if(table.begin(), table.end(), [&](const ControlSpec& c) { return c.name == name; });
  // The names are the window's own: one that is not in its table is a fault of the program.
  if (found == table.end()) qFatal("JournalWindow: no control \"%s\" in its table", qPrintable(name));
  return *found;
}

void setTabOrder(ControlTable& table, const QStringList& names) {
  for (ControlSpec& control : table) control.tabIndexValue = -1;
  int tab = 0;
  for (const QString& name : names) controlIn(table, name).tabIndex(tab++);
}

JournalWindow::JournalWindow(const JournalWindowSpec& spec)
    : Form(journalFormSpec(spec), journalWindowControls(spec)), spec_(spec) {
  bindHeader();
  lines_.rows(&JournalEntry::lines, profile().lineCount,
              [accounts = profile().accounts](FieldBindings<JournalLine>& row, int i) { bindJournalLine(row, i, accounts); });
  wireRules();
}

void JournalWindow::bindHeader() {
  // The boxes and the protocol belong to some windows of the family only.
  registration_.date("text1", &JournalEntry::registrationDate);
  if (hasSectionalRegister()) registration_.check("Check15", &JournalEntry::sectional);
  document_.date("text3", &JournalEntry::documentDate)
      .text("Text5", &JournalEntry::party)
      .optional()
      .check("Check9", &JournalEntry::splitPayment)
      .optional()
      .check("Check1", &JournalEntry::priorYear)
      .optional()
      .text("text7", &JournalEntry::protocol)
      .text("Text2", &JournalEntry::documentNumber)
      .amountText("Text6", &JournalEntry::totalText);
}

void JournalWindow::load() {
  setText("xxTotImp", formatAmount(Currency()));
  setText("xxTotIva", formatAmount(Currency()));
}

void JournalWindow::wireRules() {
  if (spec_.revision) {
    // The dates read from the journal stay as they are when the operator passes through them.
    onLeave("text1", [this] { return ValidateDateField(lineEdit("text1"), TodayText, CheckDateInWorkYear); });
    onLeave("text3", [this] { return ValidateDateField(lineEdit("text3"), text("text1"), CheckDateInRange); });
  } else if (profile().protocol) {
    usePurchaseRegistrationDate(*this);
    useDateFieldRules(*this, "text3", CheckDateInRange, [this] { return text("text1"); });
  } else {
    useDateFieldRules(*this, "text1", CheckDateInWorkYear, [] { return TodayText; });
    useDateFieldRules(*this, "text3", CheckDateInRange, [this] { return text("text1"); });
  }
  NameFieldOptions party;
  if (!spec_.revision && !profile().defaultPrefix.isEmpty())
    party.whenAccepted([this](const std::string& key) { proposePartyDefault(key); });
  if (profile().protocol) {
    wireProtocol();
    useSupplierNameField(*this, "Text5", std::move(party));
  } else {
    onLeave("Text2", [this] { return leaveNumber(); });
    useCustomerNameField(*this, "Text5", std::move(party));
  }
  if (profile().accounts) useAccountNameField(*this, "controp(*)");
  onLeave("imponibile(*)", [this](const ControlEvent& e) {
    showTotals();
    // The VAT code follows its taxable amount, unless the operator sent the focus elsewhere by a
    // click or went back by Shift+Tab.
    setFocusTo(lineName(LineVatCode, e.index));
    return LeaveResult::Accept;
  });
  onLeave("codiva(*)", [this](const ControlEvent& e) { return leaveVatCode(e.index); });
  // A computed VAT field locked and grey until a double click hands it to the operator; on the
  // sales windows that type it, it leaves its grey once its value changes.
  if (spec_.lockedAmounts || profile().protocol)
    unlockOnDoubleClick(*this, "importoiva(*)");
  else
    onChange("importoiva(*)", [](const ControlEvent& e) { takeWindowGround(e.widget, e.form); });
  onLeave("importoiva(*)", [this] { showTotals(); });
  if (hasSectionalRegister()) onClick("Check15", [this] { toggleSectionalRegister(); });
}

void JournalWindow::wireProtocol() {
  // A revision keeps the protocol it loaded; an entry window proposes the next one every time.
  usePurchaseProtocolField(*this, !spec_.revision, [this] { return ownRegistration(); });
}

void usePurchaseRegistrationDate(Form& form) {
  // The purchase side warns of a printed journal whatever the date check answered.
  form.onGotFocus("text1", [&form] { PresetDateField(form.lineEdit("text1")); });
  form.onLeave("text1", [&form] {
    const LeaveResult result = ValidateDateField(form.lineEdit("text1"), TodayText, CheckDateInWorkYear);
    // A print state that could not be read (reported) lets no date through unwarned.
    if (!CheckJournalPrinted(form.text("text1"))) return LeaveResult::KeepFocus;
    return result;
  });
}

void usePurchaseProtocolField(Form& form, bool propose, std::function<QString()> ownRegistration) {
  if (propose) form.onGotFocus("text7", [&form] { form.setText("text7", ProposeProtocolNumber()); });
  form.onLeave("text7", [&form, propose, ownRegistration = std::move(ownRegistration)] {
    const std::optional<ProtocolRefusal> refusal =
        CheckProtocolNumber(form.text("text7"), form.text("text1"), ownRegistration ? ownRegistration() : QString());
    if (!refusal) return LeaveResult::Accept;
    // A journal that could not be read has been reported: nothing more to say here.
    if (refusal->outcome.failed()) return LeaveResult::KeepFocus;
    beep();
    ShowMessage(refusal->outcome.message, refusal->outcome.style, refusal->outcome.title);
    // The focus stays in the field, so it is not entered again to propose a number: the first
    // free one goes in now, and leaving again tries it.
    if (propose && !refusal->firstFree.isEmpty()) form.setText("text7", refusal->firstFree);
    return LeaveResult::KeepFocus;
  });
}

void unlockOnDoubleClick(Form& form, const QString& fields) {
  form.onDoubleClick(fields, [&form](const ControlEvent& e) {
    form.lineEdit(e.name)->setReadOnly(false);
    takeWindowGround(e.widget, e.form);
  });
}

void bindJournalLine(FieldBindings<JournalLine>& row, int i, bool account) {
  if (account) row.text(lineName(LineAccount, i), &JournalLine::account);
  row.amountText(lineName(LineTaxable, i), &JournalLine::taxableText)
      .text(lineName(LineVatCode, i), &JournalLine::vatCode)
      .amountText(lineName(LineVatAmount, i), &JournalLine::vatText);
}

LeaveResult leaveLineVatCode(Form& form, int line, JournalSide side, const std::function<void()>& showTotals) {
  const std::optional<Currency> taxable = amountOfText(form.text(lineName(LineTaxable, line)));
  if (!taxable) return LeaveResult::Refuse;
  const LineVat vat = ComputeLineVat(form.text(lineName(LineVatCode, line)), *taxable, side);
  if (vat.keepsFocus()) return refuseLineVat(vat);
  if (!vat.notice.isEmpty()) ShowMessage(vat.notice, 64, VatCodeTitle);
  if (const std::optional<QString> shown = vat.vatText()) form.setText(lineName(LineVatAmount, line), *shown);
  if (vat.recomputesTotals()) showTotals();
  return LeaveResult::Accept;
}

LeaveResult refuseLineVat(const LineVat& vat) {
  // A code that could not be looked up has been reported with its beep.
  if (vat.kind == LineVat::Unread) return LeaveResult::KeepFocus;
  beep();
  ShowMessage(vat.refusal, 48, VatCodeTitle);
  return LeaveResult::KeepFocus;
}

JournalEntry JournalWindow::typedEntry() const { return lines_.read(document_.read(registration_.read())); }

void JournalWindow::showEntry(const JournalEntry& entry) {
  registration_.show(entry);
  document_.show(entry);
  lines_.show(entry);
  // A loaded document keeps the total it was registered with; a new one shows the lines' total.
  showTotals();
  if (!entry.totalText.isEmpty()) setText("Text6", entry.totalText);
}

void JournalWindow::clearForNextDocument() {
  document_.clear();
  lines_.clear();
  setText("xxTotImp", formatAmount(Currency()));
  setText("xxTotIva", formatAmount(Currency()));
}

void JournalWindow::showTotals() {
  const JournalTotals totals = RecalcTotals(typedEntry(), profile().lineCount);
  setText("Text6", formatAmount(totals.document));
  setText("xxTotImp", formatAmount(totals.taxable));
  setText("xxTotIva", formatAmount(totals.vat));
}

bool JournalWindow::settleRegistration(const Outcome& outcome, const JournalRegistration& done) {
  setText("text3", done.documentDate);
  if (outcome.done()) return true;
  presentOutcome(*this, outcome);
  // Once the focus has settled there: entering the field proposes a number of its own.
  if (!done.proposedProtocol.isEmpty() && has("text7"))
    QMetaObject::invokeMethod(
        this, [this, proposed = done.proposedProtocol] { setText("text7", proposed); }, Qt::QueuedConnection);
  return false;
}

void JournalWindow::endRegistration(const JournalRegistration& done, int imageKind, bool offerBeforeClearing) {
  if (!offerBeforeClearing) clearForNextDocument();
  offerImage(done, imageKind);
  if (offerBeforeClearing) clearForNextDocument();
  setFocusTo("text1");
}

void JournalWindow::offerImage(const JournalRegistration& done, int imageKind) {
  ImageDocumentNumber = imageDocumentNumber(done.documentNumberKey);
  ImageDocumentKind = imageKind;
  OfferDocumentImage();
}

LeaveResult JournalWindow::leaveNumber() {
  // A revision keeps the document date it loaded unless the operator emptied it.
  if (!spec_.revision || typedDateOrEmpty(text("text3")).isEmpty()) setText("text3", text("text1"));
  const NumberCheck found = documentNumberRegistered(DocumentNumberKey(text("Text2"), sectionalRegister()), ownRegistration());
  if (found == NumberCheck::Free) return LeaveResult::Accept;
  if (found == NumberCheck::Unread) return LeaveResult::KeepFocus;  // reported where the read failed
  beep();
  ShowMessage(QStringLiteral("Fattura già registrata"), 48, QStringLiteral("Errore"));
  return LeaveResult::KeepFocus;
}

LeaveResult JournalWindow::leaveVatCode(int line) {
  return leaveLineVatCode(*this, line, profile().side, [this] { showTotals(); });
}

void JournalWindow::toggleSectionalRegister() {
  const bool sectional = isChecked("Check15");
  QLineEdit* number = lineEdit("Text2");
  if (spec_.revision) {
    // A revision keeps a number that still fits the register's length.
    if (sectional && number->text().size() > 4) number->clear();
  } else {
    number->clear();
  }
  number->setMaxLength(sectional ? 4 : 5);
}

void JournalWindow::proposePartyDefault(const std::string& partyKey) {
  if (profile().defaultPrefix.isEmpty()) return;
  const std::optional<ProposedLine> proposed = loadPartyDefault(profile().defaultPrefix, QString::fromStdString(partyKey));
  if (!proposed) return;
  setText(lineName(LineAccount, 0), proposed->accountName);
  setText(lineName(LineVatCode, 0), proposed->vatCode);
}

} // namespace zenfo
