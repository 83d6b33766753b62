#include "journals/ui/VISREG.h"

#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/hourglass.h"
#include "journals/registration_review.h"
#include "journals/ui/registration_list.h"

#include <QListWidget>

namespace zenfo {

namespace {

FormSpec visregSpec() {
  FormSpec spec;
  spec.name = VISREG::WindowName;
  spec.caption = QStringLiteral("Visualizzazione registrazioni");
  spec.width = 15840;
  spec.height = 6600;
  return spec;
}

ControlTable visregControls() {
  return {
      ctl::option("Option1", "Acquisti", 240, 270, 1335, 255).tabIndex(0),
      ctl::option("Option2", "Vendite", 1680, 270, 1335, 255).tabIndex(1),
      ctl::option("Option3", "Corrispettivi", 3120, 270, 1695, 255).tabIndex(2),
      ctl::label("Label2", registration_headers::Opening, 240, 780, 15360, 255).font(FixedFontFamily, 9.75),
      ctl::list("List1", 240, 1080, 15360, 5280).font(FixedFontFamily, 9.75).tabIndex(3),
  };
}

} // namespace

VISREG::VISREG() : Form(visregSpec(), visregControls()) {
  auto listing = [this](const QString& option, ReviewJournal journal, const QString& header) {
    if (!isChecked(option)) return;
    setText("Label2", header);
    Hourglass busy;
    showRegistrationLines(control<QListWidget>("List1"), ListRegistrations(journal, QString(), ListingTaxableWidth));
  };
  onClick("Option1", [=] { listing("Option1", ReviewJournal::Purchases, registration_headers::ListingPurchases); });
  onClick("Option2", [=] { listing("Option2", ReviewJournal::Sales, registration_headers::Sales); });
  onClick("Option3", [=] { listing("Option3", ReviewJournal::Receipts, registration_headers::Receipts); });
}

} // namespace zenfo
