/*
 * Builds the tabbed card on which a party is typed or shown, and moves its data between the
 * controls and a PartyEntry. The PartyWindow constructor lays out the tabs and the derived
 * window's own controls, then binds the fields by control name and attaches the rules that run
 * when a field is left. After that typedEntry() and showEntry() carry the data through fields_,
 * except the payment terms, which travel separately through "combo1". That list has to be filled
 * before an entry is shown, or its terms are not found. The name field and notes button helpers
 * take a plain Form, so they do not depend on PartyWindow.
 */
#include "masterdata/ui/party_window.h"

#include "common/fiscal_checks.h"
#include "common/fixed_font.h"
#include "common/message.h"
#include "common/ui/lookups/name_fields.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/esc_closing_form.h"
#include "common/ui/forms/forms.h"
#include "masterdata/party_change.h"
#include "masterdata/payment_terms.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QHash>
#include <QFontDialog>
#include <QIcon>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace zenfo {

namespace {

// The change and registration windows reach the strip by the literal "TabPro1", so a new name here
// has to be carried there as well.
const QString Tabs = QStringLiteral("TabPro1");
const QString Notes = QStringLiteral("RichTextBox1");
constexpr double FixedFontSize = 9.75;

ControlSpec partyField(const QString& name, int page, int left, int top, int width, int maxLength) {
  return ctl::text(name, left, top, width, 315).onTab(Tabs, page).maxLength(maxLength).font(FixedFontFamily, FixedFontSize);
}

ControlSpec partyWindowCaption(const QString& name, const QString& text, int page, int left, int top, int width) {
  return ctl::label(name, text, left, top, width, 255).onTab(Tabs, page);
}

} // namespace

namespace {

// Derives the import tool's table from the program's, so a position or length changed in
// partyTabControls() holds for both. Names missing from `renamed` pass through unchanged: "Text2"
// becomes "text2", while "text3" stays.
ControlTable importToolLayout(ControlTable table) {
  static const QHash<QString, QString> renamed = {{"Text2", "text2"}, {"Text5", "text5"}, {"Text6", "text6"},
                                                  {"Text4", "text4"}, {"text7", "TEXT7"}};
  static const QStringList birth = {"Label201", "text201", "Label202", "text202", "Label203", "text203"};
  ControlTable out;
  for (ControlSpec control : table) {
    // Page 2 exists only for suppliers, so nothing is dropped for a customer. The test uses the
    // names as they stand before renaming; a birth field added to `renamed` must still be listed
    // in `birth` under its old name.
    if (control.tabPage == 2 && !birth.contains(control.name)) continue;
    control.name = renamed.value(control.name, control.name);
    if (control.name == QLatin1String("combo1")) control.font(FixedFontFamily, FixedFontSize);
    out.push_back(std::move(control));
  }
  return out;
}

} // namespace

