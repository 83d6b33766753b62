#include "common/lookups/name_index.h"

#include "common/archive_errors.h"
#include "common/globals.h"
#include "common/typed_text.h"

#include <array>
#include <functional>
#include <mutex>
#include <utility>

namespace zenfo {

namespace {

// The index keeps only the first 30 characters of a name, so an exact find of a longer name
// lands on the first entry sharing those; the entry named exactly is among the ones that follow
// with the same index value.
template <class R, class NameField>
Read<R> findExact(const Table<R>& names, const QString& name, NameField nameField) {
  constexpr auto index = nameIndexOf<R>();
  Read<R> read = names.find(index, name);
  if (!read) return read;
  const QString indexed = (read.record().*nameField).left(30);
  while (read.record().*nameField != name) {
    read = names.next(index);
    if (read && (read.record().*nameField).left(30) != indexed) return Read<R>{};
    if (!read) return read;
  }
  return read;
}

} // namespace

Read<AccountRecord> findChartName(const QString& name) {
  return findExact(chartNames(), name, &AccountRecord::AccountName);
}

namespace {

// The first entry on the name index that `wanted` takes, over the whole index.
Lookup findChartEntryWhere(int16_t position, ChartEntry& entry,
                           const std::function<bool(const QString& key, const AccountRecord&)>& wanted) {
  const Table<AccountRecord> chart = chartNames();
  std::optional<ChartEntry> found;
  const isam::Status ended = chart.scan(nameIndexOf<AccountRecord>(), std::nullopt, std::nullopt, Direction::Forward,
                                   [&](const Read<AccountRecord>& read) {
                                     if (!wanted(read.key, read.record())) return true;
                                     found = ChartEntry{read.key, read.record()};
                                     return false;
                                   });
  if (!readFinished(ended, chart.archive(), position)) return Lookup::Failed;
  if (!found) return Lookup::NotFound;
  entry = *found;
  return Lookup::Found;
}

} // namespace

Lookup findChartNameAnyCase(const QString& name, NameKind kind, int16_t position, ChartEntry& entry) {
  const Table<AccountRecord> chart = chartNames();
  const Read<AccountRecord> exact = findChartName(name);
  const Lookup exactly = lookUp(exact, chart, position);
  if (exactly == Lookup::Failed) return exactly;
  if (exactly == Lookup::Found && acceptsAccountType(kind, exact.record().AccountType)) {
    entry = ChartEntry{exact.key, exact.record()};
    return exactly;
  }
  // The name index keeps names as they were written, so the same name in other letters, or
  // with blanks around it, may stand anywhere in it: the whole of it is read.
  const QString same = sameNameKey(name);
  return findChartEntryWhere(position, entry, [&](const QString&, const AccountRecord& r) {
    return acceptsAccountType(kind, r.AccountType) && sameNameKey(r.AccountName) == same;
  });
}

Lookup findChartSameName(const QString& name, int16_t position, ChartEntry& entry, const QString& besides) {
  const QString same = sameNameKey(name);
  return findChartEntryWhere(position, entry, [&](const QString& key, const AccountRecord& r) {
    return key != besides && sameNameKey(r.AccountName) == same;
  });
}

Read<AssetRecord> findAssetName(const QString& name) {
  return findExact(assetNames(), name, &AssetRecord::AssetDescription);
}

namespace {
// The order of each name file, with the state of the file it was worked out for.
std::mutex keptNamesMutex;
std::array<std::pair<isam::FileStamp, NamesInOrder>, 2> keptNames;
} // namespace

NamesInOrder keptNamesOr(int slot, const std::optional<isam::FileStamp>& stamp,
                         const std::function<NamesInOrder()>& read) {
  auto& kept = keptNames.at(size_t(slot));
  if (stamp) {
    const std::lock_guard<std::mutex> lock(keptNamesMutex);
    if (kept.second && kept.first == *stamp) return kept.second;
  }
  NamesInOrder names = read();
  if (stamp && names) {
    const std::lock_guard<std::mutex> lock(keptNamesMutex);
    kept = {*stamp, names};
  }
  return names;
}

std::optional<QString> completeChartName(const QString& typed, NameKind kind) {
  // One table for the whole search: a chart that does not open is tried, and reported, once.
  const Table<AccountRecord> chart = chartNames();
  AccountRecord entry;
  if (readByName(chart, isam::Find, typed, entry) == isam::Ok && acceptsAccountType(kind, entry.AccountType) &&
      entry.AccountName == typed)
    return std::nullopt;
  // Names in another letter case or with accents stand anywhere in the index: the first in the
  // reader's order that begins with the text typed is the one offered.
  const NameOrderKey prefix(typed);
  const NamesInOrder names = namesInReaderOrder(chart, std::nullopt);
  // The type-ahead reports nothing: a read that failed completes nothing.
  if (!names) return std::nullopt;
  for (const NamedEntry& name : *names)
    if (acceptsAccountType(kind, name.type) && name.name.beginsWith(prefix)) return name.name.name();
  return std::nullopt;
}

} // namespace zenfo
