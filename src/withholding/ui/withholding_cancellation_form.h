// ANNRAK and ANNRA "Annullamento registrazione ritenuta d'acconto": the year's registrations of
// one withholding file from a date on, one line each, and the deletion of the one selected. The
// two windows are this one logic over the table of their differences.
#pragma once

#include "common/ui/forms/date_field.h"
#include "common/ui/forms/form.h"
#include "common/forms/outcome.h"

#include <QStringList>

namespace zenfo {

struct CancellationWindowKind {
  const char* name;
  QString heading;
  DateValidator checkDate;
  QStringList (*fillList)(const QString& fromKey);
  Outcome (*deleteRecord)(const QString& key);
  // After a deletion the list is read again from the date; otherwise only the line goes.
  bool refillAfterDeletion;
};

class WithholdingCancellationForm : public Form {
 public:
  explicit WithholdingCancellationForm(const CancellationWindowKind& kind);

 protected:
  void load() override;

 private:
  LeaveResult leaveDate();
  void fillList();
  void deleteSelected();

  const CancellationWindowKind& kind_;
};

class ANNRAK : public WithholdingCancellationForm {
 public:
  static constexpr char WindowName[] = "ANNRAK";
  ANNRAK();
};

class ANNRA : public WithholdingCancellationForm {
 public:
  static constexpr char WindowName[] = "ANNRA";
  ANNRA();
};

} // namespace zenfo
