#include "journals/ui/journal_windows.h"

#include "common/forms/window_commands.h"
#include "journals/ui/mcfv.h"

namespace zenfo {

void registerJournalWindows() { registerWindow<mcfv>("b1", OpenMode::Child); }

} // namespace zenfo
