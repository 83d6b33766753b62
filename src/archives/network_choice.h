// The single-user or network choice: the text file "rr" in the program folder, read by the
// start-up to find the data directory. "mono" (or no file) keeps the data in the program
// folder; otherwise the file names the server's folder, where the program and its data are.
#pragma once

#include <QString>

namespace zenfo {

// The program file the operator points at on the server: its name on this system, and the
// name it carries in an installation shared with Windows workstations.
inline const QString ServerProgramFileName = QStringLiteral("Zenfo9-Redidaduzodi");

// The server folder "rr" names, with its closing "/"; empty for single-user, a missing or
// unreadable file.
QString readNetworkFolder();

// Whether `programFile` is the full name of the program on a server folder: its last part
// is the program's file name (with or without ".exe", in any case) after a folder. A name with
// a line break, a control character or a double quote is refused: it could not be read back
// from "rr" as written.
bool isServerProgramFile(const QString& programFile);
// The folder of such a program file, with its closing "/".
QString serverFolderOf(const QString& programFile);

// Replaces "rr" with "mono" (an empty `serverFolder`) or the server folder, as one line ending
// with a carriage return and a line feed. A folder holding a comma is written between double
// quotes, so that readers, which stop at the first comma, take it whole. Written whole
// (saveWholeFile): the old file stays until the new one is on the disk; false when it could not
// be written.
[[nodiscard]] bool writeNetworkChoice(const QString& serverFolder);

} // namespace zenfo
