// The notes parameters as their two windows edit them: the notebook's five rows and cover, the
// notecards' eight rows, each row a caption, a colour and a caption ink. Saving re-reads the
// stored record and replaces only the fields of the window saving, so two workstations saving
// the two windows one after the other keep both saves.
#pragma once

#include "common/records/office_records.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace zenfo {

enum class NotesKind { Notebook, Notecards };

struct NotesParamRow {
  QString caption;
  int32_t colour = 0;  // RGB, red in the lowest byte
  bool white = false;  // the caption's ink: white, else black
  bool operator==(const NotesParamRow&) const = default;
};

struct NotesParamEntry {
  std::vector<NotesParamRow> rows;
  int32_t cover = 0;  // the notebook's only
  bool operator==(const NotesParamEntry&) const = default;
};

int notesRowCount(NotesKind kind);  // 5 or 8

// The rows as the window opens them: an ink other than 1 reads as black.
NotesParamEntry notesEntryFrom(const NotesParamRecord& record, NotesKind kind);
// Sets the fields of `kind` from the entry (ink 1 white, 2 black); the other kind's fields, the
// spares and the unused elements stay as `record` holds them.
void putNotesEntry(NotesParamRecord& record, const NotesParamEntry& entry, NotesKind kind);

// The save of "OK": opens "parnot" unless it is open, reads record "1" (1312), writes it with
// this kind's fields from the entry (1311), reads it again into NotesParamReadRecord (1312) and
// closes the file it opened; every failing step is reported (archive 47) and the next one goes
// on. Whether the write succeeded.
bool saveNotesParameters(NotesKind kind, const NotesParamEntry& entry);

} // namespace zenfo
