// The due-date windows, registered under the command keys of the menu "Scadenzari".
#pragma once

namespace zenfo {

void registerDueDateWindows();

} // namespace zenfo
