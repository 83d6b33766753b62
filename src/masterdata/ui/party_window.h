// What the customer and supplier registration and change windows share: the tabs "Anagrafica",
// "Note" and, for suppliers, "Dati per rit. d'acconto", with their fields, their rules and the
// notes buttons. A window adds its own controls below the tabs and its own buttons.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "masterdata/party_record.h"

namespace zenfo {

// The tab strip and every control on its pages; `top` is where the strip starts, in twips. The
// import tool's windows name five fields their own way and offer of the payee data only the
// birth date, place and province.
enum class PartyTabLayout { Program, ImportTool };
ControlTable partyTabControls(PartyKind kind, int top, PartyTabLayout layout = PartyTabLayout::Program);
inline constexpr int PartyTabsHeight = 4680;
inline constexpr int PartyWindowWidth = 9600;

// The form of a party window whose buttons stand at `buttonsTop`: the family's width, the height
// that leaves room for them.
FormSpec partyFormSpec(const QString& name, const QString& caption, int buttonsTop);
// "&Registra" (command1) and "&Annulla" (Command2) at `buttonsTop`, at the lefts given, last in
// the Tab order after the tabs' fields.
ControlTable partyButtons(int buttonsTop, int registerLeft = 2520, int cancelLeft = 5520);

// The party name field `field` of a window that loads the party named itself (the card, the change
// window): Esc in it closes the window before the field's own keys see it; `loadNamed` finds the
// name in any letters and says when there is none, so the field's own check on leaving, which
// takes exact names only, is left out; a name chosen from the lookup list is loaded at once, then
// `afterListLoad` runs when it loaded; and leaving a name that does not load keeps the focus.
void usePartyNameField(Form& form, const QString& field, PartyKind kind, std::function<bool()> loadNamed,
                       std::function<void()> afterListLoad = {});

// The four buttons above the notes `notes` of `form`: "Font e colore" (XPButton203) runs
// `chooseFont`, the other three align the selected paragraphs.
void wireNotesButtons(Form& form, const QString& notes, std::function<void()> chooseFont);

class PartyWindow : public Form {
 public:
  PartyWindow(FormSpec spec, const ControlTable& ownControls, PartyKind kind, int tabsTop);

  PartyKind kind() const { return kind_; }

  // The tabs' fields as typed, and back.
  PartyEntry typedEntry() const;
  void showEntry(const PartyEntry& entry);
  // Every field of the tabs empty, the notes too, no option chosen; the payment terms kept.
  void clearTabs();
  // The payment terms list filled again from "cpag", then `chosen` selected when it is there
  // (nothing selected otherwise).
  void fillPaymentTerms(const QString& chosen);
  // Selects the terms in the list when they are there; false when they are not.
  bool choosePaymentTerms(const QString& terms);

 private:
  void bindFields();
  void wireFieldRules();
  LeaveResult checkFiscalCodeField();
  LeaveResult checkVatNumberField();
  void chooseNotesFont();

  PartyKind kind_;
  FieldBindings<PartyEntry> fields_;
};

} // namespace zenfo
