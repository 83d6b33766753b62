// The office extras' windows, registered once for the shell and the start-up to open.
#pragma once

namespace zenfo {

void registerOfficeWindows();

} // namespace zenfo
