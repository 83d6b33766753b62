// The start-up's windows in the window registry: the company choice under "Scelta azienda".
#pragma once

namespace zenfo {

void registerStartupWindows();

} // namespace zenfo
