#include "office/notes_parameters.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

constexpr int16_t NotesParamArchive = 47;

struct Fields {
  std::array<QString, 11>* labels;
  std::array<int32_t, 11>* colours;
  std::array<int16_t, 11>* inks;
};

Fields fieldsOf(NotesParamRecord& r, NotesKind kind) {
  if (kind == NotesKind::Notebook) return {&r.NotebookTabLabel, &r.NotebookTabColor, &r.NotebookLabelInk};
  return {&r.NotecardTabLabel, &r.NotecardTabColor, &r.NotecardLabelInk};
}

// Record "1" read into the working image, a failed read reported (1312).
void readIntoImage(const Read<NotesParamRecord>& read) {
  ReportArchiveError(read.into(workingContext().editNotesParameters()), OpRead, NotesParamArchive, 1312);
}

Read<NotesParamRecord> findNotesRecord() { return workingContext().tableAsOpen<NotesParamRecord>().find("1"); }

} // namespace

int notesRowCount(NotesKind kind) { return kind == NotesKind::Notebook ? 5 : 8; }

NotesParamEntry notesEntryFrom(const NotesParamRecord& record, NotesKind kind) {
  NotesParamRecord copy = record;
  const Fields f = fieldsOf(copy, kind);
  NotesParamEntry entry;
  for (int i = 1; i <= notesRowCount(kind); ++i) {
    const auto at = std::size_t(i);
    entry.rows.push_back({(*f.labels)[at], (*f.colours)[at], (*f.inks)[at] == 1});
  }
  entry.cover = record.NotebookCoverColor;
  return entry;
}

void putNotesEntry(NotesParamRecord& record, const NotesParamEntry& entry, NotesKind kind) {
  const Fields f = fieldsOf(record, kind);
  for (int i = 1; i <= notesRowCount(kind) && i <= int(entry.rows.size()); ++i) {
    const auto at = std::size_t(i);
    const NotesParamRow& row = entry.rows[at - 1];
    (*f.labels)[at] = row.caption;
    (*f.colours)[at] = row.colour;
    (*f.inks)[at] = row.white ? 1 : 2;
  }
  if (kind == NotesKind::Notebook) record.NotebookCoverColor = entry.cover;
}

bool saveNotesParameters(NotesKind kind, const NotesParamEntry& entry) {
  WorkSession session;
  session.useShared<NotesParamRecord>(); // a failed open has been reported, and the steps go on
  const Read<NotesParamRecord> stored = findNotesRecord();
  readIntoImage(stored);
  // A record that is not there yet starts empty: nothing of another record leaks into it.
  NotesParamRecord written = stored.ok() ? stored.record() : NotesParamRecord{};
  putNotesEntry(written, entry, kind);
  const isam::Status status = workingContext().tableAsOpen<NotesParamRecord>().put("1", written, isam::InsertOrReplace);
  const bool saved = status == isam::Ok;
  ReportArchiveError(status, OpWrite, NotesParamArchive, 1311);
  // Read back into the working image for what the windows show; a failed read is reported there.
  readIntoImage(findNotesRecord());
  return saved;
}

} // namespace zenfo
