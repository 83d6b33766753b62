/*
 * Shows the name of the record and deletes it on OK. The name is for display only: the deletion
 * goes by the key in ExchangeCode, which must still hold the checked record's key when OK is
 * pressed.
 */
#include "masterdata/ui/anpc1.h"

#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "masterdata/account_deletion.h"

namespace zenfo {

namespace {

FormSpec anpc1Spec() {
  FormSpec spec;
  spec.name = QStringLiteral("anpc1");
  spec.caption = QString();
  spec.width = 4320;
  spec.height = 1560;
  spec.placement = Placement::Centred;
  // Enter confirms the deletion, as command1 is the default button.
  spec.defaultButton = QStringLiteral("command1");
  spec.titleBar = false;
  spec.closeBox = false;
  return spec;
}

ControlTable anpc1Controls() {
  return {
      ctl::label("Label1", "Conferma annullamento:", 240, 180, 3855, 255),
      ctl::label("Label2", "", 240, 480, 3855, 255),
      ctl::button("command1", "OK", 480, 960, 1455, 375).tabIndex(0),
      ctl::button("Command2", "&Annulla", 2400, 960, 1455, 375).tabIndex(1),
  };
}

} // namespace

anpc1::anpc1(const QString& name) : Form(anpc1Spec(), anpc1Controls()), name_(name) {
  onClick("command1", [this] { confirm(); });
  onClick("Command2", [this] { unload(); });
}

void anpc1::load() { setText("Label2", name_); }

void anpc1::confirm() {
  // The outcome is presented while this window still exists, as it is passed along; closing first
  // would leave no window to present it on.
  presentOutcome(*this, deleteAccount(ExchangeCode));
  unload();
}

} // namespace zenfo
