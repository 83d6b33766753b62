#include "common/account_totals.h"

#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

// The taxable amount and the amount outside VAT of every line of one journal whose AccountKey
// is `account`, walking the AccountKey index. The reads are not reported: an account without
// lines simply adds nothing.
template <typename R>
Currency accountLines(const QString& account) {
  Currency total;
  // A journal that did not open was reported by its open and adds nothing; one a window has open
  // is read there and left open.
  WorkSession session;
  if (!session.useShared<R>()) return total;
  const Table<R> journal = workingContext().tableAsOpen<R>();
  journal.walkFrom(Table<R>::template on<&R::AccountKey>, account, Direction::Forward, [&](const Read<R>& line) {
    if (line.record.AccountKey != account) return false;
    total += Currency::fromDouble(line.record.TaxableAmount) + Currency::fromDouble(line.record.OtherAmount);
    return true;
  });
  return total;
}

} // namespace

Currency accountVatTotal(const QString& account) {
  return accountLines<PurchaseJournalRecord>(account) + accountLines<SalesJournalRecord>(account) +
         accountLines<ReceiptsJournalRecord>(account);
}

void SumAccountVatAmounts() { AccountAmountTotal = accountVatTotal(ExchangeCode); }

} // namespace zenfo
