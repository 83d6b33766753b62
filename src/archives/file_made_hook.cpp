/*
 * Keeps one replaceable hook and calls it with a file's logical name when one is set.
 */
#include "archives/file_made_hook.h"

#include "platform/seam.h"

namespace zenfo {

namespace {
Seam<FileMadeHook> madeHook;
}

FileMadeHook setFileMadeHook(FileMadeHook hook) {
  return madeHook.set(std::move(hook));
}

void fileMade(const QString& logicalName) {
  if (madeHook) madeHook.get()(logicalName);
}

} // namespace zenfo
