#include "assets/year_booking.h"

#include "assets/asset_change.h"
#include "assets/asset_file.h"
#include "common/work_session.h"
#include "common/numbers.h"
#include "common/typed_text.h"

namespace zenfo {

YearCheck checkSelectionYear(const QString& typed) {
  YearCheck check;
  if (typed.trimmed().isEmpty()) return check;
  const int year = typed.trimmed().toInt();
  if (year < 1940 || year > 2100) {
    check.refusal = Outcome::beepOnly(QStringLiteral("text1"));
    return check;
  }
  check.year = year;
  return check;
}

std::vector<int> selectedRows(const AssetRecord& asset, const YearSelection& selection) {
  std::vector<int> rows;
  if (asset.DisposedFlag != 0) return rows;
  if (!matchesAssetFilter(selection.category, asset.AssetCategory) ||
      !matchesAssetFilter(selection.assetClass, asset.AssetClass))
    return rows;
  const int last = std::min<int>(asset.LastPlanRow, AssetPlanRows - 1);
  for (int i = 0; i <= last; ++i)
    if (asset.Year[size_t(i)] == selection.year && asset.Booked[size_t(i)] == selection.flag) rows.push_back(i);
  return rows;
}

QString yearRowLine(const QString& description, Currency amount) {
  QString amountText = formatNumber(amount, AmountPattern);
  amountText = amountText.size() >= 14 ? amountText : QString(14 - amountText.size(), u' ') + amountText;
  QString line = description.left(30).leftJustified(31, u' ') + amountText;
  return line.replace(u'&', QStringLiteral("&&"));
}

QStringList ListYearRows(const YearSelection& selection) {
  QStringList lines;
  WorkSession session;
  session.useShared<AssetRecord>();
  std::vector<std::pair<QString, QString>> rows;  // the description, its line
  const bool whole = walkAssets([&](const QString&, const AssetRecord& asset) {
    for (int row : selectedRows(asset, selection))
      rows.push_back({asset.AssetDescription,
                      yearRowLine(asset.AssetDescription, Currency::fromDouble(asset.TotalQuota[size_t(row)]))});
    return true;
  });
  if (!whole) return {};
  // As the asset list orders descriptions, not as the index keeps them.
  sortByName(rows, [](const std::pair<QString, QString>& one) { return one.first; });
  for (const auto& [description, line] : rows) lines << line;
  return lines;
}

Outcome markYearRows(const YearSelection& selection, int16_t newFlag,
                     const std::function<void(const QString& key)>& beforeRewrite) {
  WorkSession session;
  session.useShared<AssetRecord>();
  // The assets to mark are known whole before the first is written: a register that could not be
  // read (reported) marks none of them, rather than some.
  std::vector<QString> keys;
  if (!walkAssets([&](const QString& key, const AssetRecord& asset) {
        if (!selectedRows(asset, selection).empty()) keys.push_back(key);
        return true;
      }))
    return Outcome::failure();
  Outcome result = Outcome::success();
  for (const QString& key : keys) {
    if (beforeRewrite) beforeRewrite(key);
    const Outcome written = rewriteAssetLocked(
        key,
        [&](AssetRecord& stored) {
          // Selected again in what the lock read: a row booked or changed meanwhile elsewhere
          // is taken as it now stands.
          for (int row : selectedRows(stored, selection)) stored.Booked[size_t(row)] = newFlag;
          return Outcome::success();
        },
        AssetBookingSite);
    if (written.failed()) {
      result = written;
      break;
    }
  }
  return result;
}

} // namespace zenfo
