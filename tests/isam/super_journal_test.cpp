// A journal names its super-journal by a path it carries at its end, which whoever can write the
// folder may have written: opening the file opens, reads and deletes nothing that name points to
// outside the file's own place, for a journal planted at rest and for the journals a unit killed
// in its commit left behind; the unit's own super-journal beside the files still settles.
#include "isam_test_util.h"
#include "support/planted_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>

using isamtest::TempDir;
using namespace plantedjournal;

namespace {

// What anybody opened, read, changed or deleted in a folder while it was watched.
class FolderWatch {
 public:
  explicit FolderWatch(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(inotify_add_watch(fd_, folder.c_str(),
                                IN_OPEN | IN_ACCESS | IN_MODIFY | IN_ATTRIB | IN_DELETE | IN_MOVED_FROM | IN_CREATE),
              0);
  }
  ~FolderWatch() { ::close(fd_); }
  // The entries touched, "." for the folder itself.
  std::vector<std::string> touched() {
    std::vector<std::string> out;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < got;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        out.push_back(e->len ? std::string(e->name) : std::string("."));
        at += ssize_t(sizeof(inotify_event) + e->len);
      }
    return out;
  }

 private:
  int fd_;
};

bool anyNamed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> superJournalsIn(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().find(".ISU-") != std::string::npos) out.push_back(e.path().filename().string());
  return out;
}

struct Places {
  TempDir data, elsewhere;
  std::string victimBeside = data.file("victim.txt");
  std::string victimElsewhere = elsewhere.file("victim.txt");
  Places() {
    writeBytes(victimBeside, "beside");
    writeBytes(victimElsewhere, "elsewhere");
  }
  void expectVictimsWhole() const {
    EXPECT_EQ(bytesOf(victimBeside), "beside");
    EXPECT_EQ(bytesOf(victimElsewhere), "elsewhere");
  }
};

TEST(ForeignSuperJournals, AJournalAtRestNamingOneElsewhereTouchesNothingThere) {
  Places places;
  const std::string file = places.data.file("ab");
  ASSERT_EQ(VmxCreate(file, 8, 0, 0, 0, "&,$"), 0);
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(file, 0, 3, h, ""), 0);
  ASSERT_EQ(VmxPut(h, "00000001", {int32_t(1), std::string("uno")}, isam::InsertOnly), 0);
  EXPECT_EQ(VmxClose(h), 0);
  // An engine-named super-journal elsewhere, listing this file's journal.
  const std::string foreignSuper = places.elsewhere.file("ab.ISU-1A2B3C9D4");
  writeBytes(foreignSuper, file + ".ISD-journal" + std::string(1, '\0'));
  // An engine-named super-journal beside the file, whose list names a journal elsewhere that
  // points back to it: the journal elsewhere is never opened, and a journal beside naming it is
  // no member of it (its list does not name that journal): damage, kept as it is.
  const std::string besideSuper = places.data.file("ab.ISD-mj1A2B3C9D5");
  const std::string besideList = places.elsewhere.file("xy.ISD-journal") + std::string(1, '\0');
  writeBytes(places.data.file("ab.ISU-1A2B3C9D5"), besideList);
  const std::string journalElsewhere = std::string(600, 'j') + superTrailer(besideSuper);
  writeBytes(places.elsewhere.file("xy.ISF"), journalElsewhere);
  const std::string up = "/../" + places.elsewhere.path.filename().string() + "/victim.txt";
  {
    const std::string journal = plantedJournal(bytesOf(file + ".ISD"), besideSuper);
    writeBytes(file + ".ISF", journal);
    FolderWatch watchElsewhere(places.elsewhere.path.string());
    EXPECT_EQ(VmxOpen(file, 0, 3, h, ""), isam::Corrupt);
    EXPECT_EQ(watchElsewhere.touched(), std::vector<std::string>{});
    EXPECT_EQ(bytesOf(file + ".ISF"), journal);
    EXPECT_EQ(bytesOf(places.data.file("ab.ISU-1A2B3C9D5")), besideList);
    std::filesystem::remove(places.data.file("ab.ISU-1A2B3C9D5"));
  }
  for (const std::string& named : {places.victimElsewhere, places.victimBeside, places.data.path.string() + up,
                                   places.elsewhere.file("ab.ISD-mj1A2B3C9D4")}) {
    SCOPED_TRACE(named);
    writeBytes(file + ".ISF", plantedJournal(bytesOf(file + ".ISD"), named));
    FolderWatch watchData(places.data.path.string()), watchElsewhere(places.elsewhere.path.string());
    ASSERT_EQ(VmxOpen(file, 0, 3, h, ""), 0);
    isam::Record r;
    std::string k2, k3;
    EXPECT_EQ(VmxGet(h, 0, isam::Find, "00000001", k2, k3, r), 0);
    EXPECT_EQ(VmxClose(h), 0);
    EXPECT_EQ(watchElsewhere.touched(), std::vector<std::string>{});
    EXPECT_FALSE(anyNamed(watchData.touched(), "victim.txt"));
    EXPECT_EQ(std::filesystem::file_size(file + ".ISF"), 0u); // a journal whose unit is over
    places.expectVictimsWhole();
    EXPECT_EQ(bytesOf(foreignSuper), file + ".ISD-journal" + std::string(1, '\0'));
    EXPECT_EQ(bytesOf(places.elsewhere.file("xy.ISF")), journalElsewhere);
  }
  EXPECT_EQ(superJournalsIn(places.data.path), std::vector<std::string>{});
}

