// The windows of the bank and cash accounts, registered with the shell under their menu keys.
#pragma once

namespace zenfo {

void registerBankWindows();

} // namespace zenfo
