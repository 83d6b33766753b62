/*
 * Shows the card of one customer or supplier: master data, due dates and notes, plus a page of
 * withholding data for suppliers. The kind given at construction decides the pages, controls and
 * bindings. The name in text1 drives the rest: loadCard finds the party, shows its entry and
 * checks Option1, whose click makes fillDueDates list the due dates. Each later filter click looks
 * the party up again by that name. Another window can hand a name over in SelectedPartyName, which
 * load takes and clears.
 */
#include "masterdata/ui/party_card_form.h"

#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/ui/forms/esc_closing_form.h"
#include "common/message.h"
#include "common/ui/lookups/name_fields.h"
#include "common/numbers.h"
#include "masterdata/party_change.h"
#include "masterdata/ui/party_window.h"
#include "common/desktop_links.h"
#include "common/ui/forms/list_lines.h"

#include <QListWidget>
#include <QTextEdit>

namespace zenfo {

namespace {

// The tab control is created under this name and every control on a page refers to it, so both
// must use the constant.
const QString PartyCardFormTabs = QStringLiteral("TabPro1");
// The layout below is derived from this height. With 4680 the due-date list starts at 780, is 2880
// high and ends at 3660, just above the total at 3780; the name field sits under the tabs at 5160.
constexpr int TabsHeight = 4680;
constexpr int Width = 9600;
// The address is split over two labels: one of 30 characters shows 24 in Label41 and the other 6
// in Label41A.
constexpr int EmailFirstPart = 24;

// Pages count from 0 in the order of the list in cardControls, so 0 is Anagrafica and 1 is
// Scadenze.
ControlSpec caption(const QString& name, const QString& text, int page, int left, int top, int width) {
  return ctl::label(name, text, left, top, width, 255).onTab(PartyCardFormTabs, page);
}
// A value starts as an empty bordered label; the card fills it when a party is loaded.
ControlSpec value(const QString& name, int page, int left, int top, int width) {
  return ctl::label(name, QString(), left, top, width, 255).onTab(PartyCardFormTabs, page).bordered();
}

ControlTable cardControls(PartyKind kind) {
  const bool customer = kind == PartyKind::Customer;
  QStringList pages = {QStringLiteral("Anagrafica"), QStringLiteral("Scadenze")};
  if (!customer) pages << QStringLiteral("Dati per rit. d'acconto");
  pages << QStringLiteral("Note");
  // The supplier page goes in before the notes and moves them from index 2 to 3. A page added in
  // front of them has to be counted here too.
  const int notesPage = customer ? 2 : 3;
  ControlTable t = {
      ctl::tabs(PartyCardFormTabs, pages, 120, 120, Width - 240, TabsHeight),
      caption("Label50", "Ragione sociale", 0, 240, 240, 4335),
      value("Label1", 0, 240, 480, 4335),
      value("Label2", 0, 240, 780, 4335),
      caption("Label4", "Indirizzo", 0, 240, 1140, 4335),
      value("Label5", 0, 240, 1380, 4335),
      caption("Label6", "Città", 0, 240, 1740, 3615),
      value("Label8", 0, 240, 1980, 3615),
      caption("Label10", "Prov.", 0, 3960, 1740, 615),
      value("Label9", 0, 3960, 1980, 615),
      caption("Label11", "CAP", 0, 240, 2340, 1215),
      value("Label7", 0, 240, 2580, 1215),
      caption("Label12", "Partita iva ", 0, 4800, 240, 2415),
      value("Label13", 0, 4800, 480, 2415),
      caption("Label16", "Codice fiscale", 0, 4800, 840, 2895),
      value("Label17", 0, 4800, 1080, 2895),
      caption("Label24", "Tel.", 0, 4800, 1440, 2895),
      value("Label25", 0, 4800, 1680, 2895),
      caption("Label26", "Fax", 0, 4800, 2040, 2895),
      value("Label27", 0, 4800, 2280, 2895),
      caption("Label14a", "Email", 0, 4800, 2640, 4335),
      value("Label41", 0, 4800, 2880, 4335),
      value("Label41A", 0, 4800, 3180, 4335),
      caption("Label28", "Condizioni di pagamento", 0, 240, 3300, 4335),
      value("Label29", 0, 240, 3540, 4335),
      ctl::option("Option1", "Tutte", 240, 120, 1215, 255).onTab(PartyCardFormTabs, 1),
      ctl::option("Option2", "Non pagate", 1560, 120, 1455, 255).onTab(PartyCardFormTabs, 1),
      ctl::option("Option3", "Pagate", 3120, 120, 1215, 255).onTab(PartyCardFormTabs, 1),
      ctl::label("label14",
                 customer ? "N. e data fatt.          Importo Scadenza   Data pag.   Tipo"
                          : " N. e data fatt.                    Importo Scadenza   Data pag.   Tipo",
                 240, 480, Width - 720, 255)
          .onTab(PartyCardFormTabs, 1)
          .font(FixedFontFamily, 9),
      ctl::list("List2", 240, 780, Width - 720, TabsHeight - 1800).onTab(PartyCardFormTabs, 1).font(FixedFontFamily, 9),
      ctl::label("Label18", "Totale:", 4800, TabsHeight - 900, 1215, 255).onTab(PartyCardFormTabs, 1),
      ctl::label("Label83", "", 6120, TabsHeight - 900, 2175, 255).onTab(PartyCardFormTabs, 1).alignment(TextAlignment::Right),
      // Shown only: it hands a click's focus to the party field, and Tab passes it by, so Shift+Tab
      // from the party field is not sent straight back.
      ctl::richText("RichTextBox1", 120, 120, Width - 600, TabsHeight - 720).onTab(PartyCardFormTabs, notesPage).readOnly().noTabStop(),
      ctl::label("Label3", customer ? "Cliente" : "Fornitore", 240, TabsHeight + 240, 1215, 255),
      ctl::text("text1", 240, TabsHeight + 480, 4335, 315).maxLength(30).font(FixedFontFamily, 9.75).tabIndex(0),
  };
  // The controls below sit on page 2, which on a customer's card is the notes page, so they must
  // not be added there.
  if (customer) return t;
  const ControlTable payee = {
      caption("Label34", "Cognome", 2, 240, 240, 4335),
      value("Label35", 2, 240, 480, 4335),
      caption("Label36", "Nome", 2, 4800, 240, 4335),
      value("Label37", 2, 4800, 480, 4335),
      caption("Label46", "Sesso", 2, 240, 840, 1215),
      value("Label45", 2, 240, 1080, 615),
      caption("Label204", "Data di nascita", 2, 1440, 840, 1575),
      value("Label201", 2, 1440, 1080, 1575),
      caption("Label205", "Comune di nascita", 2, 3120, 840, 3615),
      value("Label202", 2, 3120, 1080, 3615),
      caption("Label206", "Prov.", 2, 6840, 840, 615),
      value("Label203", 2, 6840, 1080, 615),
      caption("Label39", "Codice identif. estero", 2, 240, 1560, 2895),
      value("Label38", 2, 240, 1800, 2895),
      caption("Label40", "Località residenza estera", 2, 3360, 1560, 4335),
      value("Label43", 2, 3360, 1800, 4335),
      caption("Label47", "Via e numero civico", 2, 240, 2160, 4335),
      value("Label42", 2, 240, 2400, 4335),
      caption("Label48", "Cod.stato", 2, 4800, 2160, 1215),
      value("Label44", 2, 4800, 2400, 1215),
  };
  t.insert(t.end(), payee.begin(), payee.end());
  return t;
}

FormSpec cardSpec(const QString& name, const QString& caption) {
  FormSpec spec;
  spec.name = name;
  spec.caption = caption;
  spec.width = Width;
  // The extra 1080 holds the party caption and name field below the tabs: 4680 + 1080 gives 5760,
  // and the field ends at 5475.
  spec.height = TabsHeight + 1080;
  return spec;
}

} // namespace

PartyCardForm::PartyCardForm(const QString& name, const QString& caption, PartyKind kind)
    : Form(cardSpec(name, caption), cardControls(kind)), kind_(kind), fields_(*this) {
  using E = PartyEntry;
  // These bindings are used only to show an entry, never to read one back. The email is not among
  // them, because one field spread over two labels is set by hand in loadCard.
  fields_.text("Label1", &E::name)
      .text("Label2", &E::nameLine2)
      .text("Label5", &E::address)
      .text("Label8", &E::city)
      .text("Label9", &E::province)
      .text("Label7", &E::postCode)
      .text("Label13", &E::vatNumber)
      .text("Label17", &E::fiscalCode)
      .text("Label25", &E::phone)
      .text("Label27", &E::fax)
      .text("Label29", &E::paymentTerms)
      .richText("RichTextBox1", &E::notes);
  // These labels exist only on the supplier's card, so binding them for a customer would name
  // controls that are not there. The foreign residence fields lie in a nested structure, which a
  // plain member pointer cannot reach, hence the functions.
  if (kind == PartyKind::Supplier)
    fields_.text("Label35", &E::surname)
        .text("Label37", &E::firstName)
        .text("Label45", &E::sex)
        .text("Label201", &E::birthDate)
        .text("Label202", &E::birthPlace)
        .text("Label203", &E::birthProvince)
        .text("Label38", [](E& e) -> QString& { return e.foreign.taxId; })
        .text("Label43", [](E& e) -> QString& { return e.foreign.locality; })
        .text("Label42", [](E& e) -> QString& { return e.foreign.street; })
        .text("Label44", [](E& e) -> QString& { return e.foreign.countryCode; });
  // Enter loads the card typed in; the name field's keys come after it.
  onKeyDown("text1", [this](KeyEvent& key) {
    if ((key.key == Qt::Key_Return || key.key == Qt::Key_Enter) && !text("text1").isEmpty()) loadCard();
  });
  // The name field uses the same loadCard and receives its result, false meaning that no card
  // could be shown for the name.
  usePartyNameField(*this, "text1", kind, [this] { return loadCard(); });
  for (const char* other : {"List2", "Option1", "Option2", "Option3", "RichTextBox1"}) closeOnEscape(*this, other);
  // The test lets an option fill the list only while it is on, so a click raised as it goes off
  // does nothing.
  onClick("Option1", [this] { if (isChecked("Option1")) fillDueDates(DueFilter::All); });
  onClick("Option2", [this] { if (isChecked("Option2")) fillDueDates(DueFilter::Open); });
  onClick("Option3", [this] { if (isChecked("Option3")) fillDueDates(DueFilter::Paid); });
  onGotFocus("RichTextBox1", [this] { setFocusTo("text1"); });
  onDoubleClick("Label41", [this] { openMailLink(); });
  onDoubleClick("Label41A", [this] { openMailLink(); });
}

// The name is copied and the global cleared at once, so it serves one opening only. A name of
// nothing but blanks counts as none, and the card then opens empty.
void PartyCardForm::load() {
  const QString handed = SelectedPartyName.trimmed();
  SelectedPartyName.clear();
  if (handed.isEmpty()) return;
  setText("text1", handed);
  loadCard();
}

// The due dates and total go first, so a failed search does not leave those of the previous party
// on view. Only a name not found is told to the operator here; any other failed look-up also
// forgets the key and returns false.
bool PartyCardForm::loadCard() {
  control<QListWidget>("List2")->clear();
  setText("Label83", QString());
  LoadedParty found;
  const Lookup lookup = findParty(text("text1"), kind_, found);
  if (lookup == Lookup::NotFound)
    sayNameRefused(partyNameKind(kind_), text("text1"));
  if (lookup != Lookup::Found) {
    partyKey_.clear();
    return false;
  }
  partyKey_ = found.key;
  const PartyEntry entry = partyEntryFor(found.record);
  fields_.show(entry);
  // The second label takes what follows the 24th character, up to PartyEmailLength in all. A
  // shorter address leaves it empty, since mid() past the end gives an empty string.
  setText("Label41", entry.email.left(EmailFirstPart));
  setText("Label41A", entry.email.mid(EmailFirstPart, PartyEmailLength - EmailFirstPart));
  const QString storedName = entry.name;
  // Option1 may still be on from the previous card. Unchecking it first makes the next line a real
  // change, whose click fills the list for the new party.
  clearOptions(*this, {"Option1"});
  setChecked("Option1", true);
  // The typed name gives way to the stored one, so later filter clicks look the party up by the
  // name on record.
  setText("text1", storedName);
  return true;
}

// The total is visible only for the unpaid items; for the other filters it is still computed and
// set, but stays hidden. The list is emptied before the look-up, so when no party is found it
// remains empty, a beep sounds and the focus returns to the name.
void PartyCardForm::fillDueDates(DueFilter filter) {
  auto* list = control<QListWidget>("List2");
  list->clear();
  const bool totalShown = filter == DueFilter::Open;
  control("Label18")->setVisible(totalShown);
  control("Label83")->setVisible(totalShown);
  if (kind_ == PartyKind::Supplier) setText("Label83", QString());
  const std::optional<LoadedParty> party = loadParty(text("text1"), kind_);
  if (!party) {
    beep();
    setFocusTo("text1");
    return;
  }
  const PartyDueDates dues = partyDueDates(party->key, kind_, filter);
  showListLines(list, dues.lines);
  setText("Label83", formatNumber(dues.total, u"###,###,##0.00"));
}

// Joining the two labels without a separator restores the address that loadCard split. The call is
// qualified with the namespace because this method has the same name and would otherwise hide the
// free function.
void PartyCardForm::openMailLink() {
  // The desktop's mail program gets the address alone: mailtoUrl encodes whatever it holds.
  zenfo::openMailLink(partyMailLink(text("Label41") + text("Label41A")));
}

} // namespace zenfo
