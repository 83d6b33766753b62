// SUGGER10: the information box on the separate sectional sales VAT register, shown at every
// company choice until its flag file says otherwise.
#pragma once

#include "startup/ui/info_box.h"

namespace zenfo {

class SUGGER10 : public InfoBox {
  Q_OBJECT

 public:
  static inline const QString FlagFile = QStringLiteral("sugg10.dat");
  // The notice, each line ended by a carriage return and line feed.
  static QString notice();

  SUGGER10();

 protected:
  void load() override;
};

} // namespace zenfo
