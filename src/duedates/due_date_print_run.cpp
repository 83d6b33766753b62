#include "duedates/due_date_print_run.h"

#include "common/lookups/name_index.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/lookups/look_up.h"
#include "common/progress.h"
#include "common/records/account_record.h"
#include "common/working_context.h"
#include "duedates/due_date_lines.h"

namespace zenfo {

namespace {

const QString DuePrintProgressTitle = QStringLiteral("Stampa scadenzario");
// Where the party of a statement is reported when it could not be read.
constexpr int16_t PartyReadPosition = 1808;

DuePrintHeading duePrintHeading() {
  return {dateText(currentDate()), CompanyReadRecord.CompanyName};
}

} // namespace

std::optional<ReportLines> dueScheduleReport(DueBook book, DueScheduleFilter filter, const QString& startDate,
                                             const QString& endDate) {
  const Hourglass busy;
  Progress progress(DuePrintProgressTitle);
  std::vector<DueScheduleRow> rows;
  // The range read stops at the end key; the lines and pages are those of a walk of the whole
  // index that passes over the later due dates.
  const isam::Status status = walkDueDates(book, KeyRange::between(DateToKey(startDate), DateToKey(endDate)),
                                      [&](const Read<DueDateRecord>& read, const QString& name) {
                                        rows.push_back({read.record(), name});
                                        return progress.step();
                                      });
  // A book not read to the end (reported) prints no total of part of it.
  if (progress.cancelled() || status != isam::Ok) return std::nullopt;
  return composeDueSchedule(book, filter, duePrintHeading(), rows);
}

std::optional<ReportLines> dueStatementReport(DueBook book, const QString& partyName, const QString& startDate,
                                              const QString& endDate) {
  if (partyName.isEmpty()) return std::nullopt;
  const Hourglass busy;
  Progress progress(DuePrintProgressTitle);
  // In any letter case, as the name field takes it. A party that could not be read is no party
  // missing from the chart: no zero balance for it.
  ChartEntry party;
  const Lookup found = findChartNameAnyCase(partyName, NameKind::ChartEntry, PartyReadPosition, party);
  if (found == Lookup::Failed) return std::nullopt;
  std::vector<DueDateRecord> dues;
  if (found == Lookup::Found) {
    // The party's own due dates in due-date order, on its index of party and due date.
    const isam::Status status = walkDueDates(
        book, KeyRange::withPrefix(party.key, DateToKey(startDate), DateToKey(endDate)),
        [&](const Read<DueDateRecord>& read, const QString&) {
          if (read.record().PartyKey == party.key) dues.push_back(read.record());
          return progress.step();
        },
        DueWalkOrder::ByPartyDue);
    if (progress.cancelled() || status != isam::Ok) return std::nullopt;
  }
  return composeDueStatement(book, duePrintHeading(), partyName, dues);
}

} // namespace zenfo
