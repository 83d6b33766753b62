#include "office/notes_settings.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"

namespace zenfo {

void readNotesParameters() {
  WorkSession session;
  session.useShared<NotesParamRecord>(); // a failed open has been reported, and the read goes on
  const Read<NotesParamRecord> read = workingContext().tableAsOpen<NotesParamRecord>().find("1");
  ReportArchiveError(read.into(workingContext().editNotesParameters()), OpRead, 47, 1312);
}

} // namespace zenfo
