/*
 * Asks for an account and a range of dates and prints that account's card, or previews it when
 * Check1 is ticked. PrintAccountCard() checks the name first, then the dates, and composes the
 * card only when both hold.
 */
#include "reports/ui/STASCHE.h"

#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/ui/lookups/name_fields.h"
#include "common/message.h"
#include "common/ui/report/report_printer.h"
#include "reports/account_card.h"
#include "common/ui/forms/date_range_check.h"

namespace zenfo {

namespace {

FormSpec staschSpec() {
  FormSpec spec;
  spec.name = STASCHE::WindowName;
  spec.caption = QStringLiteral("Scheda contabile");
  spec.width = 5055;
  spec.height = 2895;
  return spec;
}

ControlTable staschControls() {
  return {
      ctl::label("Label1", "Conto", 240, 120, 1455, 255),
      ctl::text("text1", 240, 360, 4455, 285).maxLength(30).font(FixedFontFamily, 9.75).tabIndex(0),
      ctl::label("Label2", "Dalla data:", 240, 840, 1455, 255),
      ctl::date("text2", 1800, 840, 1455, 285).tabIndex(1),
      ctl::label("Label3", "Alla data:", 240, 1260, 1455, 255),
      ctl::date("text3", 1800, 1260, 1455, 285).tabIndex(2),
      ctl::check("Check1", "Anteprima di stampa", 240, 1680, 2535, 255).tabIndex(3),
      ctl::button("command1", "OK", 720, 2280, 1455, 375).tabIndex(4),
      ctl::button("Command2", "&Annulla", 2640, 2280, 1455, 375).tabIndex(5),
  };
}

} // namespace

STASCHE::STASCHE() : Form(staschSpec(), staschControls()) {
  onClick("command1", [this] { PrintAccountCard(); });
  onClick("Command2", [this] { unload(); });
  useAccountNameField(*this, "text1");
}

void STASCHE::load() {
  // The range offered runs from the first day of the working year to today: with 2023 as WorkYear
  // it starts at 01/01/2023.
  setText(QStringLiteral("text2"), QStringLiteral("01/01/") + WorkYear);
  setText(QStringLiteral("text3"), TodayText);
}

void STASCHE::PrintAccountCard() {
  const QString name = text(QStringLiteral("text1"));
  if (name.isEmpty()) return;
  std::string key;
  // The name is looked up again here because the card is composed by key, and the key is used only
  // after Found. NotFound is the one result given a message at this point.
  if (const Lookup found = CheckNameField(name, NameKind::Account, &key); found != Lookup::Found) {
    if (found == Lookup::NotFound) sayNameRefused(NameKind::Account, name);
    setFocusTo(QStringLiteral("text1"));
    return;
  }
  const std::optional<CheckedDates> dates = checkDateRange(*this, QStringLiteral("text2"), QStringLiteral("text3"));
  if (!dates) return;
  // When no lines come back nothing is printed, but the focus still returns to the account name,
  // ready for another card.
  if (const std::optional<ReportLines> lines = composeAccountCard({{QString::fromStdString(key), dates->from, dates->to}, name}))
    printReportLines(*lines, isChecked(QStringLiteral("Check1")));
  setFocusTo(QStringLiteral("text1"));
}

} // namespace zenfo
