// Jobs over whole files whose commit the disk does not confirm: what they wrote stands, so they
// end as done with the one box that says so, and running them again adds nothing.
#include "archive_fixture.h"

#include "archives/ui/APANNO.h"
#include "archives/ui/COPIAPC.h"
#include "common/archive_errors.h"
#include "support/failed_sync.h"

#include <functional>

namespace zenfo::test {
namespace {

class UnconfirmedJobTest : public ArchiveTest {
 protected:
  UnconfirmedJobTest() {
    seedCompany("AB", "Rossi", "2016+AB-2016");
    messages.clear();
  }
  template <class W>
  static Form* openWindow(const char* name) {
    QPointer<Form> w = zenfo::openWindow(name, [] { return new W; }, OpenMode::Child);
    activateWindow(w);
    return w;
  }
  // The files of `year` removed from the data folder, as before the job made them.
  static void removeYear(const QString& year, const QString& code) {
    QDir data(DataPath);
    for (const QString& name : data.entryList({year + code + u'*'}, QDir::Files)) ASSERT_TRUE(data.remove(name));
  }
  // The company AB's files as they were laid out: an empty chart, "conto" at 50.
  static void relayCompany() {
    QDir data(DataPath);
    for (const QString& name : QDir(QStringLiteral(ZENFO_SEEDED_INSTALLATIONS "/2016+AB-2016")).entryList(QDir::Files))
      ASSERT_TRUE(!data.exists(name) || data.remove(name)) << name.toStdString();
    copySeededFiles(DataPath, "2016+AB-2016");
  }

  struct Job {
    const char* name;
    // Runs the job; true when it ended as done.
    std::function<bool()> run;
    std::function<bool()> made;
    // What running the job again must leave as it is, and what puts the files back as before it.
    std::function<std::vector<std::string>()> books;
    std::function<void()> undo;
  };
};

// For every n, the job runs while the disk fails its n-th sync once. It is done exactly when its
// work is in the files; when a box shows past that point it is the one that says the disk did not
// confirm it; and a second run of a job that is done changes nothing.
TEST_F(UnconfirmedJobTest, AJobTheDiskDidNotConfirmEndsDoneAndAddsNothingWhenRunAgain) {
  setCounter("2016", "AA", "conto", 312);
  const std::vector<Job> jobs = {
      {"chart copy",
       [this] {
         QPointer<Form> w = openWindow<COPIAPC>("COPIAPC");
         choose(*w, "Combo1", "Rossi");
         click(*w, "command1");
         const bool closed = isClosed(w);
         closeWindows();
         return closed;
       },
       [] { return !dump("2016", "AB", "pc").empty(); },
       [] {
         std::vector<std::string> books = dump("2016", "AB", "pc");
         books.push_back(std::to_string(counter("2016", "AB", "conto").value_or(-1)));
         return books;
       },
       [] { relayCompany(); }},
      {"next year",
       [this] {
         QPointer<Form> w = openWindow<APANNO>("APANNO");
         click(*w, "command1");
         closeWindows();
         // The window closes whatever became of the year: done is made with no box but 17's.
         const QStringList shown = shownPrompts();
         return exists("2017", "AA", "ct") &&
                shown.filter(archiveFailureReason(isam::NotConfirmed)).size() == shown.size();
       },
       [] { return exists("2017", "AA", "ct"); },
       [] {
         std::vector<std::string> books = dump("2017", "AA", "pc");
         for (const auto& [name, bytes] : snapshot()) books.push_back(name + '=' + bytes);
         return books;
       },
       [] { removeYear("2017", "AA"); }},
  };
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.name);
    int notConfirmed = 0;
    failEachSyncInTurn(
        [&] {
          processEvents();
          messages.clear();
          return job.run();
        },
        [&](bool done) {
          const bool made = job.made();
          EXPECT_EQ(done, made) << shownPrompts().join('|').toStdString();
          if (made && !messages.shown().empty()) {
            ++notConfirmed;
            ASSERT_EQ(messages.shown().size(), 1u) << shownPrompts().join('|').toStdString();
            EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(isam::NotConfirmed)));
            processEvents();
            const std::vector<std::string> before = job.books();
            messages.clear();
            job.run();
            EXPECT_EQ(job.books(), before) << "run twice";
          }
          if (made) job.undo();
        });
    EXPECT_GT(notConfirmed, 0);
  }
}

} // namespace
} // namespace zenfo::test
