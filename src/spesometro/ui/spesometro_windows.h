// Registering the windows of the Spesometro communication and of the sales-invoice export.
#pragma once

namespace zenfo {

// The windows of the Spesometro communication and of the sales-invoice export.
void registerSpesometroWindows();

} // namespace zenfo
