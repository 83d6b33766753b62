// How the release before this one reads a swap's record: an office upgrades its workstations one at
// a time, so for days the workstations not yet upgraded meet every record this version leaves in
// the shared data folder. Its rules, as it applies them: the forms "scambio di file 1" to "3"; every
// path whole, beginning with the data folder exactly as that workstation spells it, never through
// "/../" or "/./", never ending in "/"; two fields a line, or three with a digest of 64 lowercase
// hexadecimal letters after "scambio di file 3". A record it cannot read it takes for one that may
// have moved any company: it opens none until a start settles it.
#pragma once

#include "common/company_use.h"
#include "common/file_replacement.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace zenfo::test {

struct PreviousReleaseReading {
  CompanySet companies;
  QString unlisted;
  std::vector<FileMove> moves;
};

// The record `text` as the previous release reads it on a workstation whose data folder is
// `dataPath` (with its trailing "/"); nothing where it calls the record unreadable.
[[nodiscard]] std::optional<PreviousReleaseReading> readAsThePreviousRelease(const QByteArray& text, const QString& dataPath);

// Whether the previous release refuses to open the company `code` over a record it reads as
// `reading` (nothing: unreadable): it refuses every company over an unreadable record.
[[nodiscard]] bool previousReleaseRefuses(const std::optional<PreviousReleaseReading>& reading, const QString& code);

// Every swap record left in a work folder of `dataPath`, read as the previous release reads it there:
// each readable, refusing the company `touched` and not `untouched` (empty: one touching every
// company is expected). Answers how many records it read.
int expectEveryRecordReadByThePreviousRelease(const QString& dataPath, const QString& touched, const QString& untouched);

} // namespace zenfo::test