// A unit over three files killed where every journal names the unit's super-journal; two of the
// journals then rewritten to name one elsewhere (a copy of the super-journal) and a victim beside.
TEST(ForeignSuperJournals, JournalsOfAKilledUnitRenamedElsewhereTouchNothingThere) {
  Places places;
  const char* const names[] = {"ka", "kb", "kc"};
  const auto path = [&](const char* name) { return places.data.file(name); };
  for (const char* name : names) ASSERT_EQ(VmxCreate(path(name), 8, 0, 0, 0, "&,$"), 0);
  const auto openAll = [&](int32_t (&h)[3]) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(VmxOpen(path(names[i]), 0, 3, h[i], ""), 0);
  };
  for (int operations = 0;; ++operations) {
    ASSERT_LT(operations, 2000) << "no point of the commit left every journal naming the super-journal";
    const pid_t pid = isamtest::child([&] {
      int32_t h[3];
      for (int i = 0; i < 3; ++i)
        if (VmxOpen(path(names[i]), 0, 3, h[i], "").code()) _exit(1);
      if (isam::beginUnit({h[0], h[1], h[2]}).code()) _exit(1);
      for (int32_t x : h)
        if (VmxPut(x, isamtest::numberedKey(operations), {int32_t(operations), std::string("unita")}, isam::InsertOnly).code()) _exit(1);
      isam::detail::setCrashAfterDiskOperations(operations);
      _exit(isam::commitUnit().code() ? 2 : 0);
    });
    ASSERT_NE(isamtest::waitExit(pid), 0) << "the commit ended before every journal named its super-journal";
    const std::vector<std::string> supers = superJournalsIn(places.data.path);
    const bool allNameIt = supers.size() == 1 && std::all_of(std::begin(names), std::end(names), [&](const char* n) {
                             return !superNamedBy(bytesOf(path(n) + ".ISF")).empty();
                           });
    if (!allNameIt) {
      int32_t h[3];
      openAll(h); // settles what the kill left
      for (int32_t x : h) EXPECT_EQ(VmxClose(x), 0);
      continue;
    }
    const std::string own = places.data.file(supers[0]);
    const std::string suffix = supers[0].substr(supers[0].find(".ISU-") + 5);
    const std::string copy = places.elsewhere.file("ka.ISU-" + suffix), copied = bytesOf(own);
    writeBytes(copy, copied);
    const auto rename = [&](const char* name, const std::string& super) {
      writeBytes(path(name) + ".ISF", withSuperNamed(bytesOf(path(name) + ".ISF"), super));
    };
    rename("kb", places.elsewhere.file("ka.ISD-mj" + suffix));
    rename("kc", places.victimBeside);
    FolderWatch watchData(places.data.path.string()), watchElsewhere(places.elsewhere.path.string());
    for (const char* first : {"kb", "kc", "ka"}) {
      int32_t h = 0;
      ASSERT_EQ(VmxOpen(path(first), 0, 3, h, ""), 0) << first;
      EXPECT_EQ(VmxClose(h), 0);
    }
    EXPECT_EQ(watchElsewhere.touched(), std::vector<std::string>{});
    EXPECT_FALSE(anyNamed(watchData.touched(), "victim.txt"));
    EXPECT_EQ(superJournalsIn(places.data.path), std::vector<std::string>{}); // the unit's own one settled
    places.expectVictimsWhole();
    EXPECT_EQ(bytesOf(copy), copied);
    for (const char* name : names) EXPECT_TRUE(isamtest::integrityOk(path(name) + ".ISD")) << name;
    break;
  }
}

