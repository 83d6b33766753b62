// Where the data files are: the data directory named by the file "rr" in the program folder, or
// the program folder itself.
#pragma once

#include <QString>

namespace zenfo {

// `folder` with one trailing "/".
QString withTrailingSlash(const QString& folder);

// The data directory, ending with "/", from the first value of "rr" in `programFolder`: that
// value as written (the parameters window writes it with its trailing "/"), or the program
// folder when "rr" is missing, unreadable, empty or "mono". Only "rr" is read; nothing is
// written or made.
//
// Beyond taking the value as written, a value is made safe to build file names on: one
// missing its trailing "/" gets it, so "Temp" or "dataz" never land beside the folder
// instead of in it; a relative one is taken from the program folder, not from wherever the
// program was started; it is cleaned once ("..", "." and doubled "/" taken out), so that every
// name built on it spells the folder one way; and one holding control characters or bytes that
// are no text (a damaged file) counts as unreadable.
QString dataPathFor(const QString& programFolder);

} // namespace zenfo
