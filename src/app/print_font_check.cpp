/*
 * Settles at start-up which font name the reports use, asking the presence test about the current
 * name first and about the fallback only when that fails.
 */
#include "app/print_font_check.h"

#include "common/globals.h"
#include "common/message.h"
#include "common/ui/report/print_font.h"

namespace zenfo {

void checkPrintFont(const FontPresence& isPresent) {
  const FontPresence present = isPresent ? isPresent : FontPresence(printFontIsPresent);
  if (present(PrintFontName)) return;
  if (present(FallbackPrintFont)) {
    PrintFontName = FallbackPrintFont;
    return;
  }
  ShowMessage(PrintFontMissingText, 64, QStringLiteral("ATTENZIONE"));
}

} // namespace zenfo
