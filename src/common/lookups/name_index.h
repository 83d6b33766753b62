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
#include "common/working_context.h"

#include <QString>
#include <optional>
#include <string>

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
[[nodiscard]]
int16_t readByName(const Table<R>& names, int mode, const QString& name, R& record, std::string* key = nullptr) {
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
[[nodiscard]] int16_t startByName(const Table<R>& names, const QString& from, R& record) {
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

// The type-ahead's search: the name a field of `kind` completes `typed` to, walking the chart's
// name index from `typed` on to the first entry of the kind whose name begins with it (letter
// case ignored). Nothing when `typed` itself names an entry of the kind, or when no entry
// further on begins with it.
[[nodiscard]] std::optional<QString> completeChartName(const QString& typed, NameKind kind);

} // namespace zenfo
