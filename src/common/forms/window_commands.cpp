/*
 * Keeps one ordered list of window registrations and opens windows from it by command key or by
 * window name. A command may have several windows: conditional ones are tried in the order they
 * were registered, with the unconditional one as the fallback. Lookups return pointers into the
 * list, which hold only until it changes, so the opening functions copy what they need before they
 * call OpenWindow().
 */
#include "common/forms/window_commands.h"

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
  // Under one command, windows A and B clash when neither has a condition; if either has one, both
  // may stay.
  return !a.command.isEmpty() && !a.options.when && !b.options.when;
}

QString describe(const WindowRegistration& r) {
  return r.command.isEmpty() ? QStringLiteral("window %1").arg(r.window)
                             : QStringLiteral("command key \"%1\" (%2)").arg(r.command, r.window);
}

} // namespace

QString GuardText(Guard guard) {
  switch (guard) {
    case Guard::Short: return ShortGuardText;
    case Guard::Long: return LongGuardText;
    case Guard::None: break;
  }
  return QString();
}

void RegisterWindow(WindowRegistration registration) {
  if (registration.window.isEmpty() || !registration.factory) {
    FrameworkFault(QStringLiteral("window registry: %1 has no window to open").arg(describe(registration)));
    // frameworkFault() comes back when strict checks are off, so the entry has to be refused here
    // as well.
    return;
  }
  for (const WindowRegistration& existing : registry()) {
    if (!sameSlot(existing, registration)) continue;
    FrameworkFault(QStringLiteral("window registry: %1 registered twice (already as %2)")
                       .arg(describe(registration), existing.window));
    // The earlier registration stays in force and the new one is dropped.
    return;
  }
  registry().push_back(std::move(registration));
}

const std::vector<WindowRegistration>& RegisteredWindows() { return registry(); }

bool IsCommandRegistered(const QString& command) {
  return !command.isEmpty() && std::any_of(registry().begin(), registry().end(),
                                           [&](const WindowRegistration& r) { return r.command == command; });
}

// Returns nullptr for an unknown command, and also for a known one whose conditions all fail when
// it has no unconditional window.
const WindowRegistration* ChosenRegistration(const QString& command) {
  if (command.isEmpty()) return nullptr;
  const WindowRegistration* fallback = nullptr;
  for (const WindowRegistration& r : registry()) {
    if (r.command != command) continue;
    if (!r.options.when) {
      // The search goes on, because a conditional window registered later still takes precedence.
      fallback = &r;
    } else if (r.options.when()) {
      return &r;
    }
  }
  return fallback;
}

const WindowRegistration* FindRegisteredWindow(const QString& window) {
  const WindowRegistration* found = nullptr;
  for (const WindowRegistration& r : registry()) {
    if (r.window != window) continue;
    // An entry registered without a command wins over those under a command; among the latter, the
    // first registered is taken.
    if (r.command.isEmpty()) return &r;
    if (!found) found = &r;
  }
  return found;
}

void OpenRegistration(const WindowRegistration& registration) {
  // A copy: the window may register windows while it opens.
  const WindowRegistration entry = registration;
  // Runs before the window is made, so the values it hands over are in place when the window
  // loads.
  if (entry.options.handOver) entry.options.handOver();
  Hourglass pointer(entry.options.busyPointer);
  OpenWindow(entry.window, entry.factory, entry.mode);
}

bool RunWindowCommand(const QString& command) {
  if (!IsCommandRegistered(command)) return false;
  // A known command counts as handled even when no window is chosen, so true does not prove that
  // one opened.
  if (const WindowRegistration* chosen = ChosenRegistration(command)) OpenRegistration(*chosen);
  return true;
}

bool OpenRegisteredWindow(const QString& window, OpenMode mode) {
  const WindowRegistration* registration = FindRegisteredWindow(window);
  if (!registration) return false;
  // Copied because opening the window may change the registry and leave the pointer dangling. The
  // entry's handOver and busyPointer are not used on this path.
  const FormFactory factory = registration->factory;
  OpenWindow(window, factory, mode);
  return true;
}

bool OpenRegisteredWindow(const QString& window) {
  const WindowRegistration* registration = FindRegisteredWindow(window);
  return registration && OpenRegisteredWindow(window, registration->mode);
}

void UnregisterWindowCommand(const QString& command) {
  // Drops every window under the command, conditional ones included.
  std::erase_if(registry(), [&](const WindowRegistration& r) { return r.command == command; });
}

void ReplaceWindowRegistration(WindowRegistration registration) {
  // The old entry has to go first, or RegisterWindow() would report a duplicate. The new one joins
  // the end of the list, so its condition is tried after those of the command's other windows.
  std::erase_if(registry(), [&](const WindowRegistration& r) {
    return r.command == registration.command && r.window == registration.window;
  });
  RegisterWindow(std::move(registration));
}

// Leaves the registry empty, ready for other registrations until RestoreWindowRegistrations() puts
// a list back.
std::vector<WindowRegistration> TakeWindowRegistrations() { return std::exchange(registry(), {}); }

void RestoreWindowRegistrations(std::vector<WindowRegistration> registrations) {
  // Replaces whatever was registered in the meantime, without checking for duplicates.
  registry() = std::move(registrations);
}

} // namespace zenfo
