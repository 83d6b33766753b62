#include "masterdata/ui/party_registration_form.h"

#include "common/ui/forms/forms.h"
#include "masterdata/party_registration.h"
#include "common/ui/forms/outcome_presenter.h"

#include <QComboBox>
#include <QTabWidget>

namespace zenfo {

namespace {

constexpr int PartyRegistrationFormButtonsTop = PartyTabsHeight + 360;

} // namespace

PartyRegistrationForm::PartyRegistrationForm(const QString& name, const QString& caption, PartyKind kind)
    : PartyWindow(partyFormSpec(name, caption, PartyRegistrationFormButtonsTop), partyButtons(PartyRegistrationFormButtonsTop), kind, 120) {
  onLeave("text1", [this] {
    const Outcome taken = checkNewPartyName(text("text1"));
    if (taken.done()) return LeaveResult::Accept;
    presentOutcome(*this, taken);
    return LeaveResult::KeepFocus;
  });
  // Terms registered meanwhile in "cpag" show up when the list is entered again.
  onGotFocus("combo1", [this] { fillPaymentTerms(text("combo1")); });
  onClick("command1", [this] { registerEntry(); });
  onClick("Command2", [this] { unload(); });
}

void PartyRegistrationForm::load() { fillPaymentTerms(QString::fromUtf8(DefaultPaymentTerms)); }

void PartyRegistrationForm::registerEntry() {
  if (text("combo1").isEmpty()) choosePaymentTerms(QString::fromUtf8(DefaultPaymentTerms));
  const Outcome outcome = registerParty(typedEntry(), kind());
  if (outcome.kind == Outcome::Refused) {
    presentOutcome(*this, outcome);
    return;
  }
  // A failed write was reported where it happened; what was typed stays for another try.
  if (outcome.kind == Outcome::Failed) return;
  clearTabs();
  control<QTabWidget>("TabPro1")->setCurrentIndex(0);
  setFocusTo("text1");
}

} // namespace zenfo
