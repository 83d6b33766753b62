#include "common/account_totals.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

// The taxable amount and the amount outside VAT of every line of one journal whose AccountKey
// is `account`, walking the AccountKey index. The reads are not reported: an account without
// lines simply adds nothing.
template <typename R>
Currency accountLines(const Table<R>& journal, const QString& account) {
  Currency total;
  journal.walkFrom(Table<R>::template on<&R::AccountKey>, account, Direction::Forward, [&](const Read<R>& line) {
    if (line.record.AccountKey != account) return false;
    total += Currency::fromDouble(line.record.TaxableAmount) + Currency::fromDouble(line.record.OtherAmount);
    return true;
  });
  return total;
}

} // namespace

Currency accountVatTotal(const QString& account) {
  Currency total;

  OpenPurchaseJournalFile();
  total += accountLines(workingContext().table<PurchaseJournalRecord>(), account);
  ClosePurchaseJournalFile();

  OpenSalesJournalFile();
  total += accountLines(workingContext().table<SalesJournalRecord>(), account);
  CloseSalesJournalFile();

  OpenReceiptsJournalFile();
  total += accountLines(workingContext().table<ReceiptsJournalRecord>(), account);
  CloseReceiptsJournalFile();
  return total;
}

void SumAccountVatAmounts() { AccountAmountTotal = accountVatTotal(ExchangeCode); }

} // namespace zenfo
