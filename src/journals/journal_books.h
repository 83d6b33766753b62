// Where the sales and the purchase books differ for a registration and its revision: the
// journal's file, record and archive positions, and the party's due-date book. The writers and
// the revision are written once over these.
#pragma once

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/records/journal_records.h"

#include <cstdint>

namespace zenfo {

struct SalesBook {
  using Record = SalesJournalRecord;
  static constexpr const char* prefix = "iv";
  static constexpr int16_t archive = 5;
  static constexpr int16_t lineRead = 244, lineWrite = 245, lineInsert = 246;
  static constexpr int16_t typedRead = 247, typedWrite = 248, typedInsert = 250;
  static constexpr int16_t dueArchive = 17;
  static void openJournal() { OpenSalesJournalFile(); }
  static void closeJournal() { CloseSalesJournalFile(); }
  static const int32_t& journalHandle() { return SalesJournalFile; }
  static void openDues() { OpenCustomerDueFile(); }
  static void closeDues() { CloseCustomerDueFile(); }
  static const int32_t& duesHandle() { return CustomerDueFile; }
  static constexpr const char* duesPrefix = "sd";
};

struct PurchaseBook {
  using Record = PurchaseJournalRecord;
  static constexpr const char* prefix = "ia";
  static constexpr int16_t archive = 6;
  static constexpr int16_t lineRead = 267, lineWrite = 268, lineInsert = 268;
  static constexpr int16_t typedRead = 269, typedWrite = 270, typedInsert = 271;
  static constexpr int16_t dueArchive = 19;
  static void openJournal() { OpenPurchaseJournalFile(); }
  static void closeJournal() { ClosePurchaseJournalFile(); }
  static const int32_t& journalHandle() { return PurchaseJournalFile; }
  static void openDues() { OpenSupplierDueFile(); }
  static void closeDues() { CloseSupplierDueFile(); }
  static const int32_t& duesHandle() { return SupplierDueFile; }
  static constexpr const char* duesPrefix = "sf";
};

} // namespace zenfo
