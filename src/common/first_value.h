// The small text files the program keeps beside its data files ("rr", "www", "BK.DAT", the flag files
// of the information boxes) hold one value on their first line, read as a comma-separated
// reader reads its first field.
#pragma once

#include <QString>

namespace zenfo {

// The first value of the file's first line: up to the first comma, blanks around it and a pair
// of enclosing quotes removed. False when the file cannot be read or is empty. Only the start of
// the file is read, so a large or binary file written by something else costs nothing.
// Ansi: a file written in Windows-1252 (ansi_text.h).
enum class TextEncoding { Utf8, Ansi };
[[nodiscard]] bool readFirstValue(const QString& fileName, QString& value, TextEncoding encoding = TextEncoding::Utf8);

} // namespace zenfo
