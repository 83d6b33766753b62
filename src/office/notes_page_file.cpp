#include "office/notes_page_file.h"

#include "common/data_file_access.h"
#include "common/globals.h"
#include "common/records/office_records.h"
#include "common/records/table.h"

namespace zenfo {

bool NotesPageFile::open() {
  if (!isOpen()) openDataFile("nn", handle_, 1291);
  return isOpen();
}

void NotesPageFile::close() {
  if (isOpen()) closeDataFile("nn", handle_, 1293);
  handle_ = 0;
}

std::optional<QString> NotesPageFile::read(const QString& key) const {
  if (!isOpen()) return std::nullopt;
  const Read<NotePageRecord> page = Table<NotePageRecord>("nn", handle_).find(key);
  if (!page.ok()) return std::nullopt;
  return page.record().PageRtf;
}

int16_t NotesPageFile::store(const QString& key, const QString& richText) const {
  if (!isOpen()) return isam::BadArgument;
  NotePageRecord page;
  page.PageRtf = richText;
  return Table<NotePageRecord>("nn", handle_).put(key, page, isam::InsertOrReplace);
}

} // namespace zenfo