ControlTable partyTabControls(PartyKind kind, int top, PartyTabLayout layout) {
  // The inner call takes the default Program layout, so the recursion ends after one step.
  if (layout == PartyTabLayout::ImportTool) return importToolLayout(partyTabControls(kind, top));
  // The order of the captions fixes the page numbers used by onTab(): 0 "Anagrafica", 1 "Note", 2
  // the payee data. A page inserted before another would shift the controls, the page test in
  // importToolLayout() and the windows' return to page 0.
  QStringList pages = {QStringLiteral("Anagrafica"), QStringLiteral("Note")};
  if (kind == PartyKind::Supplier) pages << QStringLiteral("Dati per rit. d'acconto");
  // Tab indexes run from 1 to 13 here and from 14 to 25 on the payee page. 0 is left to the change
  // window's name field, and 30 and 31 go to the buttons, so a new field has to fit between these.
  ControlTable t = {
      ctl::tabs(Tabs, pages, 120, top, PartyWindowWidth - 240, PartyTabsHeight),
      // "Anagrafica": the name and address on the left, the codes and contacts on the right.
      partyWindowCaption("Label1", "Ragione sociale", 0, 240, 240, 4335),
      partyField("text1", 0, 240, 480, 4335, 30).tabIndex(1),
      partyField("Text2", 0, 240, 840, 4335, 30).tabIndex(2),
      partyWindowCaption("Label3", "Indirizzo", 0, 240, 1260, 4335),
      partyField("text3", 0, 240, 1500, 4335, 30).tabIndex(3),
      partyWindowCaption("Label5", "Città", 0, 240, 1920, 3615),
      partyField("Text5", 0, 240, 2160, 3615, 25).tabIndex(4),
      partyWindowCaption("Label6", "Prov.", 0, 3960, 1920, 615),
      partyField("Text6", 0, 3960, 2160, 615, 2).tabIndex(5),
      partyWindowCaption("Label4", "CAP", 0, 240, 2580, 1215),
      partyField("Text4", 0, 240, 2820, 1215, 5).digitsOnly().trimsBlanks().tabIndex(6),
      partyWindowCaption("Label7", "Partita iva", 0, 4800, 240, 2415),
      partyField("text7", 0, 4800, 480, 2415, 11).digitsOnly().trimsBlanks().vatNumber().tabIndex(7),
      partyWindowCaption("Label9", "Codice fiscale", 0, 4800, 840, 2895),
      partyField("text9", 0, 4800, 1080, 2895, 16).trimsBlanks().tabIndex(8),
      partyWindowCaption("Label13", "Tel.", 0, 4800, 1440, 2895),
      partyField("text13", 0, 4800, 1680, 2895, 24).tabIndex(9),
      partyWindowCaption("Label14", "Fax", 0, 4800, 2040, 2895),
      partyField("text14", 0, 4800, 2280, 2895, 24).tabIndex(10),
      partyWindowCaption("Label30", "Email", 0, 4800, 2640, 4335),
      partyField("text30", 0, 4800, 2880, 4335, 40).tabIndex(11),
      partyWindowCaption("Label2", "Condizioni di pagamento", 0, 240, 3300, 4335),
      ctl::combo("combo1", 240, 3540, 4335, 315).onTab(Tabs, 0).tabIndex(12),
      // "Note".
      ctl::button("XPButton203", "", 120, 120, 375, 345).onTab(Tabs, 1).noTabStop(),
      ctl::button("XPButton201", "", 600, 120, 375, 345).onTab(Tabs, 1).noTabStop(),
      ctl::button("XPButton202", "", 1080, 120, 375, 345).onTab(Tabs, 1).noTabStop(),
      ctl::button("XPButton204", "", 1560, 120, 375, 345).onTab(Tabs, 1).noTabStop(),
      ctl::richText(Notes, 120, 600, PartyWindowWidth - 600, PartyTabsHeight - 1200).onTab(Tabs, 1).tabIndex(13),
  };
  // A customer has no page 2, so its controls must not be in the table; bindFields() and
  // wireFieldRules() make the same distinction and have to stay in step with this one.
  if (kind == PartyKind::Customer) return t;
  const ControlTable payee = {
      ctl::check("Check1", "Nel caso di persona fisica selezionare e compilare i campi richiesti", 240, 120, 8000, 255)
          .onTab(Tabs, 2).tabIndex(14),
      partyWindowCaption("Label204", "Cognome", 2, 240, 480, 4335),
      partyField("Text204", 2, 240, 720, 4335, 30).tabIndex(15),
      partyWindowCaption("Label205", "Nome", 2, 4800, 480, 4335),
      partyField("Text205", 2, 4800, 720, 4335, 30).tabIndex(16),
      partyWindowCaption("Label201", "Data di nascita", 2, 240, 1140, 1575),
      ctl::text("text201", 240, 1380, 1575, 315).onTab(Tabs, 2).font(FixedFontFamily, FixedFontSize).tabIndex(17),
      partyWindowCaption("Label202", "Comune di nascita", 2, 1920, 1140, 3615),
      partyField("text202", 2, 1920, 1380, 3615, 25).tabIndex(18),
      partyWindowCaption("Label203", "Prov.", 2, 5640, 1140, 615),
      partyField("text203", 2, 5640, 1380, 615, 2).tabIndex(19),
      partyWindowCaption("Label208", "Sesso", 2, 6480, 1140, 1215),
      ctl::option("Option1", "M", 6480, 1380, 615, 255).onTab(Tabs, 2).tabIndex(20),
      ctl::option("Option2", "F", 7200, 1380, 615, 255).onTab(Tabs, 2).tabIndex(21),
      partyWindowCaption("Label715", "Percipiente estero", 2, 240, 1920, 4335),
      partyWindowCaption("Label716", "Codice identif. estero", 2, 240, 2220, 2895),
      partyField("Text716", 2, 240, 2460, 2895, 16).tabIndex(22),
      partyWindowCaption("Label717", "Località residenza estera", 2, 3360, 2220, 4335),
      partyField("Text717", 2, 3360, 2460, 4335, 30).tabIndex(23),
      partyWindowCaption("Label718", "Via e numero civico", 2, 240, 2880, 4335),
      partyField("Text718", 2, 240, 3120, 4335, 30).tabIndex(24),
      partyWindowCaption("Label719", "Cod.stato", 2, 4800, 2880, 1215),
      partyField("Text719", 2, 4800, 3120, 1215, 3).tabIndex(25),
  };
  t.insert(t.end(), payee.begin(), payee.end());
  return t;
}

