// The three kinds of certification communication the window's options choose.
#pragma once

namespace zenfo {

enum class CuCommunicationKind { Ordinary, Substitution, Cancellation };

} // namespace zenfo
