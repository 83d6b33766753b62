// The VAT settlement's windows joining the program: the periodic, alternative and annual
// settlements, the VAT position and the two balance editors.
#pragma once

namespace zenfo {

void registerSettlementWindows();

} // namespace zenfo