FormSpec partyFormSpec(const QString& name, const QString& partyWindowCaption, int buttonsTop) {
  FormSpec spec;
  spec.name = name;
  spec.caption = partyWindowCaption;
  spec.width = PartyWindowWidth;
  // The buttons are 375 high, which leaves 225 below them. For the registration window buttonsTop
  // is 4680 + 360 = 5040, giving a height of 5640.
  spec.height = buttonsTop + 600;
  return spec;
}

ControlTable partyButtons(int buttonsTop, int registerLeft, int cancelLeft) {
  return {
      ctl::button("command1", "&Registra", registerLeft, buttonsTop, 1455, 375).tabIndex(30),
      ctl::button("Command2", "&Annulla", cancelLeft, buttonsTop, 1455, 375).tabIndex(31),
  };
}

// The table is built while the base class is being constructed, before kind_ has a value, so the
// lambda must use the parameter `kind`. The binding and wiring calls wait for the constructor
// body, when the controls, kind_ and fields_ all exist.
PartyWindow::PartyWindow(FormSpec spec, const ControlTable& ownControls, PartyKind kind, int tabsTop)
    : Form(std::move(spec),
           [&] {
             ControlTable all = partyTabControls(kind, tabsTop);
             all.insert(all.end(), ownControls.begin(), ownControls.end());
             return all;
           }(),
           nullptr),
      kind_(kind),
      fields_(*this) {
  bindFields();
  wireFieldRules();
  wireNotesButtons(*this, Notes, [this] { chooseNotesFont(); });
}

