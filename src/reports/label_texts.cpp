#include "reports/label_texts.h"

#include "common/lookups/name_cache.h"
#include "common/lookups/name_index.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {
constexpr int kKeyLength = 5;
constexpr int kColumnWidth = 31;
constexpr int kBlanksBeforeKey = 50;
// Where a chosen account that could not be read is reported.
constexpr int16_t kLabelReadPosition = 1401;
// Where a reading of the chart for the list of names that failed is reported, as the chart's
// walks report it.
constexpr int16_t kNameListPosition = 65;
} // namespace

QString typedLabelText(const std::array<QString, LabelLineCount>& lines) {
  return QStringList(lines.begin(), lines.end()).join(u'\r');
}

QString nameLabelText(const AccountRecord& account) {
  QStringList lines{account.AccountName};
  if (!account.NameLine2.isEmpty()) lines << account.NameLine2;
  lines << account.Address << account.PostCode + u' ' + account.City + u' ' + account.Province;
  return lines.join(u'\r');
}

QString nameListEntry(const QString& key, const AccountRecord& account) {
  return account.AccountName.leftJustified(kColumnWidth) + account.Address.leftJustified(kColumnWidth) +
         account.City + QString(kBlanksBeforeKey, u' ') + key;
}

QString keyOfNameListEntry(const QString& entry) { return entry.right(kKeyLength); }

namespace {
// The label of an account; an account gone from the chart since it was listed gives none.
[[nodiscard]] std::optional<QString> labelTextOf(const AccountRecord& account) { return nameLabelText(account); }
using LabelTexts = NameCache<AccountRecord, &labelTextOf>;
} // namespace

QStringList nameListEntries(const QString& accountType) {
  // The chart's names in the reader's order, kept for the state of the file: the list shows its
  // entries of the type without copying or sorting the chart again.
  const NamesInOrder names = namesInReaderOrder(accountsTable(), kNameListPosition);
  if (!names) return {};
  QStringList entries;
  for (const NamedEntry& name : *names) {
    if (name.type != accountType) continue;
    AccountRecord shown;
    shown.AccountName = name.name.name();
    shown.Address = name.address;
    shown.City = name.city;
    entries << nameListEntry(name.key, shown);
  }
  return entries;
}

QStringList nameLabelTexts(const QStringList& entries, int perName) {
  LabelTexts labels(accountsTable(), kLabelReadPosition);
  QStringList texts;
  for (const QString& entry : entries) {
    const std::optional<std::optional<QString>> text = labels(keyOfNameListEntry(entry));
    if (!text) return QStringList(); // reported: no sheet with names left out
    if (!*text) continue;
    for (int i = 0; i < perName; ++i) texts << **text;
  }
  return texts;
}

} // namespace zenfo
