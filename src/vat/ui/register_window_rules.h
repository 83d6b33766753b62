// The controls and rules the register windows share: the twelve month options, the month of the
// clock chosen at opening, and the sheet numbering boxes ("Numerazione fogli dal n.:" Check4
// with its first sheet text10 and the year form Check5), which go with the company heading.
#pragma once

#include "common/ui/forms/control_table.h"
#include "common/ui/forms/form.h"

#include <QList>
#include <QStringList>

namespace zenfo {

// `mese1` to `mese12` in two columns of six from the given corner, tab order from 0.
ControlTable monthOptionControls(int left, int top);
QStringList monthOptionNames();
QList<int> monthOptionValues();

// At opening: the clock's month chosen, Check5's caption with the working year, the numbering
// unticked with its fields disabled.
void openRegisterWindow(Form& window);

// The company heading box clicked: unticked, the numbering is unticked and disabled with its
// fields; ticked, the numbering may be ticked again (it stays unticked).
void companyHeadingRule(Form& window, const QString& headingBox);
// Check4 clicked: the first sheet and the year form enabled exactly while it is ticked, the first
// sheet grey RGB(224,224,224) while disabled.
void sheetNumberingRule(Form& window);

} // namespace zenfo
