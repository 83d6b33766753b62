"""The check that no status is thrown away, on small planted sources."""

import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "dev"))
import dropped_statuses  # noqa: E402


def run(text, **headers):
    """Checks `text` as src/planted.cpp, beside the headers given by name (`base="..."` is base.h)."""
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "src"))
        for name, content in {"planted.cpp": text, **{f"{h}.h": c for h, c in headers.items()}}.items():
            with open(os.path.join(root, "src", name), "w") as handle:
                handle.write(content)
        out = io.StringIO()
        with redirect_stdout(out):
            status = dropped_statuses.main(["--root", root, "check", os.path.join(root, "src")])
        return status, out.getvalue()


class DroppedStatusesTest(unittest.TestCase):
    def test_each_way_of_throwing_a_status_away_fails_naming_the_line(self):
        cases = [
            ("void f() {\n  (void)accounts.find(key);\n}\n", 2, "'accounts.find(...)' cast to void"),
            ("void f() {\n  (void) VmxGet(h, 0, 1, k, k2, k3, r);\n}\n", 2, "'VmxGet(...)' cast to void"),
            ("void f() {\n  static_cast<void>(unit.commit());\n}\n", 2, "'unit.commit(...)' cast to void"),
            ("void f() {\n  static_cast<void>(isam::scan(h, range, visit));\n}\n", 2, "'isam::scan(...)' cast to void"),
            ("void f() {\n  (void)session->lockCounter(\"mcc\");\n}\n", 2, "'session->lockCounter(...)' cast to void"),
            ("void f() {\n  (void)!table.rewind();\n}\n", 2, "'table.rewind(...)' cast to void"),
            ("void f() {\n  std::ignore = table.lock(key);\n}\n", 2, "a result handed to std::ignore"),
            ("void f() {\n  QSaveFile file(path);\n  file.commit();\n}\n", 3, "'file.commit()' called for nothing"),
            ("void f() {\n  if (file.open(QIODevice::WriteOnly)) file.commit();\n}\n", 2, "'file.commit()' called for nothing"),
            ("void f() {\n  saver->commit();\n}\n", 2, "'saver.commit()' called for nothing"),
            # What the compiler lets through besides a plain cast.
            ("void f() {\n  (void)(accounts.put(key, record, isam::InsertOnly));\n}\n", 2,
             "'accounts.put(...)' cast to void"),
            ("void f() {\n  void(unit.commit());\n}\n", 2, "'unit.commit(...)' cast to void"),
            ("void f() {\n  (void)tables[0].put(key, record, isam::InsertOnly);\n}\n", 2,
             "'tables[0].put(...)' cast to void"),
            ("void f() {\n  auto s = unit.commit();\n  (void)s;\n}\n", 3,
             "'s', the result of 'unit.commit(...)', cast to void"),
            ("void f() {\n  [[maybe_unused]] const int16_t s = session.commit();\n}\n", 2,
             "the result of 'session.commit(...)' kept [[maybe_unused]]"),
            ("void f() {\n  [[maybe_unused]] const Read<AccountRecord> read{accounts.find(key)};\n}\n", 2,
             "the result of 'accounts.find(...)' kept [[maybe_unused]]"),
            ("using std::ignore;\nvoid f() {\n  ignore = table.lock(key);\n}\n", 3, "a result handed to std::ignore"),
            ("void f(bool ok) {\n  QSaveFile file(path);\n  ok ? file.commit() : false;\n}\n", 3,
             "'file.commit()' called for nothing"),
            ("void f(bool ok) {\n  QSaveFile file(path);\n  ok && file.commit();\n}\n", 3,
             "'file.commit()' called for nothing"),
            ("void f() {\n  QSaveFile file(path);\n  while (more()) file.commit();\n}\n", 3,
             "'file.commit()' called for nothing"),
            # Qt's own idiom, on a call and on a name kept only for it.
            ("void f() {\n  Q_UNUSED(unit.commit());\n}\n", 2, "the result of 'unit.commit(...)' cast to void"),
            ("void f() {\n  const int16_t s = unit.commit();\n  Q_UNUSED(s);\n}\n", 3,
             "'s', the result of 'unit.commit(...)', cast to void"),
            ("void f(bool ok) {\n  QSaveFile file(path);\n  ok = file.commit();\n  Q_UNUSED(ok);\n}\n", 4,
             "'ok', the result of 'file.commit(...)', cast to void"),
            ("void f(const char* bytes) {\n  Q_UNUSED(bytes[4]);\n}\n", 2, "Q_UNUSED of what is no parameter's name"),
            # A macro of the tree that casts to void, refused at each use, however it is spelled.
            ("#define DISCARD(x) static_cast<void>(x)\nvoid f() {\n  DISCARD(unit.commit());\n}\n", 3,
             "'DISCARD', whose body casts to void"),
            ("#define FORGET(x) \\\n  do { Q_UNUSED(x); } while (0)\n#define LET_GO(x) FORGET(x)\n"
             "void f() {\n  LET_GO(session.commit());\n}\n", 5, "'LET_GO', whose body casts to void"),
            ("#define DROP std::ignore =\nvoid f() {\n  DROP table.lock(key);\n}\n", 3, "'DROP', whose body casts to void"),
            # A commit of the tree that answers a value must be marked, or the compiler cannot judge it.
            ("struct Saver {\n  bool commit();\n};\n", 2, "a commit() that answers a value without [[nodiscard]]"),
            ("struct Saver {\n  bool commit(bool sync = true);\n};\n", 2,
             "a commit() that answers a value without [[nodiscard]]"),
            ("class Saver {\n public:\n  int16_t commit(const std::vector<std::pair<int, Record>>& rows, Hook hook = Hook());\n};\n",
             3, "a commit() that answers a value without [[nodiscard]]"),
            # Under an operator the compiler sees the result used, even a commit of ours that is marked.
            ("struct Unit {\n  [[nodiscard]] int16_t commit();\n};\nvoid f(bool ok, Unit& unit, Unit& session) {\n"
             "  ok ? unit.commit() : session.commit();\n}\n", 5, "'unit.commit()' called for nothing"),
            ("struct Unit {\n  [[nodiscard]] int16_t commit();\n};\nvoid f(bool ok, Unit& unit) {\n"
             "  ok && unit.commit();\n}\n", 5, "'unit.commit()' called for nothing"),
            # An empty if looks at the result only to let it go.
            ("void f() {\n  if (unit.commit()) {}\n}\n", 2, "'unit.commit(...)' looked at by an empty 'if'"),
            ("void f() {\n  if (table.put(key, record, isam::InsertOnly) != isam::Ok)\n    ;\n}\n", 2,
             "'table.put(...)' looked at by an empty 'if'"),
            # A build without debug never evaluates an assertion, nor reaches Q_UNREACHABLE: whatever
            # it says of a call's answer, the answer is dropped there. None stands in the tree.
            ("void f() {\n  Q_ASSERT(unit.commit() == isam::Ok);\n}\n", 2, "'Q_ASSERT', an assertion"),
            ('void f() {\n  Q_ASSERT_X(accounts.put(key, record, isam::InsertOnly) == 0, "f", "put");\n}\n', 2,
             "'Q_ASSERT_X', an assertion"),
            ("void f() {\n  assert(VmxGet(h, 0, 1, k, k2, k3, r) == isam::Ok);\n}\n", 2, "'assert', an assertion"),
            ("void f() {\n  Q_ASSERT(QDir().mkpath(path));\n}\n", 2, "'Q_ASSERT', an assertion"),
            ("void f() {\n  const int16_t status = unit.commit();\n  Q_ASSERT(status == isam::Ok);\n}\n", 3,
             "'Q_ASSERT', an assertion"),
            # A status folded into a flag only an assertion reads, an else that only asserts, and
            # the failure taken for unreachable.
            ("void f(std::vector<QSaveFile>& files) {\n  bool all = true;\n  for (QSaveFile& file : files) all &= file.commit();\n"
             "  Q_ASSERT(all);\n}\n", 4, "'Q_ASSERT', an assertion"),
            ("void f() {\n  if (unit.commit() == isam::Ok)\n    report();\n  else\n    Q_ASSERT(false);\n}\n", 5,
             "'Q_ASSERT', an assertion"),
            ("void f() {\n  switch (unit.commit()) {\n    case isam::Ok: return;\n    default: Q_UNREACHABLE();\n  }\n}\n", 4,
             "'Q_UNREACHABLE', an assertion"),
            # A function or a macro of the tree that wraps one: the function's assertion, each of
            # the macro's uses, however deep it is wrapped.
            ("inline void mustHold(bool held) { Q_ASSERT(held); }\nvoid f() {\n  mustHold(unit.commit() == 0);\n}\n", 1,
             "'Q_ASSERT', an assertion"),
            ("#define CHECK_DONE(x) Q_ASSERT_X((x) == isam::Ok, \"done\", #x)\n#define MUST(x) CHECK_DONE(x)\n"
             "void f() {\n  MUST(unit.commit());\n}\n", 4, "'MUST', an assertion"),
            # A function of a source that answers a status, by its type or a name the tree gives it.
            ("namespace {\nint16_t copyAll(int32_t from) {\n  return 0;\n}\n}\n", 2,
             "'copyAll(...)' answers a status without [[nodiscard]]"),
            ("static int16_t openRaw(const std::string& path, int32_t& handle);\n", 1,
             "'openRaw(...)' answers a status without [[nodiscard]]"),
            ("using Status = std::int16_t;\nusing Kept = Status;\nKept closeAll(int32_t handle);\n", 3,
             "'closeAll(...)' answers a status without [[nodiscard]]"),
            # A refusal answered through a name the tree gives it.
            ("using Refusal = std::optional<QString>;\nRefusal nameRefusal(const QString& name);\n", 2,
             "'nameRefusal(...)' answers an optional without [[nodiscard]]"),
            ("typedef std::optional<Outcome> Blocked;\nBlocked revisionBlocked(const Loaded& loaded);\n", 2,
             "'revisionBlocked(...)' answers an optional without [[nodiscard]]"),
            ("template <class T>\nusing Maybe = std::optional<T>;\nMaybe<int> parsedNumber(QStringView text);\n", 3,
             "'parsedNumber(...)' answers an optional without [[nodiscard]]"),
            # A refusal kept in a name nothing reads: the compiler sees a class with a destructor used.
            ("void f() {\n  const std::optional<QString> refusal = settleLeftOverWork(path);\n  go();\n}\n", 2,
             "'refusal', the refusal 'settleLeftOverWork(...)' answered, read by nothing"),
            ("[[nodiscard]] std::optional<QString> markCompanyInUse(const QString& code);\nvoid f() {\n"
             "  if (ready) {\n    auto refused = markCompanyInUse(code);\n  }\n  report(refused);\n}\n", 4,
             "'refused', the refusal 'markCompanyInUse(...)' answered, read by nothing"),
            ("using Refusal = std::optional<QString>;\n[[nodiscard]] Refusal nameRefusal();\nvoid f() {\n"
             "  Refusal why{nameRefusal()};\n}\n", 4, "'why', the refusal 'nameRefusal(...)' answered, read by nothing"),
            # An answer that may be nothing, a refusal's reason among them, is marked so that the
            # compiler refuses dropping it.
            ("std::optional<QString> settleLeftOverWork(const QString& dataPath);\n", 1,
             "'settleLeftOverWork(...)' answers an optional without [[nodiscard]]"),
            ("class Use {\n public:\n  static std::optional<QString> mark(const QString&, int tries = 3);\n};\n", 3,
             "'mark(...)' answers an optional without [[nodiscard]]"),
            ("template <class T>\nconst std::optional<std::vector<T>>& rows(const Args&... args);\n", 2,
             "'rows(...)' answers an optional without [[nodiscard]]"),
            ("namespace {\nstd::optional<int> parsed(QStringView text) {\n  return 1;\n}\n}\n", 2,
             "'parsed(...)' answers an optional without [[nodiscard]]"),
            # An auto takes the type of what it is taken from: a QSaveFile is still refused.
            ("void f(std::unique_ptr<QSaveFile> owned) {\n  auto& saver = *owned;\n  saver.commit();\n}\n", 3,
             "'saver.commit()' called for nothing"),
        ]
        for text, line, what in cases:
            with self.subTest(text=text):
                status, out = run(text)
                self.assertEqual(status, 1, out)
                self.assertIn(f"src/planted.cpp:{line}: ", out)
                self.assertIn(what, out)

    def test_a_status_used_and_what_is_no_call_pass(self):
        allowed = """\
void f(int unused) {
  (void)unused;
  Q_UNUSED(unused);
  (void)bytes[4096];
  if (!file.commit()) report(file.fileName());
  const bool written = ok && file.commit();
  check(ok ? file.commit() : false);
  EXPECT_TRUE(file.commit());
  switch (exit) {
    case Exit::Commit: return session.commit() == isam::Ok;
  }
  const int16_t kept = unit.commit();
  (void)sizeof(kept);
  [[maybe_unused]] const qsizetype n = rows.size();
  for (QSaveFile* each : files) all = each->commit() && all;
  int16_t status;
  status = session.commit();
  status |= unit.commit();
  const int16_t status = unit.commit();
  return session.commit() == isam::Ok;
  (void)!::write(ready[1], &c, 1);
  (void)::read(start[0], &go, 1);
  // (void)accounts.find(key); in a comment, and in a text:
  const char* text = "(void)accounts.find(key); file.commit();";
  if (!file.commit()) {
  } else {
    report();
  }
  if (ready) {}
  static_assert(sizeof(int) == 4);
  Q_STATIC_ASSERT(sizeof(int) == 4);
  // Ordinary reads, kept under a name and looked at, or looked at where they are made.
  if (!QDir(path).exists()) return false;
  const QString head = line.mid(0, 3).trimmed();
  const QString shown = QString::number(count);
  const bool all = std::all_of(rows.begin(), rows.end(), [](const Row& row) { return row.ok; });
  const auto rowCount = rows.size();
  if (rowCount > 3 && all) report(head + shown);
  if (std::optional<QString> refusal = settleLeftOverWork(path)) return *refusal;
  const std::optional<QString> reason = settleLeftOverWork(path);
  if (reason) report(*reason);
  auto refused = settleLeftOverWork(path);
  return refused.value_or(QString());
}
[[nodiscard]] std::optional<QString> settleLeftOverWork(const QString& dataPath);
template <class T>
[[nodiscard]] std::optional<T> pick(const Args&... args);
class Use {
 public:
  [[nodiscard("the reason it was refused")]] static std::optional<QString> mark(const QString&);
  Q_REQUIRED_RESULT const std::optional<QString>& refusal() const { return refusal_; }
 private:
  std::optional<QString> refusal_;
  std::optional<int> second_{std::nullopt};
  std::function<std::optional<QString>(const QString&)> hook_;
};
std::optional<QString> Use::mark(const QString& code) {
  std::optional<QString> reason(refusalOf(code));
  std::optional<QString> other = std::optional<QString>(code);
  auto first = [&]() -> std::optional<int> { return 1; };
  return reason ? reason : other;
}
struct Saver {
  [[nodiscard("the write may fail")]] bool commit();
  Q_REQUIRED_RESULT bool commit(bool sync);
  [[nodiscard, gnu::cold]] int16_t commit(int tries = 3);
  void commit(const std::function<void()>& done);
};
void g(Saver& saver, bool ready) {
  saver.commit();
  if (ready) saver.commit();
  else saver.commit();
}
void (*symbol(void* h, const char* name))(void) { return nullptr; }
"""
        self.assertEqual(run(allowed), (0, ""))
        # A source defines what its header declares marked.
        self.assertEqual(run("std::optional<QString> settle(const QString& path) {\n  return path;\n}\n",
                             planted="[[nodiscard]] std::optional<QString> settle(const QString& path);\n"), (0, ""))

    def test_a_status_a_header_of_the_program_declares_is_marked(self):
        # Each way a header declares a function that answers an int16_t: free, qualified, static,
        # inline with its body, a template, each overload and each class's own.
        header = """\
int16_t VmxClose(int32_t handle);
namespace datafiles {
std::int16_t close(int32_t& handle);
}
class Session {
 public:
  static int16_t open(const QString& name,
                      int32_t& handle);
  int16_t status() const { return status_; }
  template <class R>
  int16_t close(const Table<R>& table) { return 0; }
 private:
  int16_t status_ = 0;
};
struct Unit {
  int16_t status() const;
};
[[nodiscard]] int16_t checksum(int32_t handle);
int16_t checksum(const std::string& path);
[[nodiscard]] std::optional<Outcome> changedSinceLoaded(const Loaded& loaded);
std::optional<Outcome> changedSinceLoaded(const Loaded& loaded, const Table<Journal>& journal);
"""
        status, out = run("", planted=header)
        self.assertEqual(status, 1, out)
        for line, name in [(1, "VmxClose"), (3, "close"), (7, "open"), (9, "status"), (11, "close"), (16, "status"),
                           (19, "checksum")]:
            self.assertIn(f"src/planted.h:{line}: '{name}(...)' answers a status without [[nodiscard]]", out)
        self.assertEqual(out.count("answers a status"), 7, out)
        # Each overload of a marked refusal carries the mark of its own.
        self.assertIn("src/planted.h:21: 'changedSinceLoaded(...)' answers an optional without [[nodiscard]]", out)
        self.assertEqual(out.count("answers an optional"), 1, out)

        # Marked, in every spelling; a value, a parameter, a pointer to a function, a friend (which
        # may carry no attribute) and a definition of a member outside its class pass. So does a
        # source's definition of what the header declares, and a function of its own marked.
        marked = """\
[[nodiscard]] int16_t VmxClose(int32_t handle);
[[nodiscard("the close may be refused")]] std::int16_t close(int32_t& handle);
class Session {
 public:
  [[nodiscard]] static int16_t open(const QString& name, int32_t& handle);
  Q_REQUIRED_RESULT int16_t status() const { return status_; }
  template <class R>
  [[nodiscard]] int16_t close(const Table<R>& table) { return 0; }
  friend int16_t openAlone();
 private:
  int16_t status_ = 0;
  int16_t first_{0};
  int16_t (*hook_)(int32_t) = nullptr;
  std::function<int16_t(int32_t)> done_;
  std::vector<int16_t> kept_;
};
inline int16_t Session::open(const QString& name, int32_t& handle) { return 0; }
inline void report(int16_t status, int16_t position) { const int16_t shown(status); }
"""
        source = ("int16_t VmxClose(int32_t handle) {\n  return 0;\n}\n"
                  "namespace {\n[[nodiscard]] int16_t helper(int32_t handle);\nint16_t helper(int32_t handle) {\n  return 0;\n}\n}\n")
        self.assertEqual(run(source, planted=marked), (0, ""))

    def test_a_commit_that_returns_nothing_is_no_status_dropped(self):
        batch = """\
struct Batch {
  void commit();
};
void f(Batch& batch, std::unique_ptr<Batch> owned, std::vector<Batch>& batches) {
  batch.commit();
  owned->commit();
  auto& first = batches.front();
  first.commit();
  for (auto& each : batches) each.commit();
}
void Batch::commit() {}
"""
        self.assertEqual(run(batch), (0, ""))
        # A member a base class declares in a header of its own.
        base = "#include <memory>\nstruct Pending {\n  void commit();\n};\nclass Base {\n protected:\n  Pending pending_;\n};\n"
        derived = '#include "base.h"\nclass Derived : public Base {\n  void f() { pending_.commit(); }\n};\n'
        self.assertEqual(run(derived, base=base), (0, ""))
        # Another class's commit in the same source is still refused.
        status, out = run(batch + "void g() {\n  QSaveFile file(path);\n  file.commit();\n}\n")
        self.assertEqual(status, 1, out)
        self.assertIn("src/planted.cpp:14: 'file.commit()' called for nothing", out)


if __name__ == "__main__":
    unittest.main()
