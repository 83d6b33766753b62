#include "common/lookups/lookup_lists.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/lookups/name_index.h"
#include "common/work_session.h"

namespace zenfo {

namespace {

constexpr int16_t ChartArchive = 1;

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

QStringList chartLookupNames(NameKind kind, const QString& from) {
  QStringList names;
  // One table for the whole list: a chart that does not open is tried, and reported, once, and
  // lists nothing.
  const Table<AccountRecord> chart = chartNames();
  if (chart.handle() == 0) return names;
  ReportArchiveError(chart.rewind(nameIndexOf<AccountRecord>()), OpRead, ChartArchive, startPosition(kind));

  // The find only places the walk; the entry it finds is listed too, so that a name the
  // type-ahead has just completed is among the ones offered. An empty field lists from the
  // first name.
  AccountRecord entry;
  if (startByName(chart, from, entry) == isam::Ok && acceptsAccountType(kind, entry.AccountType))
    names << entry.AccountName;

  if (readsFixedCount(kind)) {
    for (int read = 0; read < FixedLookupReads; ++read)
      if (readByName(chart, isam::Next, QString(), entry) == isam::Ok &&
          acceptsAccountType(kind, entry.AccountType))
        names << entry.AccountName;
  } else {
    while (names.size() < LookupPageNames && readByName(chart, isam::Next, QString(), entry) == isam::Ok)
      if (acceptsAccountType(kind, entry.AccountType)) names << entry.AccountName;
  }
  return names;
}

QStringList assetLookupNames(const QString& from) {
  // A window that has the file open keeps its handle: opening again would take it over and
  // closing would leave that window without its file.
  WorkSession session;
  if (!session.useShared<AssetRecord>()) return {}; // the open was reported

  QStringList names;
  AssetRecord asset;
  if (startByName(assetNames(), from, asset) == isam::Ok) names << asset.AssetDescription;
  for (int read = 0; read < FixedLookupReads; ++read)
    if (readByName(assetNames(), isam::Next, QString(), asset) == isam::Ok) names << asset.AssetDescription;
  return names;
}

QString listItemText(const QString& name) {
  return QString(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString nameFromListItem(const QString& item) {
  return QString(item).replace(QLatin1String("&&"), QLatin1String("&"));
}

} // namespace zenfo
