/*
 * Reads and changes record "1" of the balances file, and maps a VAT period to the slot it takes
 * its balance from and the slot it stores its own in. Each access opens the file through an
 * OpenBalances that lasts until the function returns. Reading takes no record lock; changing takes
 * the lock first, reads the record again, replaces one slot, rewrites the whole record and flushes
 * it before the lock goes.
 */
#include "vat/vat_balances.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/record_lock_wait.h"
#include "common/records/table.h"
#include "common/records/vat_balance_record.h"
#include "common/work_session.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

const std::string BalancesKey = "1";
constexpr int16_t OperatorGaveUpStatus = 10;
constexpr int16_t FileOpenPosition = 34;
constexpr int16_t FileClosePosition = 52;

// Slots count from 1: slot(0) would become an index that values.at() rejects by throwing.
VatBalanceSlots slotsOf(const VatBalanceRecord& record) {
  VatBalanceSlots held;
  for (int n = 1; n <= 13; ++n) held.slot(n) = Currency::fromDouble(record.slot(n));
  return held;
}

// Fills a fresh record from all thirteen slots, so a slot that should not change must already hold
// its stored value.
VatBalanceRecord recordOf(const VatBalanceSlots& held) {
  VatBalanceRecord record;
  for (int n = 1; n <= 13; ++n) record.slot(n) = held.slot(n).toDouble();
  return record;
}

// A missing record is a failure here, unlike in readVatBalances, because a change needs the other
// slots to write back.
[[nodiscard]] std::optional<VatBalanceSlots> readOpen(const Table<VatBalanceRecord>& balances, int16_t position) {
  const Read<VatBalanceRecord> read = balances.find(BalancesKey);
  ReportArchiveError(read.status(), OpRead, VatBalancesArchive, position);
  if (!read) return std::nullopt;
  return slotsOf(read.record());
}

// The file open for the length of one access, on a handle of its own: the record lock a change
// takes belongs to that handle alone, and a window that has the file open keeps its handle.
class OpenBalances {
 public:
  OpenBalances() : file_(session_.openFile<VatBalanceRecord>("si", FileOpenPosition, FileClosePosition)) {}
  bool ok() const { return file_.ok(); }
  const Table<VatBalanceRecord>& table() const { return file_.table; }

 private:
  WorkSession session_;
  WorkSession::File<VatBalanceRecord> file_;
};

} // namespace

// Month 5 takes slot 4 and quarter 3 slot 2; a first period would give slot 0, which does not
// exist, hence slot 13.
int previousBalanceSlot(const VatPeriod& period) {
  switch (period.kind) {
    case VatPeriodKind::Monthly:
      return period.month == 1 ? PriorYearCreditSlot : period.month - 1;
    case VatPeriodKind::Quarterly:
      return period.quarter == 1 ? PriorYearCreditSlot : period.quarter - 1;
    case VatPeriodKind::Annual:
      break;
  }
  return PriorYearCreditSlot;
}

std::optional<int> periodBalanceSlot(const VatPeriod& period) {
  switch (period.kind) {
    case VatPeriodKind::Monthly:
      return period.month;
    case VatPeriodKind::Quarterly:
      return period.quarter;
    case VatPeriodKind::Annual:
      break;
  }
  return std::nullopt;
}

VatBalancesRead readVatBalances(int16_t position) {
  const OpenBalances file;
  if (!file.ok()) return {std::nullopt, true};
  const Read<VatBalanceRecord> read = file.table().find(BalancesKey);
  ReportArchiveError(read.status(), OpRead, VatBalancesArchive, position);
  // NotFound is not a failure: `stored` stays empty and `failed` false, so the VAT position goes
  // on with a previous balance of 0.
  if (!read) return {std::nullopt, read.status() != isam::NotFound};
  return {slotsOf(read.record()), false};
}

Outcome changeVatBalanceSlot(int slot, Currency value, int16_t readPosition, int16_t writePosition) {
  const OpenBalances file;
  if (!file.ok()) return Outcome::failure();
  const Table<VatBalanceRecord> balances = file.table();
  if (const LockWait locked = waitForRecordLock(balances, BalancesKey, QStringLiteral("Il record dei saldi iva")); !locked) {
    // An operator who gave up has been told enough; a lock that cannot be had at all has not.
    if (locked.status != OperatorGaveUpStatus) ReportArchiveError(locked.status, OpWrite, VatBalancesArchive, writePosition);
    return Outcome::failure();
  }
  // Releases the lock on every return below; declared after `file`, it is destroyed first, while
  // the handle that owns the lock is still open.
  struct Unlock {
    const Table<VatBalanceRecord>& table;
    ~Unlock() { table.release(BalancesKey); }
  } unlock{balances};

  std::optional<VatBalanceSlots> held = readOpen(balances, readPosition);
  if (!held) return Outcome::failure();
  held->slot(slot) = value;
  isam::Status written = balances.put(BalancesKey, recordOf(*held), isam::Rewrite);
  // The flush runs only after a good rewrite, and its status replaces the rewrite's, so success
  // means both went through.
  if (written == isam::Ok) written = balances.flush();
  ReportArchiveError(written, OpWrite, VatBalancesArchive, writePosition);
  if (written != isam::Ok) return Outcome::failure();
  return Outcome::success();
}

} // namespace zenfo