// Each name must be that of a control in the Program layout of partyTabControls(). A field added
// there but not here would be neither read, shown nor cleared with the others.
void PartyWindow::bindFields() {
  using E = PartyEntry;
  fields_.text("text1", &E::name)
      .text("Text2", &E::nameLine2)
      .text("text3", &E::address)
      .text("Text5", &E::city)
      .text("Text6", &E::province)
      .text("Text4", &E::postCode)
      .text("text7", &E::vatNumber)
      .text("text9", &E::fiscalCode)
      .text("text13", &E::phone)
      .text("text14", &E::fax)
      .text("text30", &E::email)
      .richText(Notes, &E::notes);
  // The remaining controls exist for suppliers only, so a binding meant for both kinds belongs
  // above this return.
  if (kind_ == PartyKind::Customer) return;
  // The foreign residence fields sit inside the nested `foreign` member, which a plain pointer to
  // a PartyEntry member cannot reach; hence the lambdas returning a reference.
  fields_.check("Check1", &E::naturalPerson)
      .text("Text204", &E::surname)
      .text("Text205", &E::firstName)
      .date("text201", &E::birthDate)
      .text("text202", &E::birthPlace)
      .text("text203", &E::birthProvince)
      .options({"Option1", "Option2"}, &E::sex, {QStringLiteral("M"), QStringLiteral("F")}, QString())
      .text("Text716", [](E& e) -> QString& { return e.foreign.taxId; })
      .text("Text717", [](E& e) -> QString& { return e.foreign.locality; })
      .text("Text718", [](E& e) -> QString& { return e.foreign.street; })
      .text("Text719", [](E& e) -> QString& { return e.foreign.countryCode; });
}

// These rules run as the focus leaves a field. The province is only put in capitals, so "mi"
// becomes "MI"; no check is made that it exists.
void PartyWindow::wireFieldRules() {
  onLeave("Text6", [this] { setText("Text6", text("Text6").toUpper()); });
  onLeave("text7", [this] { return checkVatNumberField(); });
  onLeave("text9", [this] { return checkFiscalCodeField(); });
  if (kind_ == PartyKind::Supplier) useOptionalDateFieldRules(*this, "text201");
}

LeaveResult PartyWindow::checkFiscalCodeField() {
  // Eleven characters are a company's fiscal code, which is its VAT number. Both checks only
  // warn: the operator may keep the code.
  QString code = text("text9").toUpper();
  setText("text9", code);
  // Length alone picks the check: 11 characters go to CheckVatNumber(), while 16, 10 or none at
  // all go to CheckFiscalCode().
  if (code.size() == 11)
    CheckVatNumber(code);
  else
    CheckFiscalCode(code);
  return LeaveResult::Accept;
}

LeaveResult PartyWindow::checkVatNumberField() {
  // Told as it is left, so the customer record is mended now rather than when a telematic file
  // refuses it months later; a foreign or old number may be meant, so it stays as typed.
  const QString number = text("text7");
  // An empty warning means there is nothing to tell, and the focus moves on without a beep.
  if (const QString warning = vatNumberWarning(number, QStringLiteral("Partita iva")); !warning.isEmpty()) {
    beep();
    ShowMessage(warning, 48, QString());
  }
  return LeaveResult::Accept;
}

void usePartyNameField(Form& form, const QString& field, PartyKind kind, std::function<bool()> loadNamed,
                       std::function<void()> afterListLoad) {
  closeOnEscape(form, field);
  NameFieldOptions options;
  options.checkOnLeave = false;
  // The handlers outlive this call, so the field name and the callbacks are captured by value;
  // only the form is held by reference. An empty field after the lookup loads nothing, and the
  // last test keeps an omitted `afterListLoad` from being called, which would throw.
  options.onLookupDone = [&form, field, loadNamed, afterListLoad](const ControlEvent&) {
    if (!form.text(field).isEmpty() && loadNamed() && afterListLoad) afterListLoad();
  };
  useNameField(form, field, partyNameKind(kind), options);
  // An empty name lets the operator go on to the other controls. Leaving calls `loadNamed` again
  // even after the list has loaded the party, so it must cope with a repeated name;
  // PartyChangeForm returns early for the one already shown.
  form.onLeave(field, [&form, field, loadNamed] {
    if (form.text(field).isEmpty()) return LeaveResult::Accept;
    return loadNamed() ? LeaveResult::Accept : LeaveResult::KeepFocus;
  });
}

