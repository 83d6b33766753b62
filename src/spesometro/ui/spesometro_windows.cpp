#include "spesometro/ui/spesometro_windows.h"

#include "common/globals.h"
#include "common/ui/forms/window_commands.h"
#include "spesometro/ui/ELENCO.h"
#include "spesometro/ui/ELENCO2X.h"
#include "spesometro/ui/ESPORTAFV.h"
#include "spesometro/ui/manual_entry_dialog.h"

namespace zenfo {

namespace {

// The edition is the window's from the moment it is made: choosing the other entry while it is
// open only brings it to the front.
std::function<void()> editionHandOver(int16_t edition) {
  return [edition] {
    if (!ELENCO::openWindow()) SpesometroYear = edition;
  };
}

} // namespace

void registerSpesometroWindows() {
  registerWindow<ELENCO>("e12", OpenMode::Child, {.handOver = editionHandOver(2015)});
  registerWindow<ELENCO>("e12x", OpenMode::Child, {.handOver = editionHandOver(2016)});
  registerNamedWindow<ELENCO2>(OpenMode::Modal);
  registerNamedWindow<ELENCO2CC>(OpenMode::Modal);
  registerNamedWindow<ELENCO3>(OpenMode::Modal);
  registerNamedWindow<ELENCO3CA>(OpenMode::Modal);
  registerNamedWindow<ELENCO2X>(OpenMode::Modal);
  registerWindow<ESPORTAFV>("b10", OpenMode::Child);
}

} // namespace zenfo
