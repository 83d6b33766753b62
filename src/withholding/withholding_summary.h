// The summary of the older-layout withholdings ("ra") of the working year: one block per supplier
// or agent with a withholding, three blocks a page, and a closing page with the grand totals.
#pragma once

#include "common/currency.h"
#include "common/records/account_record.h"
#include "common/report/report_lines.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>
#include <map>
#include <optional>
#include <vector>

namespace zenfo {

struct SupplierTotals {
  Currency paid;
  Currency notSubject;
  Currency subject;
  Currency withheld;
  SupplierTotals& operator+=(const SupplierTotals& other);
  bool operator==(const SupplierTotals&) const = default;
};

// The four totals of every payee of the working year's "ra", by account key, read in one walk of
// the file: only records whose payment date lies in `workYear` count. None when "ra" could not be
// opened or read whole (reported): no total is made of part of the file, nor of none of it.
[[nodiscard]] std::optional<std::map<QString, SupplierTotals>> SumSupplierWithholdings(const QString& workYear);

// The twelve party and amount lines of a payee's block; the amounts right-aligned after their
// labels in 15 characters, or wider when they need it.
QStringList summaryPartyLines(const AccountRecord& account, const SupplierTotals& totals);
// The four grand-total lines of the closing page.
QStringList summaryTotalLines(const SupplierTotals& grand);

struct SummaryPayee {
  QString key;
  QString name;  // as listed; what the block shows when the account can no longer be read
};

// The payees of the chart (suppliers and agents), in name order; none when the chart could not be
// read whole (reported).
[[nodiscard]] std::optional<std::vector<SummaryPayee>> withholdingPayees();
// The same payees handed to `visit` with their accounts, read in one scan of the chart's name
// index (one snapshot of it); an account that does not decode is no payee. With `wanted`, only
// the accounts whose key it accepts are read at all. False when the chart could not be read
// whole (reported): the payees visited are then not all of them.
[[nodiscard]]
bool visitWithholdingPayees(const std::function<void(const QString& key, const AccountRecord& account)>& visit,
                                          const std::function<bool(std::string_view key)>& wanted = {});
// Those of them with a withholding in `totals`; none when the totals or the chart could not be read.
[[nodiscard]]
std::optional<std::vector<SummaryPayee>> summaryPayees(const std::optional<std::map<QString, SupplierTotals>>& totals);

// The summary for `payees`, dated `today`, for `companyName`, page by page: the totals are read
// again from "ra" in one walk, and a payee whose withholding is zero by now is left out. None when
// "ra" or a payee's account could not be read (reported).
[[nodiscard]]
std::optional<ReportLines> composeWithholdingSummary(const std::vector<SummaryPayee>& payees, const QString& today,
                                                     const QString& companyName);
// The summary as it prints now: dated today, for the company in use, under the hourglass.
[[nodiscard]] std::optional<ReportLines> composeWithholdingSummary(const std::vector<SummaryPayee>& payees);

} // namespace zenfo
