#include "masterdata/ui/party_change_form.h"

#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/ui/lookups/name_fields.h"
#include "common/ui/forms/outcome_presenter.h"

#include <QTabWidget>

namespace zenfo {

namespace {

constexpr int PartyFieldTop = PartyTabsHeight + 300;
constexpr int ButtonsTop = PartyFieldTop + 600;

ControlTable changeControls(PartyKind kind) {
  ControlTable table = {
      ctl::label("Label17", kind == PartyKind::Customer ? "Cliente" : "Fornitore", 240, PartyFieldTop + 30, 1215, 255),
      ctl::text("text17", 1440, PartyFieldTop, 4335, 315).maxLength(30).font(FixedFontFamily, 9.75).tabIndex(0),
  };
  const ControlTable buttons = partyButtons(ButtonsTop);
  table.insert(table.end(), buttons.begin(), buttons.end());
  return table;
}

} // namespace

PartyChangeForm::PartyChangeForm(const QString& name, const QString& caption, PartyKind kind)
    : PartyWindow(partyFormSpec(name, caption, ButtonsTop), changeControls(kind), kind, 120) {
  usePartyNameField(*this, "text17", kind, [this] { return showNamedParty(); }, [this] {
    if (this->kind() == PartyKind::Supplier) setFocusTo("text1");
  });
  onClick("command1", [this] { changeEntry(); });
  onClick("Command2", [this] { unload(); });
}

void PartyChangeForm::load() {
  setText("text17", SelectedPartyName);
  SelectedPartyName.clear();
  fillPaymentTerms(QString());
}

bool PartyChangeForm::showNamedParty() {
  const QString name = text("text17");
  // The field is on the Tab round: passing through it with the name of the party shown leaves the
  // card, and whatever was typed on it, as it is.
  if (!loaded_.key.isEmpty() && name == loaded_.name) return true;
  LoadedParty found;
  const Lookup lookup = findParty(name, kind(), found);
  // Not found, or not read (reported): the tabs keep the party shown before, and so does loaded_,
  // so a rewrite goes only to the party whose data the window shows.
  if (lookup == Lookup::NotFound) sayNameRefused(partyNameKind(kind()), name);
  if (lookup != Lookup::Found) return false;
  if (!loaded_.key.isEmpty() && typedEntry() != shownEntry_ && !confirmDroppingChanges(found.name)) {
    // The operator keeps the card: the field names again the party it belongs to.
    setText("text17", loaded_.name);
    return true;
  }
  loaded_ = found;
  // The name as registered, whatever letters it was typed in.
  setText("text17", found.name);
  showEntry(partyEntryFor(found.record));
  shownEntry_ = typedEntry();
  return true;
}

bool PartyChangeForm::confirmDroppingChanges(const QString& next) const {
  const QString question = QStringLiteral("Le variazioni fatte alla scheda di %1 non sono state registrate.\n"
                                          "Mostrare la scheda di %2 e perderle?")
                               .arg(loaded_.name.trimmed(), next.trimmed());
  return ShowMessage(question, 292, QStringLiteral("Attenzione")) == AnswerYes;
}

void PartyChangeForm::changeEntry() {
  const Outcome outcome = changeParty(loaded_, typedEntry(), kind());
  if (outcome.kind == Outcome::Refused) {
    presentOutcome(*this, outcome);
    return;
  }
  if (outcome.kind == Outcome::Failed) return;
  clearTabs();
  // Nothing is loaded any more: "&Registra" waits for the next party.
  loaded_ = {};
  control<QTabWidget>("TabPro1")->setCurrentIndex(0);
  setText("text17", QString());
  setFocusTo("text17");
}

} // namespace zenfo
