// Installs a handler through one of the program's seam setters (setMessageHandler,
// setDesktopOpener...) for as long as it lives, then puts the one it replaced back. For a
// recorder that hands out `this`: when it goes, nothing keeps calling it.
//
//   ScopedHandler opener{setDesktopOpener, [this](const QUrl& url) { opened << url; return true; }};
#pragma once

#include <type_traits>
#include <utility>

namespace zenfo::test {

template <class Handler>
class ScopedHandler {
 public:
  using Setter = Handler (*)(Handler);
  ScopedHandler(Setter set, std::type_identity_t<Handler> handler)
      : set_(set), previous_(set(std::move(handler))) {}
  ~ScopedHandler() { set_(std::move(previous_)); }
  ScopedHandler(const ScopedHandler&) = delete;
  ScopedHandler& operator=(const ScopedHandler&) = delete;

 private:
  Setter set_;
  Handler previous_;
};

template <class Handler, class F>
ScopedHandler(Handler (*)(Handler), F) -> ScopedHandler<Handler>;

} // namespace zenfo::test
