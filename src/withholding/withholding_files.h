// The two withholding files of the working year: "ra" (the layout up to 2014) and "Kra" (the
// certification layout), numbered together by the counter "mra".
#pragma once

#include "common/data_file_images.h"
#include "common/forms/outcome.h"
#include "common/records/table.h"
#include "common/records/withholding_records.h"
#include "common/working_context.h"

#include <QString>

#include <vector>

namespace zenfo {

inline constexpr int16_t WithholdingArchive = 37;  // "ritenute acconto"

inline Table<WithholdingRecord> withholdingTable() { return workingContext().table<WithholdingRecord>(); }
inline Table<WithholdingCuRecord> withholdingCuTable() { return workingContext().table<WithholdingCuRecord>(); }

// Inserts `record` under the next number of "mra" into its file, opened for it unless a window
// has it open. The counter stays locked from before the number is taken until the record is in
// and a file opened for it closed again, so two workstations never share a number; a number
// whose key is already taken (the counter was behind the file, or the other file used it) is
// skipped for the next one. A failed insert is reported (8852) and leaves the counter raised.
// Done carries the record's key; nothing is written when the operator gives up waiting for the
// counter.
Outcome insertWithholdingRecord(const WithholdingRecord& record);
Outcome insertWithholdingRecord(const WithholdingCuRecord& record);

enum class WithholdingOrder { Registration, PaymentDate };

// One payee's records in the file open as `table`, in registration (key) order or in payment
// date order. The status of the read: 0, or the failure that ended it.
template <typename R>
isam::Status supplierWithholdings(const Table<R>& table, const QString& supplierKey, WithholdingOrder order,
                             std::vector<R>& records) {
  auto keep = [&records](const Read<R>& read) {
    records.push_back(read.record());
    return true;
  };
  // Equal values of the supplier index come back in key order; the supplier-and-date index
  // orders one payee's records by date.
  if (order == WithholdingOrder::Registration)
    return table.scan(Table<R>::template on<&R::SupplierKey>, KeyText(supplierKey), KeyText(supplierKey),
                      Direction::Forward, keep);
  // The payee's five digits followed by the payment date's eight.
  return table.scan(Table<R>::template on<&R::SupplierDateKey>, KeyRange::withPrefix(supplierKey, 8), Direction::Forward,
                    keep);
}

} // namespace zenfo
