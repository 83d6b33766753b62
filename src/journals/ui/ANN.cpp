#include "journals/ui/ANN.h"

#include "common/dates.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/message.h"
#include "journals/ui/registration_list.h"

#include <QListWidget>

namespace zenfo {

namespace {

FormSpec annSpec() {
  FormSpec spec;
  spec.name = ANN::WindowName;
  spec.caption = QStringLiteral("Revisione/annullamento registrazioni");
  spec.width = 15840;
  spec.height = 7320;
  spec.placement = Placement::Centred;
  return spec;
}

ControlTable annControls() {
  return {
      ctl::label("Label1", "Dalla data registraz.:", 240, 300, 2055, 255),
      ctl::date("text1", 2400, 240, 1455, 315).tabIndex(0),
      ctl::option("Option1", "Acquisti", 4560, 270, 1335, 255).tabIndex(1),
      ctl::option("Option2", "Vendite", 6000, 270, 1335, 255).tabIndex(2),
      ctl::option("Option3", "Corrispettivi", 7440, 270, 1695, 255).tabIndex(3),
      ctl::label("Label2", registration_headers::Opening, 240, 780, 15360, 255).font(FixedFontFamily, 9.75),
      ctl::list("List1", 240, 1080, 15360, 5160).font(FixedFontFamily, 9.75).tabIndex(4),
      ctl::button("command1", "&Varia", 5880, 6600, 1455, 375).tabIndex(5),
      ctl::button("Command2", "&Annulla", 8520, 6600, 1455, 375).tabIndex(6),
  };
}

} // namespace

ANN::ANN() : Form(annSpec(), annControls()) {
  onGotFocus("text1", [this] { clearList(); });
  onLeave("text1", [this] {
    if (text("text1").isEmpty() || isBlankDateMask(text("text1"))) setText("text1", TodayText);
    QString checked = text("text1");
    const bool valid = CheckDateInWorkYear(checked);
    // A refused date still lists, from the text as typed: the operator sees what it gives.
    fillList();
    return valid ? LeaveResult::Accept : LeaveResult::KeepFocus;
  });
  onClick("Option1", [this] { chooseJournal("Option1", registration_headers::ReviewPurchases); });
  onClick("Option2", [this] { chooseJournal("Option2", registration_headers::Sales); });
  onClick("Option3", [this] { chooseJournal("Option3", registration_headers::Receipts); });
  onClick("command1", [this] { OpenRevisionForm(); });
  onClick("Command2", [this] { unload(); });
}

void ANN::load() {
  setText("text1", TodayText);
  setChecked("Option1", true);
  setText("Label2", registration_headers::Opening);
  clearList();
}

ReviewJournal ANN::selectedJournal() const {
  if (isChecked("Option2")) return ReviewJournal::Sales;
  if (isChecked("Option3")) return ReviewJournal::Receipts;
  return ReviewJournal::Purchases;
}

void ANN::chooseJournal(const QString& option, const QString& header) {
  // Code that selects one option unselects the others, and their click rules run too.
  if (!isChecked(option)) return;
  clearList();
  setText("Label2", header);
}

void ANN::clearList() { control<QListWidget>("List1")->clear(); }

void ANN::fillList() {
  if (!isChecked("Option1") && !isChecked("Option2") && !isChecked("Option3")) return;
  showRegistrationLines(control<QListWidget>("List1"),
                        ListRegistrations(selectedJournal(), DateToKey(text("text1")), ReviewTaxableWidth));
}

void ANN::OpenRevisionForm() {
  const std::optional<ChosenRegistration> chosen = chosenRegistration(control<QListWidget>("List1"));
  if (!chosen || chosen->registrationNumber.toLongLong() == 0) {
    beep();
    return;
  }
  const RevisionChoice choice = chooseRevisionWindow(chosen->journal, chosen->registrationNumber);
  if (!choice.found) {
    // Gone since the listing, from another workstation: the list shows it no more.
    beep();
    fillList();
    return;
  }
  if (!choice.window.isEmpty()) {
    LookupText = chosen->registrationNumber;
    if (!choice.exchangeCode.isEmpty()) ExchangeCode = choice.exchangeCode;
    if (!openRegisteredWindow(choice.window, OpenMode::Modal)) beep();
  }
  if (choice.rebuildList) fillList();
}

} // namespace zenfo
