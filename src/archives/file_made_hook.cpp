#include "archives/file_made_hook.h"

namespace zenfo {

namespace {
FileMadeHook madeHook;
}

FileMadeHook SetFileMadeHook(FileMadeHook hook) {
  FileMadeHook previous = std::move(madeHook);
  madeHook = std::move(hook);
  return previous;
}

void FileMade(const QString& logicalName) {
  if (madeHook) madeHook(logicalName);
}

} // namespace zenfo
