#include "office/notes_settings.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/working_context.h"

namespace zenfo {

void readNotesParameters() {
  OpenNotesParamFile();
  const Read<NotesParamRecord> read = workingContext().table<NotesParamRecord>().find("1");
  read.into(workingContext().editNotesParameters());
  ReportArchiveError(read.status, OpRead, 47, 1312);
  CloseNotesParamFile();
}

} // namespace zenfo
