/*
 * Runs the index rebuild from the "OK" click and lists its lines as they come. The work is done
 * inside the click itself, and runIndexRebuild returns the number of errors. With none the window
 * closes; otherwise it stays open with the lines still readable, and "OK" can run the rebuild
 * again.
 */
#include "archives/ui/VALL2.h"

#include "archives/ui/archive_window_support.h"
#include "archives/index_rebuild.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/hourglass.h"

#include <QListWidget>

namespace zenfo {

namespace {

FormSpec vall2Spec() {
  FormSpec spec;
  spec.name = VALL2::WindowName;
  spec.caption = QStringLiteral("Ricostruzione indici archivi");
  spec.width = 8415;
  spec.height = 4575;
  spec.placement = Placement::Centred;
  spec.defaultButton = QStringLiteral("command1");
  return spec;
}

ControlTable vall2Controls() {
  return {
      ctl::list(QStringLiteral("List1"), 120, 120, 8175, 3450).font(FixedFontFamily, 8.25).spokenName(QStringLiteral("Archivi ricostruiti")),
      ctl::button(QStringLiteral("command1"), QStringLiteral("OK"), 2400, 3840, 1455, 375).tabIndex(0),
      ctl::button(QStringLiteral("Command2"), QStringLiteral("&Annulla"), 4560, 3840, 1455, 375).tabIndex(1),
  };
}

} // namespace

VALL2::VALL2() : Form(vall2Spec(), vall2Controls()) {
  onClick(QStringLiteral("command1"), [this] { rebuildIndexes(); });
  onClick(QStringLiteral("Command2"), [this] { unload(); });
}

void VALL2::rebuildIndexes() {
  auto* list = control<QListWidget>(QStringLiteral("List1"));
  // A second run starts with an empty list, not below the lines of the first.
  list->clear();
  int errors = 0;
  {
    const Hourglass busy;
    errors = runIndexRebuild(OSName == QLatin1String("Vista"), [list](const QString& line) {
      list->addItem(line);
      // The rebuild keeps the event loop waiting, so without this a new line would not be drawn
      // while it runs.
      list->repaint();
    });
  }
  if (errors == 0) unload();
}

} // namespace zenfo
