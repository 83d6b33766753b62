// "Carica dati": the certification rows of the year's withholding registrations, one row per
// supplier or agent ("ra") or per supplier or agent and pair of codes ("Kra"). The collectors are
// pure: the payees in list order and the records in key order in, the rows out.
#pragma once

#include "common/records/account_record.h"
#include "common/records/withholding_records.h"
#include "cu/cu_payee_row.h"

#include <QString>

#include <optional>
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

// The identity cells of a collected row (0 to 6, 16 to 19).
CuPayeeRow collectedPayeeRow(const AccountRecord& account);

} // namespace zenfo
