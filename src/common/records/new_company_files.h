// The file set a new company gets for its first year, in creation order, with the records each new
// file is seeded with. It stands above the file table and the records, which know nothing of it.
#pragma once

#include "common/records/file_table.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zenfo {

struct CounterSeed {
  std::string_view name;
  int32_t value;
  std::string_view text;
};

// The 62 counters of a new company-year's "pr", in the order they are written.
std::span<const CounterSeed> newFileSetCounters();

// A new company's files, in creation order: its first year's files and its asset file "ba".
std::vector<FileSetEntry> newCompanyFileSet();

} // namespace zenfo
