#include "common/ui/forms/window_commands.h"

#include "common/forms/framework_faults.h"
#include "common/hourglass.h"

#include <algorithm>
#include <utility>

namespace zenfo {

namespace {

std::vector<WindowRegistration>& registry() {
  static std::vector<WindowRegistration> registrations;
  return registrations;
}

// Two registrations that would answer the same request: the same named window, the same
// command's one unconditional window, or the same window twice under one command.
bool sameSlot(const WindowRegistration& a, const WindowRegistration& b) {
  if (a.command != b.command) return false;
  if (a.window == b.window) return true;
  return !a.command.isEmpty() && !a.options.when && !b.options.when;
}

QString describe(const WindowRegistration& r) {
  return r.command.isEmpty() ? QStringLiteral("window %1").arg(r.window)
                             : QStringLiteral("command key \"%1\" (%2)").arg(r.command, r.window);
}

} // namespace

QString guardText(Guard guard) {
  switch (guard) {
    case Guard::Short: return ShortGuardText;
    case Guard::Long: return LongGuardText;
    case Guard::None: break;
  }
  return QString();
}

void registerWindow(WindowRegistration registration) {
  if (registration.window.isEmpty() || !registration.factory) {
    frameworkFault(QStringLiteral("window registry: %1 has no window to open").arg(describe(registration)));
    return;
  }
  for (const WindowRegistration& existing : registry()) {
    if (!sameSlot(existing, registration)) continue;
    frameworkFault(QStringLiteral("window registry: %1 registered twice (already as %2)")
                       .arg(describe(registration), existing.window));
    return;
  }
  registry().push_back(std::move(registration));
}

const std::vector<WindowRegistration>& registeredWindows() { return registry(); }

bool isCommandRegistered(const QString& command) {
  return !command.isEmpty() && std::any_of(registry().begin(), registry().end(),
                                           [&](const WindowRegistration& r) { return r.command == command; });
}

const WindowRegistration* chosenRegistration(const QString& command) {
  if (command.isEmpty()) return nullptr;
  const WindowRegistration* fallback = nullptr;
  for (const WindowRegistration& r : registry()) {
    if (r.command != command) continue;
    if (!r.options.when) {
      fallback = &r;
    } else if (r.options.when()) {
      return &r;
    }
  }
  return fallback;
}

const WindowRegistration* findRegisteredWindow(const QString& window) {
  const WindowRegistration* found = nullptr;
  for (const WindowRegistration& r : registry()) {
    if (r.window != window) continue;
    if (r.command.isEmpty()) return &r;
    if (!found) found = &r;
  }
  return found;
}

void openRegistration(const WindowRegistration& registration) {
  // A copy: the window may register windows while it opens.
  const WindowRegistration entry = registration;
  if (entry.options.handOver) entry.options.handOver();
  Hourglass pointer(entry.options.busyPointer);
  openWindow(entry.window, entry.factory, entry.mode);
}

bool runWindowCommand(const QString& command) {
  if (!isCommandRegistered(command)) return false;
  if (const WindowRegistration* chosen = chosenRegistration(command)) openRegistration(*chosen);
  return true;
}

bool openRegisteredWindow(const QString& window, OpenMode mode) {
  const WindowRegistration* registration = findRegisteredWindow(window);
  if (!registration) return false;
  const FormFactory factory = registration->factory;
  openWindow(window, factory, mode);
  return true;
}

bool openRegisteredWindow(const QString& window) {
  const WindowRegistration* registration = findRegisteredWindow(window);
  return registration && openRegisteredWindow(window, registration->mode);
}

namespace {
void faultNotRegistered(const QString& window) {
  frameworkFault(QStringLiteral("the window %1 is not registered").arg(window));
}
} // namespace

void openProgramWindow(const QString& window, OpenMode mode) {
  if (!openRegisteredWindow(window, mode)) faultNotRegistered(window);
}

void openProgramWindow(const QString& window) {
  if (!openRegisteredWindow(window)) faultNotRegistered(window);
}

void unregisterWindowCommand(const QString& command) {
  std::erase_if(registry(), [&](const WindowRegistration& r) { return r.command == command; });
}

void replaceWindowRegistration(WindowRegistration registration) {
  std::erase_if(registry(), [&](const WindowRegistration& r) {
    return r.command == registration.command && r.window == registration.window;
  });
  registerWindow(std::move(registration));
}

std::vector<WindowRegistration> takeWindowRegistrations() { return std::exchange(registry(), {}); }

void restoreWindowRegistrations(std::vector<WindowRegistration> registrations) {
  registry() = std::move(registrations);
}

} // namespace zenfo
