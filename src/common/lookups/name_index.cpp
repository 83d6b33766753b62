#include "common/lookups/name_index.h"

#include "common/data_file_images.h"
#include "common/globals.h"

namespace zenfo {

namespace {

// The index keeps only the first 30 characters of a name, so an exact find of a longer name
// lands on the first entry sharing those; the entry named exactly is among the ones that follow
// with the same index value.
template <class R, class NameField>
bool findExact(const Table<R>& names, const QString& name, NameField nameField, R& into, std::string* key) {
  R record;
  std::string found;
  if (readByName(names, isam::Find, name, record, &found) != isam::Ok) return false;
  const QString indexed = (record.*nameField).left(30);
  while (record.*nameField != name) {
    if (readByName(names, isam::Next, QString(), record, &found) != isam::Ok ||
        (record.*nameField).left(30) != indexed)
      return false;
  }
  into = std::move(record);
  if (key) *key = found;
  return true;
}

} // namespace

bool findChartName(const QString& name, std::string* key) {
  return findExact(chartNames(), name, &AccountRecord::AccountName, AccountReadRecord, key);
}

bool findAssetName(const QString& name, std::string* key) {
  return findExact(assetNames(), name, &AssetRecord::AssetDescription, AssetReadRecord, key);
}

std::optional<QString> completeChartName(const QString& typed, NameKind kind) {
  const QString prefix = typed.toUpper();
  auto completes = [&](const AccountRecord& entry) {
    return acceptsAccountType(kind, entry.AccountType) && entry.AccountName.toUpper().startsWith(prefix);
  };
  AccountRecord entry;
  if (readByName(chartNames(), isam::Find, typed, entry) == isam::Ok) {
    if (acceptsAccountType(kind, entry.AccountType) && entry.AccountName == typed) return std::nullopt;
    if (completes(entry)) return entry.AccountName;  // a name longer than the index holds
  }
  // Names are in byte order and the match ignores letter case, so a miss is only certain at
  // the end of the index.
  while (readByName(chartNames(), isam::Next, QString(), entry) == isam::Ok)
    if (completes(entry)) return entry.AccountName;
  return std::nullopt;
}

} // namespace zenfo
