#include "shell/shell_hooks.h"

namespace zenfo {

namespace {
ShellHooks& hooks() {
  static ShellHooks current;
  return current;
}
} // namespace

ShellHooks SetShellHooks(ShellHooks replacement) {
  std::swap(replacement, hooks());
  return replacement;
}

const ShellHooks& CurrentShellHooks() { return hooks(); }

const ParamRecord& LiveParameters() {
  if (hooks().liveParameters) return hooks().liveParameters();
  static const ParamRecord defaults;
  return defaults;
}

} // namespace zenfo