// A super-journal beside the file listing its journal, then made into what no list of a unit's
// journals can be: grown past any list (by a hole, as a file system keeps it, up to 5 GiB), or
// put in place as a FIFO nobody writes, a folder, a link to an endless device. The member is
// refused with 20 without the super-journal being read whole, or waited on, and both are left
// as they were.
TEST(ForeignSuperJournals, OneThatIsNoListIsRefusedUnread) {
  TempDir data;
  const std::string file = data.file("ab"), super = data.file("ab.ISU-1A2B3C9D6");
  ASSERT_EQ(VmxCreate(file, 8, 0, 0, 0, "&,$"), 0);
  const std::string journal = plantedJournal(bytesOf(file + ".ISD"), data.file("ab.ISD-mj1A2B3C9D6"));
  const std::string list = file + ".ISD-journal" + std::string(1, '\0');
  const auto longer = [&](uintmax_t size) {
    return [&, size] {
      writeBytes(super, list);
      std::filesystem::resize_file(super, size);
    };
  };
  struct Case {
    const char* name;
    std::function<void()> plant;
  };
  const std::vector<Case> cases = {
      {"1 MiB", longer(uintmax_t(1) << 20)},
      {"100 MiB", longer(uintmax_t(100) << 20)},
      {"5 GiB", longer(uintmax_t(5) << 30)},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(super.c_str(), 0666), 0); }},
      {"a folder", [&] { std::filesystem::create_directory(super); }},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", super); }},
  };
  // The list as SQLite writes it names the journal: its unit is undone.
  writeBytes(file + ".ISF", journal);
  writeBytes(super, list);
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(file, 0, 3, h, ""), 0);
  EXPECT_EQ(VmxClose(h), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(file + ".ISF", journal);
    std::filesystem::remove(super);
    c.plant();
    const auto kind = std::filesystem::symlink_status(super).type();
    const uintmax_t size = kind == std::filesystem::file_type::regular ? std::filesystem::file_size(super) : 0;
    const auto opened = isamtest::statusesInChild([&] {
      int32_t again = 0;
      return std::vector<int16_t>{VmxOpen(file, 0, 3, again, "").code()};
    });
    ASSERT_TRUE(opened) << "the opening ended the process or waited without end";
    EXPECT_EQ(*opened, std::vector<int16_t>{isam::Corrupt});
    EXPECT_EQ(bytesOf(file + ".ISF"), journal);
    EXPECT_EQ(std::filesystem::symlink_status(super).type(), kind);
    if (size) {
      EXPECT_EQ(std::filesystem::file_size(super), size);
    }
  }
}

// A unit over files of two folders is refused: the journal of a file in one could never reach
// the super-journal in the other after a crash.
TEST(ForeignSuperJournals, AUnitOverTwoFoldersIsRefused) {
  Places places;
  const std::string a = places.data.file("ua"), b = places.elsewhere.file("ub");
  ASSERT_EQ(VmxCreate(a, 8, 0, 0, 0, "&,$"), 0);
  ASSERT_EQ(VmxCreate(b, 8, 0, 0, 0, "&,$"), 0);
  int32_t ha = 0, hb = 0;
  ASSERT_EQ(VmxOpen(a, 0, 3, ha, ""), 0);
  ASSERT_EQ(VmxOpen(b, 0, 3, hb, ""), 0);
  EXPECT_EQ(isam::beginUnit({ha, hb}), isam::BadArgument);
  EXPECT_FALSE(isam::inUnit());
  EXPECT_EQ(VmxClose(ha), 0);
  EXPECT_EQ(VmxClose(hb), 0);
}

} // namespace
