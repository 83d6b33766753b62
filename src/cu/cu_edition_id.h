// The two editions of the certification, one design: the window, its files and its prints take
// what differs from the edition's table.
#pragma once

namespace zenfo {

enum class CuEditionId { Cu2015, Cu2016 };

} // namespace zenfo
