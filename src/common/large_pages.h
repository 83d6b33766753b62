// Large blocks written once from start to end (a telematic file, its decoded text, a page
// picture): touched a 4 KB page at a time, their page faults can cost more than the work that
// fills them. Where the system gives 2 MB pages on request, the block asks for them.
#pragma once

#include <cstddef>

namespace zenfo {

// Asks for large pages over the whole 2 MB pages inside the block; nothing where the system
// has none or the block is smaller. Call it before the block is first written.
void adviseLargePages(const void* data, std::size_t bytes);

} // namespace zenfo
