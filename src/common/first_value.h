// The small text files the program keeps beside its data ("rr", "www", "BK.DAT") hold one value
// on their first line, read the way a comma-separated reader takes its first field.
#pragma once

#include <QString>

namespace zenfo {

// The first value of the file's first line: blanks around it skipped, then either the text
// between a pair of double quotes (commas included) or the text up to the first comma. False
// when the file cannot be opened or is empty.
bool ReadFirstValue(const QString& fileName, QString& value);

} // namespace zenfo
