// A hook called after each whole file that a bulk archive job (a new company, the next year, a
// duplicate) has made in its work folder. The program sets none; tests use it to make the disk
// fail part-way through a job.
#pragma once

#include <QString>

#include <functional>

namespace zenfo {

using FileMadeHook = std::function<void(const QString& logicalName)>;

// Returns the previous hook; an empty hook calls nothing.
FileMadeHook setFileMadeHook(FileMadeHook hook);
void fileMade(const QString& logicalName);

} // namespace zenfo
