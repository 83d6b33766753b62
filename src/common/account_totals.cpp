#include "common/account_totals.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"

namespace zenfo {

namespace {

// Adds the taxable amount and the amount outside VAT of every line of the open journal `file`
// whose AccountKey is ExchangeCode, walking the AccountKey index (`index`, the field's number)
// and reading each line into the journal's read image. The reads are not reported: an account
// without lines simply adds nothing.
template <typename R>
Currency accountLines(int32_t file, int index, R& image) {
  Currency total;
  const std::string account = ExchangeCode.toStdString();
  std::string indexValue, primaryKey;
  isam::Record values;
  IsamStatus = VmxGet(file, index, isam::Find, account, indexValue, primaryKey, values);
  while (IsamStatus == 0) {
    if (!R::fromRecord(values, image) || image.AccountKey != ExchangeCode) break;
    total += Currency::fromDouble(image.TaxableAmount) + Currency::fromDouble(image.OtherAmount);
    IsamStatus = VmxGet(file, index, isam::Next, account, indexValue, primaryKey, values);
  }
  return total;
}

} // namespace

void SumAccountVatAmounts() {
  AccountAmountTotal = Currency();

  OpenPurchaseJournalFile();
  AccountAmountTotal += accountLines(PurchaseJournalFile, 12, PurchaseJournalReadRecord);
  ClosePurchaseJournalFile();

  OpenSalesJournalFile();
  AccountAmountTotal += accountLines(SalesJournalFile, 11, SalesJournalReadRecord);
  CloseSalesJournalFile();

  OpenReceiptsJournalFile();
  AccountAmountTotal += accountLines(ReceiptsJournalFile, 9, ReceiptsJournalReadRecord);
  CloseReceiptsJournalFile();
}

} // namespace zenfo
