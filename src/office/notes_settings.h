// The notes parameters as the notes windows read them: record "1" of "parnot".
#pragma once

namespace zenfo {

// Reads record "1" of "parnot" into NotesParamReadRecord, opening and closing the file around
// the read; each failing step is reported (archive 47, the read at 1312). On a failure the
// image keeps what it held.
void readNotesParameters();

} // namespace zenfo
