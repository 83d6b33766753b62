/*
 * Instantiates the three record bases once, matching the header's extern declarations.
 */
#include "common/records/office_records.h"

namespace zenfo {

template struct RecordType<NotesParamRecord>;
template struct RecordType<AgendaRecord>;
template struct RecordType<NotePageRecord>;

} // namespace zenfo
