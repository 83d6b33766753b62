/*
 * Keeps one handle on "nn" and builds a short-lived table over it for each operation. A handle of
 * 0 means closed: open() must succeed before read() or store() can reach a record.
 */
#include "office/notes_page_file.h"

#include "common/data_file_access.h"
#include "common/globals.h"
#include "common/records/office_records.h"
#include "common/records/table.h"

namespace zenfo {

bool NotesPageFile::open() {
  // A failed open is reported and leaves the handle 0.
  return isOpen() || openDataFile("nn", handle_, 1291) == isam::Ok;
}

void NotesPageFile::close() {
  if (isOpen()) closeDataFile("nn", handle_, 1293);
  // Zeroing the handle makes a second close harmless, such as the destructor's after an explicit
  // one.
  handle_ = 0;
}

Lookup NotesPageFile::read(const QString& key, QString& page) const {
  if (!isOpen()) return Lookup::Failed;
  const Table<NotePageRecord> pages("nn", handle_);
  const Read<NotePageRecord> found = pages.find(key);
  const Lookup outcome = lookUp(found, pages, 1292);
  // Only Found writes to the caller's page; after NotFound or Failed it still holds its earlier
  // text.
  if (outcome == Lookup::Found) page = found.record().PageRtf;
  return outcome;
}

namespace {

NotePageRecord pageOf(const QString& richText) {
  NotePageRecord page;
  page.PageRtf = richText;
  return page;
}

} // namespace

std::optional<TextTooLong> NotesPageFile::tooLong(const QString& richText, const QString& plainText) const {
  // Measures the same record that store() writes, so the check and the write agree on length.
  return plainTextTooLong(Table<NotePageRecord>("nn", handle_).storedLength(pageOf(richText)), plainText);
}

isam::Status NotesPageFile::store(const QString& key, const QString& richText) const {
  if (!isOpen()) return isam::BadArgument;
  return Table<NotePageRecord>("nn", handle_).put(key, pageOf(richText), isam::InsertOrReplace);
}

} // namespace zenfo
