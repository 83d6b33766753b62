// Creating, opening, closing and deleting whole data files, for the code that works on files
// by name (a company's or a year's set, another year's file, a file made again): the
// file-level counterpart of Table, which works on records of a file already open.
#pragma once

#include "common/records/file_table.h"
#include "isam/isam.h"

#include <QString>

#include <cstdint>

namespace zenfo::datafiles {

// Creates the file `name` with the key length and template of `file`; an existing file is
// refused (isam::FileExists) and left as it is.
isam::Status create(const DataFileInfo& file, const QString& name);
// Creates the file `name` with the key length and template of the file open as `like`; an
// existing file is refused (isam::FileExists) and left as it is.
isam::Status createLike(int32_t like, const QString& name);
// Opens `name` with the installation's data-file password; `handle` is 0 unless it opened.
isam::Status open(const QString& name, int32_t& handle);
// Whether `name` opens: the file is there and readable. It is closed again at once.
bool opens(const QString& name);
// Closes `handle` and sets it to 0; a handle that is 0 is no file and closes as 0.
isam::Status close(int32_t& handle);
// The same for the handle's owner going out of scope, with nobody to answer (isam::closeWhenFree).
void closeWhenFree(int32_t& handle);
// Writes one of the records a new file is seeded with (file_table.h).
isam::Status seed(int32_t handle, const SeedRecord& record);
// Deletes the file's disk files; a missing file is no failure.
isam::Status kill(const QString& name);

// Puts every record of the file open as `source` into the file open as `target`, keys as they
// are, refusing a key `target` already holds. One transaction on each: the source's keeps other
// writers out while it is read, so the copy is one picture of it; the target's makes the copy
// all or nothing. Returns Ok, or the status of the call that failed, nothing of the copy then
// written.
isam::Status copyRecords(int32_t source, int32_t target);

} // namespace zenfo::datafiles
