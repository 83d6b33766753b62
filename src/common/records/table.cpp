/*
 * Keeps the program-wide state behind the Table template: the fault a test has installed and the
 * file and record pairs already compared. Table::get asks findFault before it calls the engine,
 * and Table's constructor calls checkTableLayout.
 */
#include "common/records/table.h"

#include "common/file_set.h"

#include "isam/isam.h"
#include "platform/seam.h"

#include <QtGlobal>

#include <mutex>
#include <set>
#include <utility>

namespace zenfo::records {

namespace {

// Order counts: fields are compared position by position, because index numbers are template
// positions.
bool sameFields(const isam::Template& a, const isam::Template& b) {
  if (a.fields.size() != b.fields.size()) return false;
  for (size_t i = 0; i < a.fields.size(); ++i) {
    const isam::FieldSpec& x = a.fields[i];
    const isam::FieldSpec& y = b.fields[i];
    if (x.type != y.type || x.arrayCount != y.arrayCount || x.indexLength != y.indexLength) return false;
  }
  return true;
}

Seam<ReadFault> fault;

} // namespace

ReadFault readFault() { return fault.get(); }
ReadFault setReadFault(ReadFault next) { return fault.set(next); }

// An empty file name in the fault matches every prefix; a fault set for opens or ranges leaves
// finds at Ok.
isam::Status findFault(std::string_view prefix) {
  const ReadFault set = fault.get();
  return set.finds && (set.file.empty() || set.file == prefix) ? isam::Status(set.status) : isam::Ok;
}

isam::Status openFault(const QString& fileName) {
  const ReadFault set = fault.get();
  if (!set.opens) return isam::Ok;
  // Disk names fold the base name's case: "Kra" and "kra" are one file.
  return set.file.empty() || fileName.compare(dataFileName(set.file), Qt::CaseInsensitive) == 0 ? isam::Status(set.status)
                                                                                                : isam::Ok;
}

void checkTableLayout(const DataFileInfo& file, const void* recordTag,
                      std::string (*recordTemplate)(const DataFileInfo&)) {
  // Tables are built on every call that reaches a file: the comparison runs once per pair.
  static std::mutex mutex;
  // The tag is the address of a static in Table's constructor, so it stands for the record type.
  static std::set<std::pair<const DataFileInfo*, const void*>> checked;
  const std::lock_guard lock(mutex);
  // The pair is marked before it is compared, which is harmless as a mismatch ends the program.
  // The lock is held throughout, so recordTemplate must not build a Table itself.
  if (!checked.insert({&file, recordTag}).second) return;
  const std::string recordText = recordTemplate(file);
  isam::Template fileFields, recordFields;
  if (!isam::Template::parse(std::string(file.templateText), fileFields) ||
      !isam::Template::parse(recordText, recordFields) || !sameFields(fileFields, recordFields))
    qFatal("Table: a record of template \"%s\" is not the %.*s of \"%.*s\" (\"%.*s\")", recordText.c_str(),
           int(file.recordType.size()), file.recordType.data(), int(file.prefix.size()), file.prefix.data(),
           int(file.templateText.size()), file.templateText.data());
}

} // namespace zenfo::records
