// The hourglass pointer while a piece of work runs: shown when made, put back when it goes (or
// earlier with restore()). Rules use it without knowing about windows: the program installs the
// pointer itself at start-up (setBusyPointer); without it (tools, tests without a display) an
// hourglass does nothing.
#pragma once

#include <functional>

namespace zenfo {

class Hourglass {
 public:
  explicit Hourglass(bool on = true);
  ~Hourglass();
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

  void restore();

 private:
  std::function<void(bool)> pointer_; // the one that showed it puts it back
};

// Shows (true) or puts back (false) the busy pointer; calls come in pairs and may nest. Returns
// the previous one; an empty one turns hourglasses off.
using BusyPointer = std::function<void(bool on)>;
BusyPointer setBusyPointer(BusyPointer pointer);

} // namespace zenfo
