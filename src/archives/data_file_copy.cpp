#include "archives/data_file_copy.h"

#include "common/records/data_files.h"

#include <QString>

namespace zenfo {

isam::Status copyDataFile(const std::string& from, const std::string& to) {
  const QString target = QString::fromStdString(to);
  int32_t source = 0;
  if (isam::Status st = datafiles::open(QString::fromStdString(from), source)) return st;
  isam::Status st = datafiles::createLike(source, target);
  if (st != 0) return isam::firstFailure(st, datafiles::close(source));
  int32_t copy = 0;
  st = datafiles::open(target, copy);
  if (st == 0) {
    st = datafiles::copyRecords(source, copy);
    st = isam::firstFailure(st, datafiles::close(copy));
  }
  st = isam::firstFailure(st, datafiles::close(source));
  // A copy that failed is taken away; one that cannot be is left, the copy's failure answered.
  if (st != 0) st = isam::firstFailure(st, datafiles::kill(target));
  return st;
}

} // namespace zenfo
