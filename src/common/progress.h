// A long job (a register walking a year of journal lines, a renumbering, a run of sheets) says how
// far it has got. Only when it is still going after a moment does the operator see a bar with
// "&Annulla": a short print never flashes a dialog. Once "&Annulla" is pressed the job is told at
// its next step and drops what it was making.
//
//   Progress progress(QStringLiteral("Stampa registro iva vendite"), lines.size());
//   for (...) {
//     if (!progress.advance(i)) return Cancelled;   // nothing printed, nothing stored
//     ...
//   }
//
// This side needs only Qt Core: the program installs the dialog (`installProgressDialog`), a test
// installs a double and its own clock, a tool installs nothing and its jobs simply run.
#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace zenfo {

// How long a job runs before the dialog shows.
inline constexpr std::chrono::milliseconds kProgressDelay{1000};

// What the operator sees. Made when the delay has passed, dropped when the job ends.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  // `total` 0: the job cannot tell its length (a busy bar).
  virtual void setValue(std::int64_t done, std::int64_t total) = 0;
  // Whether "&Annulla" was pressed; the view also lets the screen repaint here.
  virtual bool cancelRequested() = 0;
};

using ProgressViewFactory = std::function<std::unique_ptr<ProgressView>(const QString& title)>;
using ProgressClock = std::function<std::chrono::steady_clock::time_point()>;

// Each returns the one it replaces; an empty clock goes back to the steady clock, an empty
// factory shows nothing.
ProgressViewFactory setProgressViewFactory(ProgressViewFactory factory);
ProgressClock setProgressClock(ProgressClock clock);

class Progress {
 public:
  explicit Progress(QString title, std::int64_t total = 0);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // `done` of the total so far. False once the operator has cancelled, and from then on.
  [[nodiscard]] bool advance(std::int64_t done);
  [[nodiscard]] bool step() { return advance(done_ + 1); }
  void setTotal(std::int64_t total) { total_ = total; }

  bool cancelled() const { return cancelled_; }
  bool shown() const { return view_ != nullptr; }

 private:
  QString title_;
  std::int64_t total_;
  std::int64_t done_ = 0;
  bool cancelled_ = false;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point nextLook_;
  std::unique_ptr<ProgressView> view_;
};

} // namespace zenfo
