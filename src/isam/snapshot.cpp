// Copying several data files as one state: each held under a read lock, taken in canonical-name
// order, and copied page by page through the engine's own file, which checks every page's sum.
#include "isam/snapshot.h"

#include "isam/internal.h"
#include "isam/isam.h"
#include "platform/seam.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <numeric>
#include <unistd.h>

namespace isam {

namespace {

using detail::HandleParts;

// Takes the read lock of a handle under a hold and keeps it: one read of the schema, which
// settles a crashed writer's journal first. A read that had to wait has marked the file's gate;
// the mark goes as soon as the lock is taken (or the wait given up), or every writer would hold
// back before each of its transactions until the handle next reads.
isam::Status takeReadLock(int32_t handle) {
  HandleParts parts;
  if (!detail::handleParts(handle, parts)) return BadHandle;
  const detail::WaitMarkRelease released(*parts.gate);
  const std::string settle = "SELECT count(*) FROM \"" + parts.schema + "\".sqlite_master";
  const int rc = sqlite3_exec(parts.db, settle.c_str(), nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? isam::Status(Ok) : detail::statusFromSqlite(parts.db, rc);
}

// A seam set by tests only, before any copy runs; enrolled, so a test's guard puts it back.
zenfo::Seam<std::function<ssize_t(int, const void*, size_t)>> copyWrite;

// Copies are written from their start on, in order: the seam writes where the last write ended.
ssize_t copyWriteAt(int fd, const unsigned char* data, size_t size, off_t at) {
  return copyWrite ? copyWrite.get()(fd, data, size) : ::pwrite(fd, data, size, at);
}

// The file's bytes as the read lock holds them, page by page through the engine's own file (so
// the shim checks each page's sum) into `target`.
[[nodiscard]] Status copyHeldFile(int32_t handle, const std::string& target) {
  HandleParts parts;
  if (!detail::handleParts(handle, parts)) return BadHandle;
  sqlite3_file* const file = detail::openFileOf(parts.db, parts.schema.c_str());
  if (!file) return IoError;
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) return IoError;
  unsigned char header[100] = {};
  // A first page whose bytes fail is damage; one the disk would not read is the disk's failure.
  if (const int rc = size >= 100 ? file->pMethods->xRead(file, header, sizeof header, 0) : SQLITE_OK; rc != SQLITE_OK)
    return rc == SQLITE_IOERR_DATA ? isam::Status(Corrupt) : detail::statusFromErrno(errno);
  const uint32_t pageSize = size >= 100 ? detail::headerPageSize(header) : 0;
  if (size > 0 && pageSize == 0) return Corrupt;
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) return detail::statusFromErrno(errno);
  std::vector<unsigned char> page(pageSize ? pageSize : 1);
  Status status = detail::copyFileBytes(file, uint64_t(size), pageSize, pageSize, page.data(), out);
  if (::close(out) != 0 && status == Ok) status = IoError;
  return status;
}

} // namespace

isam::Status detail::copyFileBytes(sqlite3_file* file, uint64_t end, size_t firstChunk, size_t chunk, unsigned char* buffer,
                              int fd) {
  for (uint64_t at = 0; at < end;) {
    const size_t length = size_t(std::min<uint64_t>(at == 0 ? firstChunk : chunk, end - at));
    const int rc = file->pMethods->xRead(file, buffer, int(length), sqlite3_int64(at));
    if (rc != SQLITE_OK) return rc == SQLITE_IOERR_DATA ? isam::Status(Corrupt) : isam::Status(IoError);
    if (!detail::wholeAt(copyWriteAt, fd, buffer, length, off_t(at))) return detail::statusFromErrno(errno);
    at += length;
  }
  return Ok;
}

std::function<ssize_t(int fd, const void* data, size_t size)> detail::setCopyWrite(
    std::function<ssize_t(int fd, const void* data, size_t size)> write) {
  return copyWrite.set(std::move(write));
}

Status copyAsOneState(const std::vector<HeldCopy>& copies, std::size_t& failed) {
  std::vector<std::size_t> order(copies.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  std::vector<std::string> names(copies.size());
  for (std::size_t i = 0; i < copies.size(); ++i) {
    detail::HandleInfo info;
    if (!detail::handleInfo(copies[i].handle, info)) {
      failed = i;
      return BadHandle;
    }
    names[i] = info.isd;
  }
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });

  std::vector<int32_t> held;
  Status status = Ok;
  for (std::size_t i : order) {
    status = holdReads(copies[i].handle);
    if (status == Ok) {
      held.push_back(copies[i].handle);
      status = takeReadLock(copies[i].handle);
    }
    if (status != Ok) {
      failed = i;
      break;
    }
  }
  if (status == Ok) {
    for (std::size_t i : order) {
      status = copyHeldFile(copies[i].handle, copies[i].target);
      if (status != Ok) {
        failed = i;
        break;
      }
    }
  }
  // Every hold taken is released; the first failure stands, a release's only when the copy had
  // none.
  for (auto it = held.rbegin(); it != held.rend(); ++it) {
    const Status released = releaseReads(*it);
    if (status == Ok && released != Ok) {
      status = released;
      failed = std::size_t(std::find_if(copies.begin(), copies.end(), [&](const HeldCopy& c) { return c.handle == *it; }) -
                           copies.begin());
    }
  }
  return status;
}

} // namespace isam
