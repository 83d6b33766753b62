// The diary's month calendar: Sunday first, the day initials "D L M M G V S" and the Italian
// month names whatever the system's language; Tab goes from the days to the month and the year.
#pragma once

#include <QCalendarWidget>

namespace zenfo {

class DiaryCalendar : public QCalendarWidget {
  Q_OBJECT

 public:
  explicit DiaryCalendar(QWidget* parent = nullptr);

  // The month shown in the navigation bar, as the operator reads it.
  QString shownMonthName() const;

 private:
  void renameMonths();
  void reachMonthAndYearByTab();
};

} // namespace zenfo
