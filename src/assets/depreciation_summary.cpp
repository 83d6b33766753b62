/*
 * Adds up one year's plan quotas over the asset file and lays the sums out as fixed-width text.
 * summaryGroups walks the records and gathers the amounts, in one sum or by category or class;
 * summaryLines turns such groups into lines with their total.
 */
#include "assets/depreciation_summary.h"

#include "assets/asset_file.h"
#include "common/work_session.h"
#include "common/numbers.h"

#include <algorithm>

namespace zenfo {

namespace {

QString summaryLine(const QString& name, Currency amount) {
  const QString text = formatNumber(amount, AmountPattern);
  // A longer name is cut to 31 places, but an amount past 14 widens the line, so no digit is lost.
  return name.leftJustified(31, u' ', true) + (text.size() >= 14 ? text : text.rightJustified(14));
}

} // namespace

std::optional<std::vector<SummaryGroup>> summaryGroups(int year, bool onlyBooked, SummaryGrouping grouping) {
  std::vector<SummaryGroup> groups;
  // Present before the walk: front() needs it, and a year without quotas still gives a zero sum.
  if (grouping == SummaryGrouping::General) groups.push_back({QString(), Currency()});
  WorkSession session;
  session.useShared<AssetRecord>();
  const bool whole = walkAssets([&](const QString&, const AssetRecord& asset) {
    const int last = std::clamp<int>(asset.LastPlanRow, 0, AssetPlanRows - 1);
    for (int i = 0; i <= last; ++i) {
      if (asset.Year[size_t(i)] != year || (onlyBooked && asset.Booked[size_t(i)] != 1)) continue;
      const Currency quota = Currency::fromDouble(asset.TotalQuota[size_t(i)]);
      if (grouping == SummaryGrouping::General) {
        groups.front().amount += quota;
        continue;
      }
      const QString key = grouping == SummaryGrouping::ByCategory ? asset.AssetCategory : asset.AssetClass;
      // Names differing only in case share a group, under the first spelling met.
      auto group = std::ranges::find_if(
          groups, [&](const SummaryGroup& g) { return g.name.compare(key, Qt::CaseInsensitive) == 0; });
      if (group == groups.end())
        groups.push_back({key, quota});
      else
        group->amount += quota;
    }
    return true;
  });
  if (!whole) return std::nullopt;
  return groups;
}

QStringList summaryLines(const std::vector<SummaryGroup>& groups, SummaryGrouping grouping) {
  Currency total;
  for (const SummaryGroup& g : groups) total += g.amount;
  if (grouping == SummaryGrouping::General) return {summaryLine(QStringLiteral("Totale:"), total)};
  QStringList lines;
  for (const SummaryGroup& g : groups) lines << summaryLine(g.name, g.amount);
  // The 31 blanks set the dashes under the amounts.
  lines << QString(31, u' ') + QString(14, u'-') << summaryLine(QStringLiteral("Totale"), total);
  return lines;
}

} // namespace zenfo
