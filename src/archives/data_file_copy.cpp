#include "archives/data_file_copy.h"

#include "common/records/data_files.h"

#include <QString>

namespace zenfo {

int16_t copyDataFile(const std::string& from, const std::string& to) {
  const QString target = QString::fromStdString(to);
  int32_t source = 0;
  if (int16_t st = datafiles::open(QString::fromStdString(from), source)) return st;
  int16_t st = datafiles::createLike(source, target);
  if (st != 0) {
    datafiles::close(source);
    return st;
  }
  int32_t copy = 0;
  st = datafiles::open(target, copy);
  if (st == 0) {
    st = datafiles::copyRecords(source, copy);
    const int16_t closed = datafiles::close(copy);
    if (st == 0) st = closed;
  }
  datafiles::close(source);
  if (st != 0) datafiles::kill(target);
  return st;
}

} // namespace zenfo
