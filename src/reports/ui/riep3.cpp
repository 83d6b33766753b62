/*
 * Asks for a closing date, a forecast month and a level of detail, then prints the budget. Loading
 * presets today, its month and the groups; OK checks the date, composes the lines from the three
 * choices and prints or previews them. The window stays open until it is unloaded.
 */
#include "reports/ui/riep3.h"

#include "common/dates.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/ui/report/report_printer.h"
#include "reports/budget.h"

#include <QComboBox>

namespace zenfo {

namespace {

FormSpec riep3Spec() {
  FormSpec spec;
  spec.name = riep3::WindowName;
  spec.caption = QStringLiteral("Stampa bilancio previsionale");
  spec.width = 5295;
  spec.height = 3255;
  return spec;
}

// Item 0 is "1" and item 11 is "12": the index is the month less one, and the text converts
// straight back to the month.
QStringList monthItems() {
  QStringList items;
  for (int m = 1; m <= 12; ++m) items << QString::number(m);
  return items;
}

ControlTable riep3Controls() {
  return {
      ctl::label("Label1", "Registrazioni fino alla data:", 240, 240, 2775, 255),
      ctl::text("text2", 3120, 240, 1455, 285).maxLength(10).tabIndex(0),
      ctl::label("Label2", "Bil. previsionale mese:", 240, 660, 2775, 255),
      // A fixed list: no month outside the forecast's twelve can be asked for.
      ctl::combo("Combo1", 3120, 660, 855, 315).items(monthItems()).tabIndex(1),
      ctl::frame("Frame1", "", 240, 1080, 2535, 735),
      ctl::option("Option1", "Mastri", 120, 120, 1455, 255).in("Frame1").tabIndex(2),
      ctl::option("Option2", "Conti", 120, 420, 1455, 255).in("Frame1").tabIndex(3),
      ctl::check("Check1", "Anteprima di stampa", 240, 1980, 2535, 255).tabIndex(4),
      ctl::button("command1", "OK", 840, 2520, 1455, 375).tabIndex(5),
      ctl::button("Command2", "&Annulla", 2880, 2520, 1455, 375).tabIndex(6),
  };
}

} // namespace

riep3::riep3() : Form(riep3Spec(), riep3Controls()) {
  onClick("command1", [this] { PrintBudget(); });
  onClick("Command2", [this] { unload(); });
}

void riep3::load() {
  setText(QStringLiteral("text2"), TodayText);
  // Characters 3 and 4 of the date are the month: "05/03/2024" gives "03", so 3, and index 2 shows
  // "3".
  control<QComboBox>(QStringLiteral("Combo1"))->setCurrentIndex(TodayText.mid(3, 2).toInt() - 1);
  setChecked(QStringLiteral("Option1"), true);
}

void riep3::PrintBudget() {
  QString limit = text(QStringLiteral("text2"));
  // A refused date puts the focus back on its box and composes nothing.
  if (!CheckDateInRange(limit)) {
    setFocusTo(QStringLiteral("text2"));
    return;
  }
  // Option2 alone decides the level: when it is not checked, the report goes by groups.
  if (const std::optional<ReportLines> lines = composeBudget(
          {isChecked(QStringLiteral("Option2")) ? RowKind::Accounts : RowKind::Groups, limit, text(QStringLiteral("Combo1")).toInt()}))
    printReportLines(*lines, isChecked(QStringLiteral("Check1")));
}

} // namespace zenfo
