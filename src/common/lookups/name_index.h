// Reading names on the name index (index 1) of the chart of accounts (AccountFile: AccountName)
// and of the asset file (AssetFile: AssetDescription), as the name fields and the lookup lists
// do. Every call leaves the status of its last keyed-file read in IsamStatus and reports
// nothing: a failed read is a name not found.
#pragma once

#include "common/globals.h"
#include "common/lookups/name_kinds.h"
#include "common/records/account_record.h"
#include "common/records/asset_record.h"

#include <QString>
#include <optional>
#include <string>

namespace zenfo {

// One read on index 1 of `handle` (isam::Find or isam::Next), the record converted into `record`
// only when the read succeeded; a record that does not convert counts as a failed read.
template <class R>
int16_t ReadByName(int32_t handle, int mode, const QString& name, R& record, std::string* key = nullptr) {
  std::string indexValue, primaryKey;
  isam::Record values;
  int16_t status = VmxGet(handle, 1, mode, name.toStdString(), indexValue, primaryKey, values);
  R read;
  if (status == isam::Ok && !R::fromRecord(values, read)) status = isam::Corrupt;
  if (status == isam::Ok) {
    record = std::move(read);
    if (key) *key = primaryKey;
  }
  IsamStatus = status;
  return status;
}

// The chart entry named exactly `name` (the whole name, even past the 30 characters the index
// holds), into AccountReadRecord with its five-digit key; false when there is none.
bool FindChartName(const QString& name, std::string* key = nullptr);

// The same for an asset's description, into AssetReadRecord, on the asset file open in
// AssetFile.
bool FindAssetName(const QString& name, std::string* key = nullptr);

// The type-ahead's search: the name a field of `kind` completes `typed` to, walking the chart's
// name index from `typed` on to the first entry of the kind whose name begins with it (letter
// case ignored). Nothing when `typed` itself names an entry of the kind, or when no entry
// further on begins with it. Leaves AccountReadRecord alone.
std::optional<QString> CompleteChartName(const QString& typed, NameKind kind);

} // namespace zenfo
