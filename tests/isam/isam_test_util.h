// Small helpers shared by the engine's tests: a temporary folder per test and record builders.
#pragma once

#include "isam/internal.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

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

// The key of record i in the tests' numbered files: eight digits.
inline std::string numberedKey(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "%08d", i);
  return b;
}

// Whether record i of a numbered file is found through handle h.
inline bool present(int32_t h, int i) {
  isam::Record r;
  std::string k2, k3;
  return VmxGet(h, 0, isam::Find, numberedKey(i), k2, k3, r) == 0;
}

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
    isam::detail::registerEngineSql(db);
    ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_close_v2(db);
  return ok;
}

// A copy of the data file `isd` made at `copy` with its text stored in `encoding` ("UTF-16le"):
// the same schema and rows, its pages summed as the engine sums them; false when it fails.
inline bool copyInEncoding(const std::string& isd, const std::string& copy, const std::string& encoding) {
  sqlite3 *from = nullptr, *to = nullptr;
  bool ok = sqlite3_open_v2(isd.c_str(), &from, SQLITE_OPEN_READONLY, isam::detail::vfsName()) == SQLITE_OK &&
            sqlite3_open_v2(copy.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, isam::detail::vfsName()) ==
                SQLITE_OK;
  if (ok) {
    isam::detail::registerEngineSql(from);
    isam::detail::registerEngineSql(to);
    ok = isam::detail::reserveChecksumBytes(to) &&
         sqlite3_exec(to, ("PRAGMA encoding='" + encoding + "';BEGIN").c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  std::vector<std::string> tables;
  sqlite3_stmt* schema = nullptr;
  ok = ok && sqlite3_prepare_v2(from, "SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL AND name NOT "
                                      "LIKE 'sqlite_%' ORDER BY rowid",
                                -1, &schema, nullptr) == SQLITE_OK;
  while (ok && sqlite3_step(schema) == SQLITE_ROW) {
    ok = sqlite3_exec(to, reinterpret_cast<const char*>(sqlite3_column_text(schema, 2)), nullptr, nullptr, nullptr) ==
         SQLITE_OK;
    if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(schema, 0))) == "table")
      tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(schema, 1)));
  }
  sqlite3_finalize(schema);
  for (const std::string& table : tables) {
    sqlite3_stmt *read = nullptr, *write = nullptr;
    ok = ok && sqlite3_prepare_v2(from, ("SELECT * FROM " + table).c_str(), -1, &read, nullptr) == SQLITE_OK;
    std::string marks;
    for (int i = 0; ok && i < sqlite3_column_count(read); ++i) marks += i ? ",?" : "?";
    ok = ok && sqlite3_prepare_v2(to, ("INSERT INTO " + table + " VALUES(" + marks + ")").c_str(), -1, &write,
                                  nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(read) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(read); ++i) sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
      ok = sqlite3_step(write) == SQLITE_DONE && sqlite3_reset(write) == SQLITE_OK;
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
  }
  ok = ok && sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close_v2(from);
  sqlite3_close_v2(to);
  return ok;
}

// Runs a shell command and gives its standard output (and its errors too, `withErrors`); its exit
// status goes to `exitStatus`, -1 when it did not exit by itself.
inline std::string runCommand(const std::string& command, int* exitStatus = nullptr, bool withErrors = false) {
  std::string out;
  if (FILE* p = popen((command + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r")) {
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    if (exitStatus) *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return out;
}

// Runs `body` in a child process; returns its pid. The child ends with _exit.
template <typename F> pid_t child(F body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  return pid;
}

// The exit code of a child, -1 when it did not exit by itself.
inline int waitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What `call` answers; `waited` tells whether this process meanwhile waited for another connection
// or held back for one. Counted by the engine, not timed: a busy machine slows a call but never
// makes it wait for somebody, so a test can tell a call held back from one merely slow.
template <typename F> auto noticingWaits(bool& waited, F call) {
  const int64_t before = isam::detail::waitsSoFar();
  auto answer = call();
  waited = isam::detail::waitsSoFar() != before;
  return answer;
}

// The statuses `calls` answers, run in a child process; none when a call ends that process, or is
// still waiting when the system ends it after `seconds`, far beyond what any call of the engine
// takes: a wait without end fails the test instead of holding it.
template <typename F> [[nodiscard]] std::optional<std::vector<int16_t>> statusesInChild(F calls, unsigned seconds = 60) {
  int answer[2];
  if (::pipe(answer) != 0) return std::nullopt;
  const pid_t pid = child([&] {
    ::close(answer[0]);
    ::alarm(seconds);
    const std::vector<int16_t> statuses = calls();
    const auto bytes = ssize_t(statuses.size() * sizeof(int16_t));
    _exit(::write(answer[1], statuses.data(), size_t(bytes)) == bytes ? 0 : 1);
  });
  ::close(answer[1]);
  const bool exited = waitExit(pid) == 0;
  std::vector<int16_t> statuses(64);
  const ssize_t got = ::read(answer[0], statuses.data(), statuses.size() * sizeof(int16_t));
  ::close(answer[0]);
  if (!exited || got < 0) return std::nullopt;
  statuses.resize(size_t(got) / sizeof(int16_t));
  return statuses;
}

// PRAGMA integrity_check of a ".ISD" says "ok".
inline bool integrityOk(const std::string& isd) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(isd.c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName()) != SQLITE_OK) return false;
  isam::detail::registerEngineSql(db);
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  return ok;
}

// Pages of one b-tree of the file, by kind ("leaf" or "internal").
inline std::vector<int> pagesOf(const std::string& isd, const std::string& tree, const std::string& kind) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(isd.c_str(), &db, SQLITE_OPEN_READONLY, isam::detail::vfsName());
  isam::detail::registerEngineSql(db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = ?2 ORDER BY pageno", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, tree.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, kind.c_str(), -1, SQLITE_TRANSIENT);
  std::vector<int> out;
  while (sqlite3_step(st) == SQLITE_ROW) out.push_back(sqlite3_column_int(st, 0));
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  return out;
}

// While it lives, every connection SQLite opens runs `pragmas` first, as under a build of SQLite
// whose defaults those are; `secureDeleteByDefault` is the default of the build in use.
class PragmasAtOpen {
 public:
  explicit PragmasAtOpen(std::string pragmas) {
    sql() = std::move(pragmas);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&apply));
  }
  ~PragmasAtOpen() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&apply)); }
  PragmasAtOpen(const PragmasAtOpen&) = delete;
  PragmasAtOpen& operator=(const PragmasAtOpen&) = delete;

  static bool secureDeleteByDefault() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA secure_delete", -1, &st, nullptr);
    const bool on = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) != 0;
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return on;
  }
  // A build whose default for deleted content is the other way from this one's. (A build's
  // default auto-vacuum cannot be played so: the pragma that turns it on writes the file's first
  // page, where a default only marks the page when it is first written.)
  static std::string otherBuild() {
    return secureDeleteByDefault() ? "PRAGMA secure_delete=OFF;" : "PRAGMA secure_delete=ON;";
  }

 private:
  static std::string& sql() {
    static std::string text;
    return text;
  }
  static int apply(sqlite3* db, char**, const sqlite3_api_routines*) {
    return sqlite3_exec(db, sql().c_str(), nullptr, nullptr, nullptr);
  }
};

} // namespace isamtest
