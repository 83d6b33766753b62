// Salvage of a damaged data file from its pages; a piece of VTRebuild, not for callers.
#pragma once

#include "isam/isam.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace isam::detail {

struct SalvageResult {
  // Every record found (key, stored blob), each key once, those of the intact tree first.
  std::vector<std::pair<std::string, std::string>> records;
  // Keys of records found whose blob does not decode: kept, and named.
  std::vector<std::string> unreadable;
  // Pages of the records tree that could not be read, with the keys around them when known.
  struct LostPage {
    uint32_t page;
    std::optional<std::string> low, high;
  };
  std::vector<LostPage> lost;
  // Primary keys the secondary indexes hold.
  std::set<std::string> indexedKeys;
};

// Reads the records of `isd` page by page. `roots` maps "records" and the "ix<n>" index names to
// their root pages, as far as the schema could still be read (empty: every page is looked at).
// False when the file cannot be opened at all.
[[nodiscard]]
bool salvagePages(const std::string& isd, const Template& tmpl, const std::map<std::string, uint32_t>& roots,
                  SalvageResult& out);

} // namespace isam::detail
