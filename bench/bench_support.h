// What every benchmark program shares: the size of its data and its scratch folders.
//
// Sizes: `scripts/bench --smoke` runs each program once with ZENFO_BENCH_SMOKE=1 in its
// environment, only to prove that it still runs. A program sizes its data with sized(full, smoke):
// the full size when it measures, the smoke size (the smallest that still goes through every
// benchmark, well under a second of set-up) in a smoke run.
//
// Scratch folders: scratchFolder(name) makes a folder under the temporary folder at first use
// and removes it, with everything in it, when the program ends.
#pragma once

#include "isam/isam.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace zenfo::bench {

inline bool smokeRun() {
  static const bool smoke = [] {
    const char* value = std::getenv("ZENFO_BENCH_SMOKE");
    return value && *value && std::string_view(value) != "0";
  }();
  return smoke;
}

template <typename N> N sized(N full, N smoke) { return smokeRun() ? smoke : full; }

// A call of a benchmark's own set-up or tidying (a create, an open, a transaction, a close), by
// its status: a file that did not come out as the benchmark meant leaves nothing worth measuring,
// so the program stops there.
inline void mustDo(int status, const char* what) {
  if (status == 0) return;
  std::fprintf(stderr, "benchmark set-up: %s ended with status %d\n", what, status);
  std::abort();
}

// A write of a benchmark's own data, by its status: a set-up that could not write leaves nothing
// worth measuring, so the program stops there rather than time a file short of its records.
inline void mustWrite(int status) { mustDo(status, "a write"); }
// The same of the engine's and the tables' own status.
inline void mustDo(isam::Status status, const char* what) { mustDo(int(status.code()), what); }
inline void mustWrite(isam::Status status) { mustDo(status, "a write"); }

// The record of a read of a benchmark's own data, which stops the program the same way when the
// read failed.
template <typename Read>
auto mustRead(const Read& read) {
  if (!read.ok()) {
    std::fprintf(stderr, "benchmark set-up: a read ended with status %d\n", int(read.status().code()));
    std::abort();
  }
  return read.record();
}

// A switch of the working context to a benchmark's own company, which stops the program when
// another process holds the company: nothing measured over the wrong books is worth printing.
template <typename Refusal>
void mustSwitch(const Refusal& refused) {
  if (!refused) return;
  std::fprintf(stderr, "benchmark set-up: the company could not be used: %s\n", refused->toStdString().c_str());
  std::abort();
}

// A benchmark's files made, or the program stopped: nothing measured over missing files is worth
// printing.
inline void mustMake(bool made, const char* what) {
  if (made) return;
  std::fprintf(stderr, "benchmark set-up: %s could not be made\n", what);
  std::abort();
}

namespace detail {
struct ScratchFolder {
  std::string path;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};
} // namespace detail

inline const std::string& scratchFolder(const std::string& name) {
  static std::map<std::string, std::unique_ptr<detail::ScratchFolder>> folders;
  auto& folder = folders[name];
  if (!folder) {
    folder = std::make_unique<detail::ScratchFolder>();
    const auto path = std::filesystem::temp_directory_path() / ("zenfo-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    folder->path = path.string();
  }
  return folder->path;
}

} // namespace zenfo::bench
