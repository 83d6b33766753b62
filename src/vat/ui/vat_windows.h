// The VAT registers' and the settlement's windows, joined to the program's menus.
#pragma once

namespace zenfo {

void registerVatWindows();

} // namespace zenfo
