// Small helpers shared by the engine's tests: a temporary folder per test and record builders.
#pragma once

#include "isam/internal.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace isamtest {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zenfo-isam-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

// A record for a template, every text field `text`, numbers `n`.
inline isam::Record sampleRecord(const isam::Template& t, const std::string& text, double n) {
  isam::Record r;
  for (const auto& f : t.fields) {
    const int count = f.arrayCount > 0 ? f.arrayCount : 1;
    for (int i = 0; i < count; ++i) switch (f.type) {
        case isam::FieldType::Text: r.emplace_back(text); break;
        case isam::FieldType::Double: r.emplace_back(n); break;
        case isam::FieldType::Int16: r.emplace_back(static_cast<int16_t>(n)); break;
        case isam::FieldType::Int32: r.emplace_back(static_cast<int32_t>(n)); break;
      }
  }
  return r;
}

// Runs SQL straight on a file's database, as damage or an old program would leave it; false
// when it fails.
inline bool execSql(const std::string& isd, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(isd.c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName()) == SQLITE_OK;
  if (ok) {
    isam::detail::registerCollation(db);
    ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_close_v2(db);
  return ok;
}

} // namespace isamtest
