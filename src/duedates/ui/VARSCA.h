// VARSCA "Variazione scadenzario": lists the customer or supplier due dates from a due date on,
// open and paid, and changes the amount and date of the one chosen or deletes it.
#pragma once

#include "common/ui/forms/form.h"
#include "common/records/due_date_record.h"

namespace zenfo {

class VARSCA : public Form {
 public:
  static constexpr char WindowName[] = "VARSCA";
  VARSCA();

 protected:
  void load() override;

 private:
  DueBook book() const;
  void ResetDueDateList();
  void fillList();
  void showChosen();
  void ChangeDueDate();
  void DeleteDueDate();
};

} // namespace zenfo
