// The names the program reads the context's records by: read-only views of the working context's
// own (working_context.h). The procedures that read them in or change them go through the context
// (editCompany, editParameters, editNotesParameters); the shared data files are reached by record
// type through the context (table<R>(), open<R>(), close<R>(), isOpen<R>()).
#pragma once

#include "common/working_context.h"

namespace zenfo {

inline const CompanyRecord& CompanyReadRecord = workingContext().company();
inline const ParamRecord& ParamReadRecord = workingContext().parameters();
inline const NotesParamRecord& NotesParamReadRecord = workingContext().notesParameters();

} // namespace zenfo
