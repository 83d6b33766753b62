// AGENDA "Agenda": the diary. A month calendar, a scroll bar that moves it 30 days at a time,
// and an editor holding the page of the day the calendar shows. What the operator types is
// stored as it is typed, so the window has no save button.
#pragma once

#include "common/ui/forms/esc_closing_form.h"

#include <QDate>

#include <cstdint>

class QCalendarWidget;
class QScrollBar;
class QTextEdit;

namespace zenfo {

class AGENDA : public EscClosingForm {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "AGENDA";
  AGENDA();

  // Stores the editor's page under EditedDay.
  void registragg();

 protected:
  void load() override;
  // A day on screen that could not be stored would go with the window: the operator is asked.
  bool queryClose() override;

 private:
  void ShowDiaryDay();
  void ShowDiaryToday();
  void ChooseDiaryFont();
  void PrintDiaryDay();
  void SearchDiaryForward();
  void SearchDiaryBackward();

  void search(bool forward);
  void showPage(int32_t serial);
  bool unstoredPageKept();
  void moveScrollBar(int32_t serial);
  void placeCalendar(const QDate& date);
  void align(Qt::Alignment alignment);
  void closeDiary();

  QCalendarWidget* calendar() const;
  QScrollBar* scrollBar() const;
  QTextEdit* editor() const;
  int32_t calendarDay() const;

  bool diaryOpen_ = false;
  int32_t EditedDay = 0;
  // Set while the window itself puts a page into the editor: showing a day stores nothing.
  bool showing_ = false;
  bool placingCalendar_ = false;
  // The editor holds an edit not stored yet.
  bool dirty_ = false;
  // A store refused (the page too long) or failed has been told; the next are not, until a store
  // succeeds.
  bool storeFailureShown_ = false;
  // The last store was refused because the page is too long for its record.
  bool storedTooLong_ = false;
};

} // namespace zenfo
