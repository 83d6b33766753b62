// The notes parameters as the notes windows read them: record "1" of "parnot".
#pragma once

namespace zenfo {

// Reads record "1" of "parnot" into NotesParamReadRecord, opening the file for the read and
// closing it after unless it is open already; each failing step is reported (archive 47, the
// read at 1312). On a failure the image keeps what it held.
void readNotesParameters();

} // namespace zenfo
