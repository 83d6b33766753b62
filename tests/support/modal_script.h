// Drives modal windows as they appear: each expectation names a window and what to do with it
// (click its buttons, type into it); they are used in order. A modal window that nobody expects
// fails the test and is unloaded, so a test never hangs on it.
//
//   modals.expect("MESSAGG", [](Form& box) { click(box, "Command3"); });  // answers "NO"
#pragma once

#include "common/ui/forms/windows.h"
#include "support/scoped_handler.h"

#include <QStringList>
#include <deque>
#include <functional>

namespace zenfo::test {

class ModalScript {
 public:
  using Action = std::function<void(Form&)>;

  ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  void expect(const QString& windowName, Action action);
  bool allUsed() const { return expected_.empty(); }
  QStringList seen() const { return seen_; }  // the modal windows shown, in order

 private:
  struct Expectation {
    QString windowName;
    Action action;
  };
  void shown(Form& form);

  std::deque<Expectation> expected_;
  QStringList seen_;
  ScopedHandler<ModalShownHandler> handler_;
};

} // namespace zenfo::test
