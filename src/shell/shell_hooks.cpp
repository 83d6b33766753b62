/*
 * Keeps the shell's hooks in one shared seam and answers for the live parameters, with defaults
 * while that hook is unset.
 */
#include "shell/shell_hooks.h"

#include "platform/seam.h"

namespace zenfo {

namespace {
Seam<ShellHooks> hooks;
} // namespace

ShellHooks setShellHooks(ShellHooks replacement) {
  return hooks.set(std::move(replacement));
}

const ShellHooks& currentShellHooks() { return hooks.get(); }

const ParamRecord& liveParameters() {
  if (hooks.get().liveParameters) return hooks.get().liveParameters();
  // Static, because the caller receives a reference.
  static const ParamRecord defaults;
  return defaults;
}

} // namespace zenfo
