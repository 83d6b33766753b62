// The windows of the depreciable assets, under the commands of the submenu
// "Beni ammortizzabili".
#pragma once

namespace zenfo {

void registerAssetWindows();

} // namespace zenfo
