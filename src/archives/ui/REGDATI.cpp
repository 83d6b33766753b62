/*
 * Shows the company record in four text boxes and saves what was typed. load() reads the record
 * into opened_ and fills the boxes through fields_; "OK" reads them back through the same bindings
 * and hands them to saveCompanyData together with opened_. presentOutcome then shows the result,
 * while "&Annulla" unloads the window without saving.
 */
#include "archives/ui/REGDATI.h"

#include "archives/ui/archive_window_support.h"
#include "archives/company_data.h"
#include "common/ui/forms/forms.h"

namespace zenfo {

namespace {

FormSpec regdatiSpec() {
  FormSpec spec;
  spec.name = REGDATI::WindowName;
  spec.caption = QStringLiteral("Variazione dati aziendali");
  spec.width = 5535;
  spec.height = 2700;
  spec.placement = Placement::EntryRule;
  return spec;
}

ControlTable regdatiControls() {
  return {
      ctl::label(QStringLiteral("Label1"), QStringLiteral("Ragione sociale:"), 240, 255, 1455, 255),
      ctl::text(QStringLiteral("text1"), 1800, 240, 3495, 285).maxLength(40).tabIndex(0),
      ctl::label(QStringLiteral("Label2"), QStringLiteral("Indirizzo:"), 240, 675, 1455, 255),
      ctl::text(QStringLiteral("Text2"), 1800, 660, 3495, 285).maxLength(40).tabIndex(1),
      ctl::label(QStringLiteral("Label3"), QStringLiteral("Città:"), 240, 1095, 1455, 255),
      ctl::text(QStringLiteral("text3"), 1800, 1080, 3495, 285).maxLength(40).tabIndex(2),
      ctl::label(QStringLiteral("Label4"), QStringLiteral("Partita iva:"), 240, 1515, 1455, 255),
      ctl::text(QStringLiteral("Text4"), 1800, 1500, 2055, 285).maxLength(16).tabIndex(3),
      ctl::button(QStringLiteral("command1"), QStringLiteral("OK"), 1200, 2100, 1455, 375).tabIndex(4),
      ctl::button(QStringLiteral("Command2"), QStringLiteral("&Annulla"), 2880, 2100, 1455, 375).tabIndex(5),
  };
}

} // namespace

// Each binding ties a box to one member of CompanyDataInput, for showing and for reading alike.
// The names repeat those in regdatiControls, mixed capitals included.
REGDATI::REGDATI() : Form(regdatiSpec(), regdatiControls()), fields_(*this) {
  fields_.text(QStringLiteral("text1"), &CompanyDataInput::name)
      .text(QStringLiteral("Text2"), &CompanyDataInput::address)
      .text(QStringLiteral("text3"), &CompanyDataInput::city)
      .text(QStringLiteral("Text4"), &CompanyDataInput::vatNumber);
  onClick(QStringLiteral("command1"), [this] { save(); });
  onClick(QStringLiteral("Command2"), [this] { unload(); });
}

void REGDATI::load() {
  // Kept as read until the save, which needs the record from before the typing beside the new
  // values.
  opened_ = loadCompanyData();
  fields_.show(companyDataFor(opened_));
}

void REGDATI::save() {
  presentOutcome(*this, saveCompanyData(fields_.read(), opened_));
}

} // namespace zenfo
