#include "common/lookups/lookup_lists.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/lookups/name_index.h"
#include "common/work_session.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace zenfo {

namespace {

constexpr int16_t ChartArchive = 1;
// Where a reading of the asset list that failed is reported.
constexpr int16_t AssetListPosition = 1108;

[[nodiscard]] int16_t startPosition(NameKind kind) {
  switch (kind) {
    case NameKind::Customer: return 1106;
    case NameKind::Supplier: return 1107;
    case NameKind::Account: return 1109;
    default: return 1105;
  }
}

bool readsFixedCount(NameKind kind) { return kind == NameKind::ChartEntry || kind == NameKind::GroupOrAccount; }

} // namespace

namespace {

// The names `list` shows of `entries` (in the reader's order) from `from` on: the entries named
// as `from` is in the reader's order (letter case and accents aside) first, then the ones after
// them, `reads` of them when given, else until `page` names are listed.
QStringList namesFrom(const std::vector<NamedEntry>& entries, const QString& from,
                      const std::function<bool(const QString& type)>& listed, std::optional<int> reads, int page) {
  QStringList names;
  auto at = entries.begin();
  if (!from.isEmpty()) {
    const NameOrderKey typed(from);
    at = std::lower_bound(entries.begin(), entries.end(), typed,
                          [](const NamedEntry& e, const NameOrderKey& t) { return e.name.compareLetters(t) < 0; });
    for (; at != entries.end() && at->name.compareLetters(typed) == 0; ++at)
      if (listed(at->type)) names << at->name.name();
  }
  if (reads) {
    for (int read = 0; read < *reads && at != entries.end(); ++read, ++at)
      if (listed(at->type)) names << at->name.name();
  } else {
    for (; names.size() < page && at != entries.end(); ++at)
      if (listed(at->type)) names << at->name.name();
  }
  return names;
}

} // namespace

QStringList chartLookupNames(NameKind kind, const QString& from) {
  // One table for the whole list: a chart that does not open is tried, and reported, once, and
  // lists nothing.
  const Table<AccountRecord> chart = chartNames();
  if (chart.handle() == 0) return {};
  ReportArchiveError(chart.rewind(nameIndexOf<AccountRecord>()), OpRead, ChartArchive, startPosition(kind));
  const NamesInOrder entries = namesInReaderOrder(chart, startPosition(kind));
  if (!entries) return {};
  // A name typed in full is among the ones offered, so that one the type-ahead has just
  // completed can be chosen. An empty field lists from the first name.
  return namesFrom(
      *entries, from, [kind](const QString& type) { return acceptsAccountType(kind, type); },
      readsFixedCount(kind) ? std::optional<int>(FixedLookupReads) : std::nullopt, LookupPageNames);
}

QStringList assetLookupNames(const QString& from) {
  // A window that has the file open keeps its handle: opening again would take it over and
  // closing would leave that window without its file.
  WorkSession session;
  if (!session.useShared<AssetRecord>()) return {}; // the open was reported
  const NamesInOrder entries = namesInReaderOrder(assetNames(), AssetListPosition);
  if (!entries) return {};
  return namesFrom(*entries, from, [](const QString&) { return true; }, FixedLookupReads, 0);
}

QString listItemText(const QString& name) {
  return QString(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString nameFromListItem(const QString& item) {
  return QString(item).replace(QLatin1String("&&"), QLatin1String("&"));
}

} // namespace zenfo
