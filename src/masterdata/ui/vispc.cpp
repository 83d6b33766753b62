/*
 * Looks up the chart entry named in text7 and shows its side and mastro in two labels. Leaving the
 * field and pressing OK run the same show(), which accepts an empty name, keeps the focus on one
 * it cannot find and otherwise fills the labels.
 */
#include "masterdata/ui/vispc.h"

#include "common/ui/forms/forms.h"
#include "common/message.h"
#include "masterdata/ui/account_name_field.h"
#include "masterdata/account_view.h"

namespace zenfo {

namespace {

FormSpec vispcSpec() {
  FormSpec spec;
  spec.name = vispc::WindowName;
  spec.caption = QStringLiteral("Visualizzazione mastro/conto");
  spec.width = 5760;
  spec.height = 2760;
  return spec;
}

ControlTable vispcControls() {
  return {
      ctl::label("Label2", "Mastro/Conto", 240, 240, 2415, 255),
      ctl::text("text7", 240, 540, 5295, 285).maxLength(30).tabIndex(0),
      ctl::label("Label1", "", 240, 1020, 5295, 255),
      ctl::label("Label3", "", 240, 1380, 5295, 255),
      ctl::button("command1", "OK", 1080, 2040, 1455, 375).tabIndex(1),
      ctl::button("Command2", "&Annulla", 3120, 2040, 1455, 375).tabIndex(2),
  };
}

} // namespace

vispc::vispc() : Form(vispcSpec(), vispcControls()) {
  useAccountNameField(*this, "text7", AccountNameKinds::ChartEntries);
  onLeave("text7", [this] { return show(); });
  // The LeaveResult is dropped here: show() itself puts the focus back on text7 when the lookup
  // gives nothing.
  onClick("command1", [this] { show(); });
  onClick("Command2", [this] { unload(); });
}

// The labels keep what an earlier account put there until a record with a side or a conto
// replaces it.
LeaveResult vispc::show() {
  const QString name = text("text7");
  // An empty field is not looked up: it can be left without a beep, and the labels stay as they
  // are.
  if (name.isEmpty()) return LeaveResult::Accept;
  const std::optional<ChartEntryView> view = describeChartEntry(name);
  if (!view) {
    beep();
    setFocusTo("text7");
    return LeaveResult::KeepFocus;
  }
  if (!view->sideText.isEmpty()) setText("Label1", view->sideText);
  if (view->conto) setText("Label3", view->mastroText);
  return LeaveResult::Accept;
}

} // namespace zenfo
