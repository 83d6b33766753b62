/*
 * Copies the chart of accounts, and if wanted customers and suppliers, from the company in use to
 * a year of another company. Choosing the target company in Combo1 lists its years in Combo2, and
 * the three ticks say what to copy. fields_ collects all five controls into a ChartCopyInput,
 * which copyChart() passes to CopyChartToCompany before presenting the Outcome.
 */
#include "archives/ui/COPIAPC.h"

#include "archives/ui/archive_window_support.h"
#include "archives/chart_copy.h"
#include "archives/company_slots.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/hourglass.h"

namespace zenfo {

namespace {

FormSpec copiapcSpec() {
  FormSpec spec;
  spec.name = COPIAPC::WindowName;
  spec.caption = QStringLiteral("Copia archivi");
  spec.width = 5655;
  spec.height = 3540;
  spec.placement = Placement::Centred;
  return spec;
}

ControlTable copiapcControls() {
  return {
      ctl::label(QStringLiteral("Label3"), QStringLiteral("Copia archivi dall'azienda corrente"), 240, 180, 5175, 255),
      ctl::label(QStringLiteral("Label1"), QStringLiteral("All'azienda"), 240, 615, 1335, 255),
      ctl::combo(QStringLiteral("Combo1"), 1680, 600, 3735, 315).editable().font(FixedFontFamily, 9).tabIndex(0),
      ctl::label(QStringLiteral("Label2"), QStringLiteral("Anno di lavoro"), 240, 1095, 1335, 255),
      ctl::combo(QStringLiteral("Combo2"), 1680, 1080, 1095, 315).editable().font(FixedFontFamily, 9).tabIndex(1),
      ctl::check(QStringLiteral("Check4"), QStringLiteral("Piano dei conti"), 1680, 1620, 2415, 255).tabIndex(2),
      ctl::check(QStringLiteral("Check1"), QStringLiteral("Clienti"), 1680, 1920, 2415, 255).tabIndex(3),
      ctl::check(QStringLiteral("Check2"), QStringLiteral("Fornitori"), 1680, 2220, 2415, 255).tabIndex(4),
      ctl::button(QStringLiteral("command1"), QStringLiteral("OK"), 1200, 2880, 1455, 375).tabIndex(5),
      ctl::button(QStringLiteral("Command2"), QStringLiteral("&Annulla"), 3000, 2880, 1455, 375).tabIndex(6),
  };
}

} // namespace

COPIAPC::COPIAPC() : Form(copiapcSpec(), copiapcControls()), fields_(*this) {
  fields_.comboItem(QStringLiteral("Combo1"), &ChartCopyInput::companyName)
      .comboItem(QStringLiteral("Combo2"), &ChartCopyInput::year)
      .check(QStringLiteral("Check4"), &ChartCopyInput::chart)
      .check(QStringLiteral("Check1"), &ChartCopyInput::customers)
      .check(QStringLiteral("Check2"), &ChartCopyInput::suppliers);
  // The years belong to the chosen company, so they are listed anew at each click on it.
  onClick(QStringLiteral("Combo1"), [this] {
    ListArchiveYears(*this, QStringLiteral("Combo1"), QStringLiteral("Combo2"), 1294, true);
  });
  // Customers and suppliers can be chosen only along with the chart. Their boxes are disabled, not
  // unticked, so their ticks are still there when the chart is ticked again.
  onClick(QStringLiteral("Check4"), [this] {
    const bool chart = isChecked(QStringLiteral("Check4"));
    control(QStringLiteral("Check1"))->setEnabled(chart);
    control(QStringLiteral("Check2"))->setEnabled(chart);
  });
  onClick(QStringLiteral("command1"), [this] { copyChart(); });
  onClick(QStringLiteral("Command2"), [this] { unload(); });
  // However the window goes, the record in memory is again the company in use's.
}

void COPIAPC::load() {
  // No target is chosen beforehand, so the operator has to pick one; Combo2 starts without years
  // and gets them from that click.
  fillWithoutChoice(*this, QStringLiteral("Combo1"), otherCompanyNames());
  // A full copy is proposed; the operator takes away what is not wanted.
  for (const char* box : {"Check4", "Check1", "Check2"}) setChecked(QLatin1String(box), true);
}

void COPIAPC::copyChart() {
  const ChartCopyInput input = fields_.read();
  Outcome outcome;
  {
    // The hourglass covers the copy alone and is gone when the outcome is presented.
    const Hourglass busy;
    outcome = CopyChartToCompany(input);
  }
  presentOutcome(*this, outcome);
}

} // namespace zenfo
