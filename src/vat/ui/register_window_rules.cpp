/*
 * Builds the month options and keeps the sheet numbering boxes consistent for the windows that
 * share them. The rules work on control names, so a window using them must have Check4, Check5,
 * text10 and mese1 to mese12. Both openRegisterWindow and companyHeadingRule end up in
 * sheetNumberingRule, which alone sets the state of text10 and Check5.
 */
#include "vat/ui/register_window_rules.h"

#include "common/ui/forms/forms.h"
#include "common/globals.h"

#include <QApplication>
#include <QLineEdit>

namespace zenfo {

ControlTable monthOptionControls(int left, int top) {
  ControlTable controls;
  for (int m = 1; m <= 12; ++m) {
    // Months run down the columns: month 8 gives column 1 and row 1, the second place of the right
    // column.
    const int column = (m - 1) / 6;
    const int row = (m - 1) % 6;
    controls.push_back(ctl::option(QStringLiteral("mese%1").arg(m), MonthNames[size_t(m)], left + column * 1560,
                                   top + row * 300, 1455, 255)
                           .tabIndex(m - 1));
  }
  return controls;
}

QStringList monthOptionNames() {
  QStringList names;
  for (int m = 1; m <= 12; ++m) names << QStringLiteral("mese%1").arg(m);
  return names;
}

// Parallel to monthOptionNames: the value at an index is the month of the name at that index.
QList<int> monthOptionValues() {
  QList<int> values;
  for (int m = 1; m <= 12; ++m) values << m;
  return values;
}

void openRegisterWindow(Form& window) {
  window.setChecked(QStringLiteral("Check4"), false);
  sheetNumberingRule(window);
  // TodayText must hold the month as its fourth and fifth characters: "03" there becomes 3 and
  // ticks mese3.
  window.setChecked(QStringLiteral("mese%1").arg(TodayText.mid(3, 2).toInt()), true);
  window.setText(QStringLiteral("Check5"), QStringLiteral("Stampa: ") + WorkYear + QStringLiteral("/numero"));
}

void companyHeadingRule(Form& window, const QString& headingBox) {
  QWidget* numbering = window.control(QStringLiteral("Check4"));
  if (window.isChecked(headingBox)) {
    numbering->setEnabled(true);
    return;
  }
  window.setChecked(QStringLiteral("Check4"), false);
  numbering->setEnabled(false);
  // Called after the untick, because it takes the state of the dependent fields from Check4.
  sheetNumberingRule(window);
}

void sheetNumberingRule(Form& window) {
  const bool numbered = window.isChecked(QStringLiteral("Check4"));
  QLineEdit* first = window.lineEdit(QStringLiteral("text10"));
  first->setEnabled(numbered);
  QPalette palette = first->palette();
  palette.setColor(QPalette::Base, numbered ? QApplication::palette().color(QPalette::Base) : QColor(224, 224, 224));
  first->setPalette(palette);
  window.control(QStringLiteral("Check5"))->setEnabled(numbered);
  // Unticked as well as disabled, so that a greyed box does not keep its choice.
  if (!numbered) window.setChecked(QStringLiteral("Check5"), false);
}

} // namespace zenfo
