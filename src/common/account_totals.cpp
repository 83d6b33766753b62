#include "common/account_totals.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

// Where a journal that could not be read to the account's last line is reported.
constexpr int16_t AccountLinesReadPosition = 2131;

// The taxable amount and the amount outside VAT of every line of one journal whose AccountKey
// is `account`, walking the AccountKey index: an account without lines adds nothing. None when
// the journal could not be opened or read (reported).
template <typename R>
[[nodiscard]] std::optional<Currency> accountLines(const QString& account) {
  Currency total;
  // One a window has open is read there and left open.
  WorkSession session;
  if (!session.useShared<R>()) return std::nullopt;
  const Table<R> journal = workingContext().tableAsOpen<R>();
  const isam::Status status = journal.walkFrom(Table<R>::template on<&R::AccountKey>, account, Direction::Forward, [&](const Read<R>& line) {
    if (line.record().AccountKey != account) return false;
    total += Currency::fromDouble(line.record().TaxableAmount) + Currency::fromDouble(line.record().OtherAmount);
    return true;
  });
  // The walk ends past the last entry (1), or at the first line of another account (0).
  if (status != isam::NotFound && !readFinished(status, journal.archive(), AccountLinesReadPosition)) return std::nullopt;
  return total;
}

} // namespace

std::optional<Currency> accountVatTotal(const QString& account) {
  const std::optional<Currency> purchases = accountLines<PurchaseJournalRecord>(account);
  if (!purchases) return std::nullopt;
  const std::optional<Currency> sales = accountLines<SalesJournalRecord>(account);
  if (!sales) return std::nullopt;
  const std::optional<Currency> receipts = accountLines<ReceiptsJournalRecord>(account);
  if (!receipts) return std::nullopt;
  return *purchases + *sales + *receipts;
}

bool SumAccountVatAmounts() {
  const std::optional<Currency> total = accountVatTotal(ExchangeCode);
  AccountAmountTotal = total.value_or(Currency());
  return total.has_value();
}

} // namespace zenfo
