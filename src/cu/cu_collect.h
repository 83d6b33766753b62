// "Carica dati": the certification rows of the year's withholding registrations, one row per
// supplier or agent ("ra") or per supplier or agent and pair of codes ("Kra"). The collectors are
// pure: the payees in list order and the records in key order in, the rows out.
#pragma once

#include "common/records/account_record.h"
#include "common/records/withholding_records.h"
#include "cu/cu_payee_row.h"

#include "common/currency.h"

#include <QHash>
#include <QString>

#include <array>

#include <optional>
#include <string_view>
#include <vector>

namespace zenfo {

struct CuPayeeAccount {
  QString key;
  AccountRecord account;
};

template <typename R>
struct CuKeyedRecord {
  QString key;
  R record;
};

struct CuCollection {
  std::vector<CuPayeeRow> rows;
  // The key of a record whose amount is no number the money type holds: nothing is collected.
  std::optional<QString> invalidRecord;
};

// Per payee the totals of its "ra" records; a row when the withholding total is not zero. Every
// row takes `causaleText`'s first two characters as its causale.
CuCollection collectRaPayees(const std::vector<CuPayeeAccount>& payees,
                             const std::vector<CuKeyedRecord<WithholdingRecord>>& records, const QString& causaleText);

// Per payee the groups of its "Kra" records by causale code and other-not-subject code (the
// empty pair first, then in the order of their first record); a row per group whose gross or
// withholding total is not zero.
CuCollection collectKraPayees(const std::vector<CuPayeeAccount>& payees,
                              const std::vector<CuKeyedRecord<WithholdingCuRecord>>& records);

// The same collections taken record by record, in key order, as a scan hands them over: a file
// of many records is summed without being held. After a record whose amounts are no money the
// others are passed over and the collection gives that record's key and no row.
// The rows come payee by payee, in list order, so the accounts need not be held either.
class CuRaCollector {
 public:
  void add(const QString& key, const WithholdingRecord& record);
  // The key of the record that stopped the collection, if one did.
  [[nodiscard]] const std::optional<QString>& invalidRecord() const { return invalid_; }
  // At least as many rows as the payees give, whatever the list.
  qsizetype maxRows() const { return totals_.size(); }
  // Whether the payee of this account key (UTF-8) had a record: no other account gives a row.
  bool collects(std::string_view key) const { return totals_.contains(QString::fromUtf8(key.data(), qsizetype(key.size()))); }
  void appendRows(const QString& key, const AccountRecord& account, const QString& causaleText,
                  std::vector<CuPayeeRow>& rows) const;
  CuCollection rows(const std::vector<CuPayeeAccount>& payees, const QString& causaleText) const;

 private:
  QHash<QString, std::array<Currency, 3>> totals_;
  std::optional<QString> invalid_;
};

class CuKraCollector {
 public:
  void add(const QString& key, const WithholdingCuRecord& record);
  [[nodiscard]] const std::optional<QString>& invalidRecord() const { return invalid_; }
  qsizetype maxRows() const { return groupCount_; }
  bool collects(std::string_view key) const { return groups_.contains(QString::fromUtf8(key.data(), qsizetype(key.size()))); }
  void appendRows(const QString& key, const AccountRecord& account, std::vector<CuPayeeRow>& rows) const;
  CuCollection rows(const std::vector<CuPayeeAccount>& payees) const;

 private:
  struct Group {
    QString causale;
    QString code;
    std::array<Currency, 5> totals{};
  };
  QHash<QString, std::vector<Group>> groups_;
  qsizetype groupCount_ = 0;
  std::optional<QString> invalid_;
};

// The identity cells of a collected row (0 to 6, 16 to 19).
CuPayeeRow collectedPayeeRow(const AccountRecord& account);

} // namespace zenfo
