// Another workstation as a real second process: a forked child with its own connections (it
// opens every file it uses again; handles inherited from the parent are never touched), and a
// pipe to hand a turn from one process to the other. Every wait is bounded: a child that hangs
// is ended by its alarm, and a turn that never comes ends the wait with false.
#pragma once

#include <csignal>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zenfo::test {

// How long a child may live, and how long one side waits for the other's turn.
inline constexpr unsigned OtherProcessSeconds = 60;

// Runs `body` in a child process that exits with what it returns; returns the child's pid.
inline pid_t runElsewhere(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(OtherProcessSeconds);
    int code = 99;
    try {
      code = body();
    } catch (...) {
      code = 98;
    }
    ::_exit(code);
  }
  return pid;
}

// The exit code of a child started by runElsewhere; -1 when it did not end by itself.
inline int exitCodeOf(pid_t pid) {
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A one-way turn between two processes: one side gives it, the other waits for it. Made before
// the fork, so both processes hold both ends.
class Turn {
 public:
  Turn() {
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Turn() {
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;

  bool give() const { return fds_[1] >= 0 && ::write(fds_[1], "t", 1) == 1; }
  // Waits for one turn; false when none came in time.
  bool take() const {
    pollfd p{fds_[0], POLLIN, 0};
    if (fds_[0] < 0 || ::poll(&p, 1, int(OtherProcessSeconds * 1000)) != 1) return false;
    char c = 0;
    return ::read(fds_[0], &c, 1) == 1;
  }
  // Whether a turn has come, taking it if so; never waits.
  bool taken() const {
    pollfd p{fds_[0], POLLIN, 0};
    char c = 0;
    return fds_[0] >= 0 && ::poll(&p, 1, 0) == 1 && ::read(fds_[0], &c, 1) == 1;
  }

 private:
  int fds_[2];
};

} // namespace zenfo::test
