// Where the status bar's year and company labels and their separators stand: around the middle
// of the main window, whatever its width (places in twips from the panel's left edge, not
// clamped: a narrow window may put them over the hint line or left of the panel).
#pragma once

namespace zenfo {

struct StatusBarPlaces {
  double line1, line2;  // dark and light line before the year
  double label2;        // the working year
  double line5, line3;
  double label3;        // the empty label
  double line6, line4;
  double label4;        // the company name
};

StatusBarPlaces statusBarPlacesFor(double outerWidthTwips);

} // namespace zenfo
