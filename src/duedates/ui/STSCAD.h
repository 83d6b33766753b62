// STSCAD "Stampa scadenzario": the schedule of all customers or all suppliers over a range of due
// dates (all, open or paid), or one party's statement. It only reads, and stays open with its
// choices for the next print.
#pragma once

#include "common/ui/forms/form.h"
#include "duedates/due_date_print_run.h"

namespace zenfo {

class STSCAD : public Form {
 public:
  static constexpr char WindowName[] = "STSCAD";
  STSCAD();

 protected:
  void load() override;

 private:
  void print();
};

// The schedule, or a party's statement, composed and sent to the preview or to the printer; a
// cancelled one, and a statement without a name, go nowhere.
void printDueSchedule(DueBook book, DueScheduleFilter filter, const QString& startDate, const QString& endDate,
                      bool preview);
void printDueStatement(DueBook book, const QString& partyName, const QString& startDate, const QString& endDate,
                       bool preview);

} // namespace zenfo
