/*
 * Takes the first year and the master data of a new company and passes them to createNewCompany.
 * The constructor ties the five text fields to members of NewCompanyInput, load() proposes a year,
 * and OK reads the fields through those ties in one step. The result goes to presentOutcome.
 */
#include "archives/ui/APRIAZ.h"

#include "archives/ui/archive_window_support.h"
#include "archives/new_company.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/hourglass.h"

namespace zenfo {

namespace {

FormSpec apriazSpec() {
  FormSpec spec;
  spec.name = APRIAZ::WindowName;
  spec.caption = QStringLiteral("Apertura archivi nuova azienda");
  spec.width = 5535;
  spec.height = 3060;
  spec.placement = Placement::Centred;
  return spec;
}

ControlTable apriazControls() {
  return {
      ctl::label(QStringLiteral("Label5"), QStringLiteral("Anno contabile:"), 240, 255, 1455, 255),
      ctl::text(QStringLiteral("text5"), 1800, 240, 735, 285).maxLength(4).digitsOnly().tabIndex(0),
      ctl::label(QStringLiteral("Label1"), QStringLiteral("Ragione sociale:"), 240, 675, 1455, 255),
      ctl::text(QStringLiteral("text1"), 1800, 660, 3495, 285).maxLength(40).tabIndex(1),
      ctl::label(QStringLiteral("Label2"), QStringLiteral("Indirizzo:"), 240, 1095, 1455, 255),
      ctl::text(QStringLiteral("text2"), 1800, 1080, 3495, 285).maxLength(40).tabIndex(2),
      ctl::label(QStringLiteral("Label3"), QStringLiteral("Città:"), 240, 1515, 1455, 255),
      ctl::text(QStringLiteral("text3"), 1800, 1500, 3495, 285).maxLength(40).tabIndex(3),
      ctl::label(QStringLiteral("Label4"), QStringLiteral("Partita iva:"), 240, 1935, 1455, 255),
      ctl::text(QStringLiteral("text4"), 1800, 1920, 2055, 285).maxLength(16).tabIndex(4),
      ctl::button(QStringLiteral("command1"), QStringLiteral("OK"), 1200, 2460, 1455, 375).tabIndex(5),
      ctl::button(QStringLiteral("Command2"), QStringLiteral("&Annulla"), 2880, 2460, 1455, 375).tabIndex(6),
  };
}

} // namespace

APRIAZ::APRIAZ() : Form(apriazSpec(), apriazControls()), fields_(*this) {
  // Form is built before fields_, so the controls exist when they are bound here. Each name must
  // match a control of apriazControls().
  fields_.text(QStringLiteral("text5"), &NewCompanyInput::year)
      .text(QStringLiteral("text1"), &NewCompanyInput::name)
      .text(QStringLiteral("text2"), &NewCompanyInput::address)
      .text(QStringLiteral("text3"), &NewCompanyInput::city)
      .text(QStringLiteral("text4"), &NewCompanyInput::vatNumber);
  // Refuse holds the operator in the year field until its text passes the check.
  onLeave(QStringLiteral("text5"),
          [this] { return isYearFieldAcceptable(text(QStringLiteral("text5"))) ? LeaveResult::Accept : LeaveResult::Refuse; });
  onClick(QStringLiteral("command1"), [this] { createCompany(); });
  onClick(QStringLiteral("Command2"), [this] { unload(); });
}

// The current year is a proposal that can be typed over; four digits just fill the field's limit
// of 4.
void APRIAZ::load() { setText(QStringLiteral("text5"), QString::number(currentDate().year())); }

void APRIAZ::createCompany() {
  const NewCompanyInput input = fields_.read();
  Outcome outcome;
  {
    // The files are created under the hourglass, which ends with this block, ahead of the message.
    const Hourglass busy;
    outcome = createNewCompany(input);
  }
  presentOutcome(*this, outcome);
}

} // namespace zenfo
