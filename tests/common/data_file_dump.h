// Every record of a data file in key order, one line each: "key|field|field...".
#pragma once

#include "common/file_set.h"

#include <QString>

#include <string>
#include <vector>

namespace zenfo::test {

inline std::vector<std::string> dumpDataFile(const QString& name) {
  std::vector<std::string> out;
  int32_t h = 0;
  if (VmxOpen(name.toStdString(), 0, 3, h, dataFilePassword()) != 0) return out;
  isam::Record r;
  std::string k2, k3;
  while (VmxGet(h, 0, isam::Next, {}, k2, k3, r) == 0) {
    std::string line = k3;
    for (const auto& v : r) line += "|" + isam::scalarText(v);
    out.push_back(line);
  }
  VmxClose(h);
  return out;
}

} // namespace zenfo::test
