// VISRAK and VISRA "Visualizzazione registrazioni ritenute d'acconto": the registrations of one
// withholding file whose payment date falls in a range, with the total withheld. The two windows
// are this one logic over the table of their differences: VISRAK shows "Kra" in a grid filled by
// "Carica dati" and filtered by causale, VISRA shows "ra" in a list view filled as the end date
// is left.
#pragma once

#include "common/ui/forms/date_field.h"
#include "common/ui/forms/form.h"
#include "withholding/withholding_lists.h"

namespace zenfo {

struct ViewWindowKind {
  const char* name;
  DateValidator checkStart;
  // VISRAK: the end date is checked before a fill, which "Carica dati" starts; VISRA fills each
  // time the end date is left, as it stands.
  bool loadButton;
  QString totalPattern;
  ViewFill (*fill)(const QString& startKey, const QString& endKey, const QString& causaleEntry);
  ControlTable (*controls)();
};

class WithholdingViewForm : public Form {
 public:
  explicit WithholdingViewForm(const ViewWindowKind& kind);

 protected:
  void load() override;

 private:
  LeaveResult leaveStart();
  void leaveEnd();
  void loadData();
  void fill();
  void showRows(const std::vector<ViewRow>& rows);

  const ViewWindowKind& kind_;
};

class VISRAK : public WithholdingViewForm {
 public:
  static constexpr char WindowName[] = "VISRAK";
  VISRAK();
};

class VISRA : public WithholdingViewForm {
 public:
  static constexpr char WindowName[] = "VISRA";
  VISRA();
};

} // namespace zenfo
