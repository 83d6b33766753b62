// Pre-numbered register sheets: one page per number from a first to a last, each with the four
// heading lines the operator typed and the number on the first of them at a chosen column. Nothing
// is read from the data files and nothing is written.
#pragma once

#include "common/forms/outcome.h"
#include "vat/register_page.h"

#include <QString>

#include <functional>
#include <optional>

namespace zenfo {

struct SheetRun {
  QString line1;  // text1: the number goes on this line
  QString line2;  // Text2
  QString line3;  // text3
  QString line4;  // Text4
  QString first;  // text10
  QString last;   // text11
  QString column; // text20
  QString blankLines; // text21
  bool withYear = false; // Check1
};

// The checks in their order, the first failure refused with a beep and its message (style 48,
// empty title), the focus left where it is.
Outcome checkSheetRun(const SheetRun& run);

// The first line of sheet `number`: the text as typed, then blanks for the column less the length
// of the text without its outer blanks, then the year and "/" when asked, then the number.
QString numberedFirstLine(const QString& text, int column, bool withYear, const QString& workYear, int number);

// The pages of a run that passed the checks: the blank lines, the first line and the other three.
// `step`, called once per sheet, stops the run when it answers false: then there are no pages.
[[nodiscard]] std::optional<RegisterPageList> numberedSheets(const SheetRun& run, const QString& workYear,
                                               const std::function<bool()>& step = {});

} // namespace zenfo