void wireNotesButtons(Form& form, const QString& notesName, std::function<void()> chooseFont) {
  struct Button {
    const char* name;
    const char* tip;
    const char* icon;
  };
  for (const Button& b : {Button{"XPButton203", "Font e colore", "format-text-bold"},
                          Button{"XPButton201", "Allinea a sinistra", "format-justify-left"},
                          Button{"XPButton202", "Centra", "format-justify-center"},
                          Button{"XPButton204", "Allinea a destra", "format-justify-right"}}) {
    auto* button = form.control<QAbstractButton>(b.name);
    button->setToolTip(QString::fromUtf8(b.tip));
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(b.icon));
    // A desktop theme may lack the icon. The button then shows the first letter of its tip, "F",
    // "A", "C" or "A", and the tip tells the two alignments apart.
    if (icon.isNull())
      button->setText(QString::fromUtf8(b.tip).left(1));
    else
      button->setIcon(icon);
  }
  auto* notes = form.control<QTextEdit>(notesName);
  notes->setAcceptRichText(true);
  // Without AlignAbsolute Qt mirrors left and right in paragraphs that run from right to left.
  form.onClick("XPButton201", [notes] { notes->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); });
  form.onClick("XPButton202", [notes] { notes->setAlignment(Qt::AlignHCenter); });
  form.onClick("XPButton204", [notes] { notes->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); });
  form.onClick("XPButton203", std::move(chooseFont));
}

void PartyWindow::chooseNotesFont() {
  auto* notes = control<QTextEdit>(Notes);
  // The format at the cursor supplies the starting values of both dialogs.
  const QTextCharFormat current = notes->textCursor().charFormat();
  bool chosen = false;
  const QFont font = QFontDialog::getFont(&chosen, current.font(), this, QStringLiteral("Font e colore"));
  if (!chosen) return;
  const QColor colour = QColorDialog::getColor(current.foreground().color(), this, QStringLiteral("Font e colore"));
  // Starting from an empty format means that only the font and, if chosen, the colour are merged
  // into the text; other properties such as the background stay. Cancelling the colour dialog
  // still applies the font, while cancelling the font dialog has already returned with nothing
  // changed.
  QTextCharFormat format;
  format.setFont(font);
  if (colour.isValid()) format.setForeground(colour);
  notes->mergeCurrentCharFormat(format);
  notes->setFocus();
}

// The payment terms are no binding: they stay chosen when the tabs are cleared, and a party
// whose terms the list lacks leaves the choice as it was.
PartyEntry PartyWindow::typedEntry() const {
  // PartyChangeForm compares two results of this method to detect unsaved typing. Since both are
  // read from the controls, a value that a control alters when it is shown does not count as a
  // change.
  PartyEntry e = fields_.read();
  e.paymentTerms = text("combo1");
  return e;
}

// The tabs are emptied first so that nothing of the previous party remains. The terms come last
// and are looked up in the list as it stands, which is why the change window calls
// fillPaymentTerms() in its load().
void PartyWindow::showEntry(const PartyEntry& e) {
  clearTabs();
  fields_.show(e);
  choosePaymentTerms(e.paymentTerms);
}

// "combo1" is not among the bindings, so after a registration the next party starts with the terms
// last chosen.
void PartyWindow::clearTabs() { fields_.clear(); }

void PartyWindow::fillPaymentTerms(const QString& chosen) {
  auto* list = control<QComboBox>("combo1");
  list->clear();
  list->addItems(paymentTermsDescriptions());
  // Qt selects the first item when items are added to an empty combo box. Without this reset,
  // terms that are not in the list would leave that first item chosen.
  list->setCurrentIndex(-1);
  choosePaymentTerms(chosen);
}

// Only the exact text matches, capitals included. Empty terms count as not found without a search,
// and in both cases the current choice is left alone.
bool PartyWindow::choosePaymentTerms(const QString& terms) {
  auto* list = control<QComboBox>("combo1");
  const int index = terms.isEmpty() ? -1 : list->findText(terms, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0) return false;
  list->setCurrentIndex(index);
  return true;
}

} // namespace zenfo
