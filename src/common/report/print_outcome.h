// Where the pages of a finished document went. A caller that records something only once the
// pages exist on paper or in a file (a register printed definitively) asks EndReport for this.
#pragma once

namespace zenfo {

enum class PrintOutcome {
  Dropped,  // the preview was closed without printing or saving
  Failed,   // the printer or the PDF file refused the pages, and nothing else took them
  Printed,  // a printer took them (the direct print without a printer: the PDF file in "Temp")
  SavedAsPdf,
};

inline bool reachedPrinterOrFile(PrintOutcome outcome) {
  return outcome == PrintOutcome::Printed || outcome == PrintOutcome::SavedAsPdf;
}

// The outcome of a preview after one more of its actions: once the pages have gone somewhere
// they stay gone, whatever fails or is dropped afterwards.
inline PrintOutcome combineOutcomes(PrintOutcome sofar, PrintOutcome next) {
  if (reachedPrinterOrFile(sofar)) return sofar;
  return next;
}

} // namespace zenfo
