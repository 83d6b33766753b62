// AMMBENE "Ammortamento beni ammortizzabili" and ANNAMM "Annullamento ammortamento beni
// ammortizzabili": a year's plan rows booked or their booking cancelled, with the filters by
// category and class and the list of what "&Registra" would change. One window, two kinds.
#pragma once

#include "common/ui/forms/form.h"

#include <QStringList>

namespace zenfo {

struct YearBookingKind {
  const char* name;
  const char* caption;
  int16_t flagLookedFor;
  int16_t flagWritten;
  QStringList questions; // each asked in turn, "NO" preset; any answer but "SI" stops
  QString questionTitle;
};

class YearBookingWindow : public Form {
 protected:
  explicit YearBookingWindow(const YearBookingKind& kind);
  void load() override;

 private:
  void list();
  void registerYear();

  YearBookingKind kind_;
};

class AMMBENE : public YearBookingWindow {
 public:
  static constexpr char WindowName[] = "AMMBENE";
  AMMBENE();
};

class ANNAMM : public YearBookingWindow {
 public:
  static constexpr char WindowName[] = "ANNAMM";
  ANNAMM();
};

} // namespace zenfo
