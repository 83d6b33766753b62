// The settings an installation keeps in its program folder, beside the programs: the file
// "zenfo9.ini". For now it holds the data-file password that every open of a data file passes;
// the main program, the import tool and the tests all read it through loadDataFilePassword.
#pragma once

#include <QString>

namespace zenfo {

// "<programFolder>/zenfo9.ini".
QString installationSettingsFile(const QString& programFolder);

// A data-file password as the installation stores it: 19 upper-case letters A-Z and digits.
bool isDataFilePasswordText(const QString& text);

// Reads the installation's data-file password and makes it the one every open passes
// (setDataFilePassword). False when the settings file, or a well-formed password in it, is
// missing; the password in use is then left as it was.
bool loadDataFilePassword(const QString& programFolder);

enum class PasswordSettingOutcome {
  Written, // the installation had no password: a new one is stored
  Kept,    // the installation already has one (well-formed or not): nothing is touched
  Failed,  // the settings file could not be written
};

// Gives the installation a data-file password unless it already has one. The new password is
// drawn from the system's random source, so no two installations share it and none is in the
// program's source.
PasswordSettingOutcome ensureDataFilePassword(const QString& programFolder);

} // namespace zenfo
