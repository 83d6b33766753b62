#include "masterdata/ui/VARPC.h"

#include "common/lookups/look_up.h"
#include "common/ui/forms/forms.h"
#include "masterdata/account_change.h"
#include "masterdata/ui/account_name_field.h"
#include "masterdata/accounts_file.h"
#include "common/ui/forms/outcome_presenter.h"

namespace zenfo {

namespace {

// Where the chosen entry's look-up that could not be read is reported.
constexpr int16_t ChooseLookupPosition = 1102;

FormSpec varpcSpec() {
  FormSpec spec;
  spec.name = VARPC::WindowName;
  spec.caption = QStringLiteral("Variazione conti");
  spec.width = 5760;
  spec.height = 2880;
  return spec;
}

ControlTable varpcControls() {
  return {
      ctl::label("Label2", "Mastro/Conto", 240, 240, 2415, 255),
      ctl::text("text7", 240, 540, 5295, 285).maxLength(30).tabIndex(0),
      ctl::label("Label1", "Descrizione:", 240, 1020, 2415, 255),
      ctl::text("text1", 240, 1320, 5295, 285).maxLength(30).selectsAllOnFocus().tabIndex(1),
      ctl::button("command1", "&Registra", 1080, 2160, 1455, 375).tabIndex(2),
      ctl::button("Command2", "&Annulla", 3120, 2160, 1455, 375).tabIndex(3),
  };
}

} // namespace

VARPC::VARPC() : Form(varpcSpec(), varpcControls()) {
  useAccountNameField(*this, "text7", AccountNameKinds::ChartEntries);
  onGotFocus("text7", [this] { setText("text1", QString()); });
  onLeave("text7", [this] { return choose(); });
  onClick("command1", [this] { change(); });
  onClick("Command2", [this] { unload(); });
}

LeaveResult VARPC::choose() {
  const QString name = text("text7");
  if (name.isEmpty()) return LeaveResult::Accept;
  const Read<AccountRecord> found = findChartEntry(name);
  // A chart that could not be read is said (lookUp reports it), and the name is refused as one
  // not found.
  const bool chosen = lookUp(found, AccountsArchive, ChooseLookupPosition) == Lookup::Found;
  // A customer's or supplier's key is never kept: "&Registra" would rename a party.
  chosenKey_ = chosen ? found.key : QString();
  chosenName_ = chosen ? found.record().AccountName : QString();
  return chosen ? LeaveResult::Accept : LeaveResult::Refuse;
}

void VARPC::change() {
  const Outcome outcome = changeAccountName(chosenKey_, chosenName_, text("text1"));
  if (outcome.kind == Outcome::Refused) {
    presentOutcome(*this, outcome);
    return;
  }
  if (outcome.kind == Outcome::Failed) return;
  setText("text1", QString());
  setText("text7", QString());
  setFocusTo("text7");
}

} // namespace zenfo
