// The window registry: each subsystem registers its windows once, with everything the program
// needs to open them, and the shell, the start-up and other subsystems' windows reach them by
// command key or by name without including them.
//
//   void registerChartWindows() {
//     registerWindow<RPC>("d1", OpenMode::Child);
//     registerWindow<anpc>("d4", OpenMode::Modal, {.guard = Guard::Long});
//   }
//   registerWindow<TROVA>("g5x", OpenMode::Child, {.handOver = [] { PartySearchKind = 1; }});
//   registerWindow<Parges>("v5", OpenMode::Child, {.busyPointer = true});
//   registerNamedWindow<SCANN2>(OpenMode::Modal);   // opened by other windows, by its name
//
// A window class carries its name (`static constexpr char WindowName[]`), which is also the
// objectName its FormSpec gives it, so the registration cannot name another window.
//
// A command that chooses between windows registers each of them under its key; all but one say
// when they are the one (`when`), and the first whose condition holds opens, else the one
// without a condition (none at all when every one has a condition and none holds):
//
//   registerWindow<LIQIVA>("e6", OpenMode::Child);
//   registerWindow<LIQIVAXX>("e6", OpenMode::Child, {.when = [] { return ...; }});
//
// Registering a command key (or a named window) a second time is a mistake in the program and
// is refused as a framework fault (framework_faults.h); so is a key the menus do not have, which
// the shell checks once every subsystem has registered (checkRegisteredCommands).
#pragma once

#include "common/ui/forms/windows.h"

#include <QString>
#include <functional>
#include <vector>

namespace zenfo {

// The all-windows-closed rule of a command and its texts.
enum class Guard { None, Short, Long };
inline const QString ShortGuardText = QStringLiteral("Tutte le finestre devono essere chiuse");
inline const QString LongGuardText =
    QStringLiteral("Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta");
QString guardText(Guard guard);  // empty for Guard::None

// What a subsystem says about a window beside its class and its mode.
struct WindowOptions {
  Guard guard = Guard::None;
  // The hand-over values the window reads as it opens (a search kind, a year), set once the
  // guard has passed, also when the window is open already and only comes to the front.
  std::function<void()> handOver = {};
  // The hourglass shows while the window loads.
  bool busyPointer = false;
  // For one of several windows under one command: true when this one opens.
  std::function<bool()> when = {};
};

struct WindowRegistration {
  QString command = {};  // the menu's command key; empty for a window opened only by its name
  QString window = {};   // the window's name, its objectName
  OpenMode mode = OpenMode::Child;
  FormFactory factory = {};
  WindowOptions options = {};
};

// Adds `registration`; a second registration of the same command key (of the same window under
// it, for a command whose windows say when they open) or of the same named window is refused.
void registerWindow(WindowRegistration registration);

template <class W>
void registerWindow(const QString& command, OpenMode mode, WindowOptions options = {}) {
  registerWindow({command, QString::fromLatin1(W::WindowName), mode, [] { return new W; }, std::move(options)});
}
template <class W>
void registerNamedWindow(OpenMode mode) {
  registerWindow<W>(QString(), mode);
}

// Every registration, in the order made.
const std::vector<WindowRegistration>& registeredWindows();

// Whether anything is registered under the command key.
bool isCommandRegistered(const QString& command);
// The registration the command opens now (see `when` above); nullptr when none.
const WindowRegistration* chosenRegistration(const QString& command);
// The registration that opens the window `window` by its name (a named one first, else any
// command's); nullptr when none.
const WindowRegistration* findRegisteredWindow(const QString& window);

// Runs the hand-over of `registration` and opens its window as registered, under the hourglass
// when it asks for it. What the window throws while it loads goes to the caller.
void openRegistration(const WindowRegistration& registration);

// Opens what the command key opens now, with no all-windows-closed rule (the shell's dispatch
// applies that); false when nothing is registered under the key.
bool runWindowCommand(const QString& command);

// Opens the registered window `window` by its name in `mode` (or as registered), without any
// command's hand-over; false, opening nothing, when no subsystem registered it.
[[nodiscard]] bool openRegisteredWindow(const QString& window, OpenMode mode);
[[nodiscard]] bool openRegisteredWindow(const QString& window);
// The same of a window the program itself always registers (a lookup list): one missing is a
// fault of the program, said as one (frameworkFault) rather than a key that does nothing.
void openProgramWindow(const QString& window, OpenMode mode);
void openProgramWindow(const QString& window);

// Removes what is registered under the command key: a key the menus do not have, or a test
// that needs a command without its window.
void unregisterWindowCommand(const QString& command);

// Tests: put a stand-in in place of the registration with the same command and window (or adds
// it), and take or give back the whole registry around a test.
void replaceWindowRegistration(WindowRegistration registration);
std::vector<WindowRegistration> takeWindowRegistrations();
void restoreWindowRegistrations(std::vector<WindowRegistration> registrations);

} // namespace zenfo
