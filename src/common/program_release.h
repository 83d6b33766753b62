// Which release of the program has worked on a data folder. Workstations that share one folder
// are upgraded one at a time: a release that meets the mark of a later one says so, in words that
// say what to do (upgrade this workstation), rather than calling what it cannot read damage.
#pragma once

#include <QString>

#include <optional>

namespace zenfo {

// This build's release: 1 stands for every version before the mark, 2 for the first that keeps
// it. A release raises it when it writes what the releases before it cannot read.
inline constexpr int ProgramRelease = 2;

// The mark's file in the data folder: the highest release that has worked there, as digits.
inline const QString ReleaseMarkName = QStringLiteral("versione.txt");

// The release the mark in `dataPath` names; nothing when there is none or it does not read as one.
[[nodiscard]] std::optional<int> releaseMarkIn(const QString& dataPath);

// What to tell an operator whose build is older than the release the mark names; empty when it is
// not.
[[nodiscard]] QString newerReleaseNotice(const QString& dataPath, int ours = ProgramRelease);

// Puts this release in the mark when the folder has none or an older one (never lowers it): false,
// with why in `error`, when it could not be written.
[[nodiscard]] bool markRelease(const QString& dataPath, QString& error, int ours = ProgramRelease);

} // namespace zenfo
