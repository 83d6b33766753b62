// What a modal picker hands back to the code that opened it: the picker fills it while it runs,
// the opener reads it once the picker has closed. A copy shares the choice, so the picker keeps
// one and the opener another, whichever of the two goes first.
//
//   std::optional<QString> ELENCO2X::pick() { return runPicker<ELENCO2X, QString>(); }
//   ELENCO2X::ELENCO2X(ModalChoice<QString> choice) ... onClick("command1", [this] { choice_.choose(text("Combo1")); unload(); });
#pragma once

#include "common/ui/forms/windows.h"

#include <memory>
#include <optional>
#include <utility>

namespace zenfo {

template <class T>
class ModalChoice {
 public:
  void choose(T value) const { *value_ = std::move(value); }
  // Nothing until the picker chose.
  [[nodiscard]] const std::optional<T>& value() const { return *value_; }

 private:
  std::shared_ptr<std::optional<T>> value_ = std::make_shared<std::optional<T>>();
};

// Opens the picker W, made from `args` and the choice it is to fill, as a modal window, and gives
// what it chose once it has closed: nothing when it closed without a choice.
template <class W, class T, class... Args>
[[nodiscard]] std::optional<T> runPicker(const Args&... args) {
  const ModalChoice<T> choice;
  openWindow(QString::fromLatin1(W::WindowName), [&] { return new W(args..., choice); }, OpenMode::Modal);
  return choice.value();
}

} // namespace zenfo
