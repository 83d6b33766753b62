// Registering the windows of the menu "Ritenute d'acconto".
#pragma once

namespace zenfo {

// The windows of the menu "Ritenute d'acconto", each under its command key.
void registerWithholdingWindows();

} // namespace zenfo
