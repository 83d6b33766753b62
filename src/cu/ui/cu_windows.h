// Registering the windows of the withholding certification, both editions.
#pragma once

namespace zenfo {

// The windows of the withholding certification, both editions, each under its command key.
void registerCuWindows();

} // namespace zenfo
