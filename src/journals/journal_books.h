// Where the sales and the purchase books differ for a registration and its revision: the
// journal's record (which names its file in the working context), its archive positions, and the
// party's due-date book. The writers and the revision are written once over these.
#pragma once

#include "common/records/journal_records.h"
#include "common/working_context.h"

#include <cstdint>

namespace zenfo {

struct SalesBook {
  using Record = SalesJournalRecord;
  using Dues = CustomerDues;
  static constexpr int16_t archive = 5;
  static constexpr int16_t lineRead = 244, lineWrite = 245, lineInsert = 246;
  static constexpr int16_t typedRead = 247, typedWrite = 248, typedInsert = 250;
  static constexpr int16_t dueArchive = 17;
};

struct PurchaseBook {
  using Record = PurchaseJournalRecord;
  using Dues = SupplierDues;
  static constexpr int16_t archive = 6;
  static constexpr int16_t lineRead = 267, lineWrite = 268, lineInsert = 268;
  static constexpr int16_t typedRead = 269, typedWrite = 270, typedInsert = 271;
  static constexpr int16_t dueArchive = 19;
};

} // namespace zenfo
