// The journal windows joining the program's window registry.
#pragma once

namespace zenfo {

void registerJournalWindows();

} // namespace zenfo
