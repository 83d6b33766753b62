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

} // namespace

DiaryCalendar::DiaryCalendar(QWidget* parent) : QCalendarWidget(parent) {
  setLocale(QLocale(QLocale::Italian, QLocale::Italy));
  setFirstDayOfWeek(Qt::Sunday);
  setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  setGridVisible(false);
  connect(this, &QCalendarWidget::currentPageChanged, this, [this] { renameMonths(); });
  renameMonths();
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
