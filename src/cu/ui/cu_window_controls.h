// The certification window's description: the window and its control table, per edition.
#pragma once

#include "common/ui/forms/control_table.h"
#include "cu/cu_edition.h"

namespace zenfo {

FormSpec cuWindowSpec(const CuEdition& edition);
ControlTable cuWindowControls(const CuEdition& edition);

inline constexpr int CuCoverTab = 0;
inline constexpr int CuPayeeTab = 1;
inline constexpr int CuFileTab = 2;
inline constexpr int CuPrintTab = 3;
inline constexpr int CuGuideTab = 4;

} // namespace zenfo
