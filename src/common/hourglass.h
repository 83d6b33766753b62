// The hourglass pointer while a piece of work runs: shown when made, put back when it goes (or
// earlier with restore()). Without a GUI application (tools, some tests) it does nothing.
#pragma once

namespace zenfo {

class Hourglass {
 public:
  explicit Hourglass(bool on = true);
  ~Hourglass();
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

  void restore();

 private:
  bool on_;
};

} // namespace zenfo
