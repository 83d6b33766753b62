/*
 * Reckons the status bar's places as fixed offsets from half the window's width: 12000 twips put
 * the year at 5160 and the company at 7200.
 */
#include "shell/status_bar.h"

namespace zenfo {

StatusBarPlaces statusBarPlacesFor(double outerWidthTwips) {
  const double h = outerWidthTwips / 2;
  return {h - 960, h - 951, h - 840, h, h + 9, h + 120, h + 960, h + 969, h + 1200};
}

} // namespace zenfo
