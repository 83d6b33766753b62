// Every record of a data file in key order, one line each: "key|field|field...".
#pragma once

#include "support/data_seeding.h"

#include <QString>

#include <string>
#include <vector>

namespace zenfo::test {

inline std::vector<std::string> dumpDataFile(const QString& name) {
  std::vector<std::string> out;
  for (const auto& [key, values] : readValueRows(name)) {
    std::string line = key;
    for (const auto& v : values) line += "|" + isam::scalarText(v);
    out.push_back(line);
  }
  return out;
}

} // namespace zenfo::test
