#include "office/ui/diary_calendar.h"

#include "common/globals.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace zenfo {

namespace {

// The calendar draws the names of its locale: the Italian one gives the day initials wanted,
// but its month names start with a small letter, so the navigation bar's button and menu are
// renamed each time the month changes.
const char MonthButton[] = "qt_calendar_monthbutton";
const char YearButton[] = "qt_calendar_yearbutton";
const char YearEdit[] = "qt_calendar_yearedit";

} // namespace

DiaryCalendar::DiaryCalendar(QWidget* parent) : QCalendarWidget(parent) {
  setLocale(QLocale(QLocale::Italian, QLocale::Italy));
  setFirstDayOfWeek(Qt::Sunday);
  setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  setGridVisible(false);
  connect(this, &QCalendarWidget::currentPageChanged, this, [this] { renameMonths(); });
  renameMonths();
  reachMonthAndYearByTab();
}

// The navigation bar's month and year are Tab stops after the days, as the mouse reaches them:
// Space opens the month's list and puts the year in its field. The bar goes last among the
// calendar's parts, so that the window's order goes on from the year to the next control.
void DiaryCalendar::reachMonthAndYearByTab() {
  auto* days = focusProxy();
  auto* month = findChild<QToolButton*>(QLatin1String(MonthButton));
  auto* year = findChild<QToolButton*>(QLatin1String(YearButton));
  auto* yearEdit = findChild<QWidget*>(QLatin1String(YearEdit));
  if (!days || !month || !year || !yearEdit) return;
  // The parts Tab reaches with no caption of their own.
  days->setAccessibleName(QStringLiteral("Giorni del mese"));
  yearEdit->setAccessibleName(QStringLiteral("Anno"));
  for (QToolButton* button : {month, year}) button->setFocusPolicy(Qt::StrongFocus);
  month->parentWidget()->raise();
  setTabOrder(days, month);
  setTabOrder(month, year);
  setTabOrder(year, yearEdit);
}

QString DiaryCalendar::shownMonthName() const {
  const auto* button = findChild<QToolButton*>(QLatin1String(MonthButton));
  return button ? button->text() : QString();
}

void DiaryCalendar::renameMonths() {
  auto* button = findChild<QToolButton*>(QLatin1String(MonthButton));
  if (!button) return;
  button->setText(MonthNames[monthShown()]);
  if (QMenu* menu = button->menu()) {
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < actions.size() && i < 12; ++i) actions[i]->setText(MonthNames[i + 1]);
  }
}

} // namespace zenfo
