// Preparing a record read for its rewrite.
//
// A change of a record reads it, copies it, edits the copy and rewrites it. The copies below carry
// the fields the program works with; the spare fields they leave out are read and set by no
// window, and a rewritten record carries them empty or zero.
#pragma once

#include "common/records/account_record.h"
#include "common/records/param_record.h"

namespace zenfo {

// Every field, but element 0 of the three spare text arrays and of ReminderLetterLines, the spare
// numbers before PreviewZoom and the nine spare texts at the end.
ParamRecord CopyParamRecord(const ParamRecord& read);
// The account as a rewrite carries it: fields 1 to 19 and 26 to 31, not the six spare numbers 20
// to 25 nor the spare texts 32 to 41.
AccountRecord withoutSpareFields(const AccountRecord& read);

} // namespace zenfo
