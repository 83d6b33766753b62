// Reading names on the name index (index 1) of the chart of accounts ("pc": AccountName)
// and of the asset file ("ba": AssetDescription), as the name fields and the lookup lists
// do. Nothing is reported here: the caller tells a name not found (status 1) from a read that
// failed (lookUp).
#pragma once

#include "common/globals.h"
#include "common/lookups/look_up.h"
#include "common/lookups/name_kinds.h"
#include "common/records/account_record.h"
#include "common/records/asset_record.h"
#include "common/records/table.h"
#include "common/data_file_images.h"
#include "common/typed_text.h"
#include "common/working_context.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zenfo {

// The two name files, on the handles open for the company and year in use.
inline Table<AccountRecord> chartNames() { return workingContext().table<AccountRecord>(); }
inline Table<AssetRecord> assetNames() { return workingContext().table<AssetRecord>(); }

template <class R>
constexpr typename Table<R>::Index nameIndexOf() {
  if constexpr (std::is_same_v<R, AccountRecord>)
    return Table<R>::template on<&AccountRecord::AccountName>;
  else
    return Table<R>::template on<&AssetRecord::AssetDescription>;
}

// One read on the name index of `names` (isam::Find or isam::Next), into `record` only when the
// read succeeded; a record that does not convert counts as a failed read.
template <class R>
isam::Status readByName(const Table<R>& names, int mode, const QString& name, R& record, std::string* key = nullptr) {
  constexpr auto index = nameIndexOf<R>();
  const Read<R> read = mode == isam::Next ? names.next(index) : names.find(index, name);
  if (read && key) *key = read.key.toStdString();
  return read.into(record);
}

// Places the name index of `names` for a list that goes on from `from` (Table::startAt): the
// entry named `from`, into `record`, when there is one (0); status 1 when there is none, the index
// then standing where the name would; an empty `from` is the beginning of the index, before
// every name, "3" and "770" too.
template <class R>
isam::Status startByName(const Table<R>& names, const QString& from, R& record) {
  return names.startAt(nameIndexOf<R>(), from).into(record);
}

// The chart entry named exactly `name` (the whole name, even past the 30 characters the index
// holds), with its five-digit key; status 1 when there is none, the failure's status when a
// read failed.
Read<AccountRecord> findChartName(const QString& name);

// A chart entry a name find came to: its five-digit key and its record.
struct ChartEntry {
  QString key;
  AccountRecord record;
};

// The entry of `kind` named `name` in any letter case, as a party's windows find its card: the
// one named exactly when there is one, otherwise the first on the name index whose name is the
// same (sameName: letter case, blanks around it, composed accents). Found with it in `entry`;
// NotFound; Failed when a read failed, reported as a read at `position`.
Lookup findChartNameAnyCase(const QString& name, NameKind kind, int16_t position, ChartEntry& entry);

// The first entry of the chart, of any kind, whose name is the same as `name` (sameName), other
// than the one under the key `besides`: a name the office would take for that one. Reported as
// findChartNameAnyCase.
Lookup findChartSameName(const QString& name, int16_t position, ChartEntry& entry, const QString& besides = {});

// The same for an asset's description, on the asset file open in the working context.
Read<AssetRecord> findAssetName(const QString& name);

// The name index keeps names in the engine's order of values, byte by byte: capitals before small
// letters, accented letters after "z". A list or a search the operator reads takes the names in
// the order a reader expects instead (compareNames, typed_text.h): every entry of the file is
// read and put in that order, once for a state of the file.
struct NamedEntry {
  NameOrderKey name;
  QString type;  // the chart's AccountType; empty for an asset
  QString key;
  QString address, city;  // the chart's, which lists show beside the name
};
using NamesInOrder = std::shared_ptr<const std::vector<NamedEntry>>;

// Every name of `names` on its name index, in the reader's order; null when a read failed,
// reported as a read at `position` (when given). The order is kept for the state of the file it was read
// from: a later call with nothing committed to the file since, on any workstation, and the same
// file in its place (isam::fileStamp), reads nothing but the file's stamp. A list at every key of
// a name field, or an F5 over 50,000 names, then costs what it shows.
// The order kept of the name file `slot` (0 the chart, 1 the assets) when it was worked out for the
// state `stamp` (nothing: the state could not be told, nothing is kept), else `read`'s answer,
// kept for that state when it read the file whole.
[[nodiscard]] NamesInOrder keptNamesOr(int slot, const std::optional<isam::FileStamp>& stamp,
                                       const std::function<NamesInOrder()>& read);

template <class R>
[[nodiscard]] NamesInOrder namesInReaderOrder(const Table<R>& names, std::optional<int16_t> position) {
  isam::FileStamp stamp;
  const std::optional<isam::FileStamp> state =
      isam::fileStamp(names.handle(), stamp) == isam::Ok ? std::optional(stamp) : std::nullopt;
  // Stamped before the reading: a change committed meanwhile leaves an older stamp, read again
  // next time.
  return keptNamesOr(std::is_same_v<R, AccountRecord> ? 0 : 1, state, [&]() -> NamesInOrder {
    std::vector<NamedEntry> entries;
    const isam::Status ended = names.scan(nameIndexOf<R>(), std::nullopt, std::nullopt, Direction::Forward,
                                     [&](const Read<R>& read) {
                                       const R& r = read.record();
                                       if constexpr (std::is_same_v<R, AccountRecord>)
                                         entries.push_back({NameOrderKey(r.AccountName), r.AccountType, read.key, r.Address, r.City});
                                       else
                                         entries.push_back({NameOrderKey(r.AssetDescription), QString(), read.key, {}, {}});
                                       return true;
                                     });
    if (position ? !readFinished(ended, names.archive(), *position) : ended != isam::Ok) return nullptr;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const NamedEntry& a, const NamedEntry& b) { return a.name.compare(b.name) < 0; });
    return std::make_shared<const std::vector<NamedEntry>>(std::move(entries));
  });
}

// The type-ahead's search: the name a field of `kind` completes `typed` to, the first entry of
// the kind in the reader's order whose name begins with it in any letter case and accent
// (nameBeginsWith: "ros" and "ROS" complete to "Rossi Maria", "citt" to "Città Srl"). Nothing
// when `typed` itself names an entry of the kind, or when no entry begins with it.
[[nodiscard]] std::optional<QString> completeChartName(const QString& typed, NameKind kind);

} // namespace zenfo
