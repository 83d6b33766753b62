// A replaceable piece of the program's surroundings: the message box, a file dialog, the clock,
// the printer, a hook the main window listens on. The program installs the real one at start-up;
// a test installs its own and gets the previous one back.
//
//   namespace { Seam<MessageHandler> messageHandler; }
//   MessageHandler setMessageHandler(MessageHandler handler) { return messageHandler.set(std::move(handler)); }
//
// Every seam of the program enrols itself, so a test can save all of them and put them back at
// once (SeamSnapshot) without knowing which ones the code it drives has touched. It lives at the
// bottom of the libraries, header only, so every one above can use it.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace zenfo {

class SeamBase {
 public:
  SeamBase(const SeamBase&) = delete;
  SeamBase& operator=(const SeamBase&) = delete;

  // Captures the seam's current value; calling the result puts it back.
  virtual std::function<void()> saved() = 0;

  static const std::vector<SeamBase*>& all() { return enrolled(); }

 protected:
  SeamBase() { enrolled().push_back(this); }
  virtual ~SeamBase() { std::erase(enrolled(), this); }

 private:
  static std::vector<SeamBase*>& enrolled() {
    static std::vector<SeamBase*> seams;
    return seams;
  }
};

template <class T>
class Seam final : public SeamBase {
 public:
  Seam() = default;
  explicit Seam(T initial) : value_(std::move(initial)) {}

  // Installs `value` and hands back the one it replaces.
  T set(T value) { return std::exchange(value_, std::move(value)); }
  const T& get() const { return value_; }
  explicit operator bool() const { return static_cast<bool>(value_); }

  std::function<void()> saved() override {
    return [this, value = value_] { value_ = value; };
  }

 private:
  T value_{};
};

// Every seam's value at construction, put back by restore().
class SeamSnapshot {
 public:
  SeamSnapshot() {
    for (SeamBase* seam : SeamBase::all()) restores_.push_back(seam->saved());
  }
  void restore() const {
    for (const auto& restore : restores_) restore();
  }

 private:
  std::vector<std::function<void()>> restores_;
};

} // namespace zenfo
