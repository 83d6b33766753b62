// ANN "Revisione/annullamento registrazioni": the registrations of one VAT journal from a date
// on, each line opening the revision window that fits it. It writes nothing itself.
#pragma once

#include "common/ui/forms/form.h"
#include "journals/registration_review.h"

namespace zenfo {

class ANN : public Form {
 public:
  static constexpr char WindowName[] = "ANN";
  ANN();

 protected:
  void load() override;

 private:
  ReviewJournal selectedJournal() const;
  void chooseJournal(const QString& option, const QString& header);
  void clearList();
  void fillList();
  void OpenRevisionForm();
};

} // namespace zenfo
