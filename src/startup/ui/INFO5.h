// INFO5: the picture box announcing a new module of the program, shown at every company choice
// until its flag file says otherwise. A click on the picture opens the maker's web site.
#pragma once

#include "startup/ui/info_box.h"

#include <QPixmap>

namespace zenfo {

inline const QString MakerWebSite = QStringLiteral("https://www.zenfo9.local/");

class INFO5 : public InfoBox {
  Q_OBJECT

 public:
  static inline const QString FlagFile = QStringLiteral("sugg6.dat");
  // The announcement, 700 x 400 pixels.
  static QPixmap announcement();

  INFO5();

 protected:
  void load() override;
};

} // namespace zenfo
