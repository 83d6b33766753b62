// Long jobs: nothing on screen for a short one, the dialog after the delay, and "&Annulla"
// reaching the job at its next step.
#include "common/progress.h"
#include "common/ui/progress_dialog.h"
#include "support/gui_test.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

namespace zenfo::test {
namespace {

using namespace std::chrono_literals;

// A clock the test moves by hand.
struct ManualClock {
  // Moves only when a test adds to it, so elapsed times are exact and no test has to sleep.
  std::chrono::steady_clock::time_point at{};
  // The installed clock reads `at` through `this`, so this object must stay where it was built
  // while the clock is in use. `at` is declared first so that it is ready before the clock is
  // installed.
  ProgressClock previous = setProgressClock([this] { return at; });
  ~ManualClock() { setProgressClock(previous); }
};

// Records what the view was told; cancels when asked to.
struct ViewLog {
  int made = 0;
  QString title;
  // Pairs of done and total, in the order the view received them.
  std::vector<std::pair<std::int64_t, std::int64_t>> values;
  bool cancelNow = false;
  bool closed = false;
};

class RecordingView final : public ProgressView {
 public:
  explicit RecordingView(ViewLog& log) : log_(log) {}
  // The log belongs to the fixture and outlives the view, so a test can still read `closed` once
  // the view is gone.
  ~RecordingView() override { log_.closed = true; }
  void setValue(std::int64_t done, std::int64_t total) override { log_.values.emplace_back(done, total); }
  bool cancelRequested() override { return log_.cancelNow; }

 private:
  ViewLog& log_;
};

class ProgressTest : public ::testing::Test {
 protected:
  ProgressTest() {
    // The setter returns the factory it replaces, which the destructor puts back so that other
    // tests are not left with one pointing at a dead fixture.
    previousFactory_ = setProgressViewFactory([this](const QString& title) {
      ++log.made;
      log.title = title;
      return std::make_unique<RecordingView>(log);
    });
  }
  ~ProgressTest() override { setProgressViewFactory(previousFactory_); }

  ManualClock clock;
  ViewLog log;

 private:
  ProgressViewFactory previousFactory_;
};

TEST_F(ProgressTest, AShortJobShowsNothing) {
  Progress progress(QStringLiteral("Stampa"), 100);
  for (int i = 1; i <= 100; ++i) {
    // 100 steps of 9 ms end at 900 ms, short of the one second at which the next test sees the
    // view appear.
    clock.at += 9ms;  // 900 ms in all
    EXPECT_TRUE(progress.advance(i));
  }
  EXPECT_EQ(log.made, 0);
  EXPECT_FALSE(progress.shown());
}

TEST_F(ProgressTest, ALongJobShowsOnceAndIsToldHowFarItGot) {
  {
    Progress progress(QStringLiteral("Stampa registro"), 10);
    clock.at += 999ms;
    EXPECT_TRUE(progress.advance(1));
    EXPECT_EQ(log.made, 0);
    // This brings the clock from 999 ms to exactly 1000 ms: the delay counts as over when it is
    // reached, not only when it is passed.
    clock.at += 1ms;
    EXPECT_TRUE(progress.advance(2));
    EXPECT_EQ(log.made, 1);
    EXPECT_EQ(log.title, QStringLiteral("Stampa registro"));
    // Within the next look's pause the view is left alone.
    clock.at += 10ms;
    EXPECT_TRUE(progress.advance(3));
    clock.at += 50ms;
    // At 1060 ms, 60 ms after the last update, the view is told again. The step counts on from the
    // 3 that the view never saw, hence {4, 10} with no {3, 10} before it.
    EXPECT_TRUE(progress.step());
    EXPECT_EQ(log.made, 1);
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected{{2, 10}, {4, 10}};
    EXPECT_EQ(log.values, expected);
    EXPECT_FALSE(log.closed);
  }
  // The view is destroyed with the Progress, which is why the job has its own inner scope.
  EXPECT_TRUE(log.closed);
}

TEST_F(ProgressTest, CancellingStopsTheJobForGood) {
  Progress progress(QStringLiteral("Stampa"));
  // Well past the delay, so the first advance already makes the view and gives it a value.
  clock.at += 2s;
  EXPECT_TRUE(progress.advance(1));
  log.cancelNow = true;
  // Long enough for the view to be looked at again; a cancel is noticed only at such a look.
  clock.at += 100ms;
  EXPECT_FALSE(progress.advance(2));
  EXPECT_TRUE(progress.cancelled());
  // The operator cannot take it back, and the view is not asked again.
  log.cancelNow = false;
  clock.at += 100ms;
  EXPECT_FALSE(progress.step());
  // One value each from advance(1) and advance(2); the step after the cancel adds none.
  EXPECT_EQ(log.values.size(), 2u);
}

TEST_F(ProgressTest, WithoutAViewTheJobRunsToItsEnd) {
  // An empty factory means no view can be made, even 5 seconds in. The fixture's destructor still
  // restores the factory it saved before the test.
  setProgressViewFactory({});
  Progress progress(QStringLiteral("Stampa"));
  clock.at += 5s;
  EXPECT_TRUE(progress.advance(1));
  EXPECT_FALSE(progress.shown());
}

class ProgressDialogTest : public GuiTest {
 protected:
  // Clearing the factory first is what hands back the previous one to keep; the dialog's own is
  // installed after that.
  ProgressDialogTest() { previous_ = setProgressViewFactory({}); installProgressDialog(); }
  ~ProgressDialogTest() override { setProgressViewFactory(previous_); }

  // Looks only at visible top-level windows, so a hidden dialog counts as gone.
  static QProgressDialog* dialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
  }

  ManualClock clock;

 private:
  ProgressViewFactory previous_;
};

TEST_F(ProgressDialogTest, AnnullaInTheDialogCancelsTheJobAndTheDialogGoes) {
  {
    Progress progress(QStringLiteral("Stampa registro iva vendite"), 4);
    EXPECT_TRUE(progress.advance(1));
    EXPECT_EQ(dialog(), nullptr);
    clock.at += 1500ms;
    EXPECT_TRUE(progress.advance(2));
    QProgressDialog* shown = dialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Stampa registro iva vendite"));
    // 2 of 4 reads as 500: the bar shows a share of the total, not the number of steps.
    EXPECT_EQ(shown->value(), 500);
    QPushButton* annulla = shown->findChild<QPushButton*>();
    ASSERT_NE(annulla, nullptr);
    EXPECT_EQ(annulla->text(), QStringLiteral("&Annulla"));
    // The click alone stops nothing; the job learns of it from the advance 100 ms later.
    annulla->click();
    clock.at += 100ms;
    EXPECT_FALSE(progress.advance(3));
  }
  EXPECT_EQ(dialog(), nullptr);
}

} // namespace
} // namespace zenfo::test
