// The companies file "dataz" as the archive windows read it: a company found by its name, the
// free record a new company takes, the company list of a window. None of them touches the
// company in use (CompanyReadRecord): every record is read into a record of its own.
#pragma once

#include "common/records/company_records.h"
#include "isam/isam.h"

#include <QString>
#include <QStringList>

namespace zenfo {

// The record never held a company (empty name, SlotUsed 0) or held one that was deleted (empty
// name, SlotUsed 1).
bool isNeverUsedSlot(const CompanyRecord& record);
bool isFreeSlot(const CompanyRecord& record);

// An exact read of the name index of "dataz"; nothing is reported. The code of the record
// found (empty when none) and the engine's status of the read, for the caller to report.
struct CompanyFound {
  QString code;
  isam::Status status = isam::Ok;
};
CompanyFound findCompanyByName(const QString& name);

// The names of the companies in name order, but the company in use and the free records; none
// when the companies file cannot be read through (reported).
QStringList otherCompanyNames();
// The names of every company, the one in use among them, in name order; none, reported, when
// the file cannot be read through.
QStringList companyNames();

// Which record a new company takes. Two passes in code order: the first stops at the first
// never-used record, the second, only when the first found none, at the first freed one. A free
// record whose code still has files in the data directory (left there by a restore of an older
// company list) is passed over, so those files are never overwritten. Every
// record read counts; `countSecondPass` says whether the second pass adds to the count (the
// duplication does, the new-company window does not). A count of exactly `SlotLimit` refuses,
// so the hundredth record never takes a company through the first pass.
inline constexpr int SlotLimit = 100;
// A companies file that cannot be read through (reported) chooses nothing: readFailed.
struct SlotChoice {
  QString code;  // empty when no record is free
  int count = 0;
  bool readFailed = false;
  bool refused() const { return code.isEmpty() || count == SlotLimit; }
};
SlotChoice chooseFreeCompanySlot(bool countSecondPass);

// The codes whose files are in the data directory while the companies file has no company for
// them, in code order; none when the companies file cannot be read through (reported).
QStringList orphanedCompanyCodes();

// Rewrites the record `code` for a company that takes it: the data given, the slot in use, no
// password. A failure is reported (operation 4, "azienda", position 654); true when written.
[[nodiscard]] bool writeNewCompanyRecord(const QString& code, const CompanyRecord& data);

} // namespace zenfo
