// SUGGER9: the information box on the withholding-certification changes of data version 9,
// shown once a company-year whose data were older has been converted.
#pragma once

#include "startup/ui/info_box.h"

namespace zenfo {

class SUGGER9 : public InfoBox {
  Q_OBJECT

 public:
  static inline const QString FlagFile = QStringLiteral("sugg9.dat");
  // The notice, each line ended by a carriage return and line feed.
  static QString notice();

  SUGGER9();

 protected:
  void load() override;
};

} // namespace zenfo
