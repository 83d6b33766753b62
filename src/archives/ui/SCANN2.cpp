#include "archives/ui/SCANN2.h"

#include "common/ui/forms/forms.h"
#include "common/globals.h"

#include <QDir>

namespace zenfo {

namespace {

FormSpec scann2Spec() {
  FormSpec spec;
  spec.name = SCANN2::WindowName;
  spec.caption = QStringLiteral("Selezione directory");
  spec.width = 6150;
  spec.height = 3015;
  spec.placement = Placement::Centred;
  spec.defaultButton = QStringLiteral("command1");
  spec.background = QColor(0xED, 0xED, 0xE8);
  return spec;
}

ControlTable scann2Controls() {
  return {
      ctl::label("Label1", QStringLiteral("Directory"), 120, 60, 3975, 255),
      ctl::tree("Dir1", 120, 300, 3975, 1440).tabIndex(0),
      ctl::label("Label2", QStringLiteral("Unità"), 120, 1890, 3975, 255),
      ctl::combo("Drive1", 120, 2130, 3975, 315).tabIndex(1),
      ctl::button("command1", QStringLiteral("OK"), 4440, 300, 1455, 375).tabIndex(2),
      ctl::button("Command2", QStringLiteral("&Annulla"), 4440, 780, 1455, 375).tabIndex(3),
  };
}

} // namespace

SCANN2::SCANN2() : Form(scann2Spec(), scann2Controls()) {
  onClick("command1", [this] {
    SelectedFolder = openFolder();
    unload();
  });
  onClick("Command2", [this] {
    SelectedFolder.clear();
    unload();
  });
}

void SCANN2::load() { browser_.start(QDir::currentPath()); }

} // namespace zenfo
