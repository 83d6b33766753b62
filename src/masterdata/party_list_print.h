// The parametric lists of customers or suppliers: one line per party in name order, with the
// columns the operator ticks, composed by the report pattern of the chart's printout.
#pragma once

#include "common/report/report_lines.h"
#include "masterdata/party_record.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zenfo {

struct PartyListColumn {
  int box;          // index of the window's column box
  const char* caption;
  const char* heading;  // blank for the second name line and the province
  int width;
  QString AccountRecord::*field;
};

// The twelve columns in the order they stand on the line (boxes 0 to 9, 13, 10).
const std::vector<PartyListColumn>& partyListColumns();

// The sum of the widths of the ticked boxes.
int partyListWidth(const std::vector<int>& boxes);

// A line of the ticked columns, each value padded to its column; a value wider than its column
// keeps one blank after it and widens the line.
QString partyListLine(const AccountRecord& record, const std::vector<int>& boxes);
QString partyListColumnHeading(const std::vector<int>& boxes);

// The rule: max(width, 70) macrons.
QString partyListRule(int width);
// "Data: dd/mm/yyyy", 20 blanks, the title, width-56 blanks, "Pag. " and the page.
QString partyListPageHeading(const QString& date, PartyKind kind, int width, int page);

// The printed list of every party of the kind with the ticked columns; none when the chart could
// not be read whole (reported).
[[nodiscard]] std::optional<ReportLines> composePartyList(PartyKind kind, const std::vector<int>& boxes);

} // namespace zenfo
