// What the rules reach of the desktop through their seams, as the GUI provides it: the beep, the
// busy pointer, and Qt's desktop services for the links handed over. Installed once the program
// (or a test with a display) has its application.
#pragma once

namespace zenfo {

void installGuiServices();

} // namespace zenfo
