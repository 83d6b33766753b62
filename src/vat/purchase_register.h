// The purchase VAT register of one month: one numbered entry per registration of the purchase
// journal "ia" in date-and-protocol order, the month's total outside VAT, then a summary page
// with deductible, non-deductible and exempt VAT by code.
#pragma once

#include "common/records/journal_records.h"
#include "vat/register_columns.h"
#include "vat/register_line_flow.h"
#include "vat/register_page.h"
#include "vat/register_print.h"
#include "vat/register_walk.h"
#include "vat/sales_register.h"
#include "vat/vat_code_snapshot.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zenfo {

struct PurchaseRegisterSettings {
  int month = 1;
  bool companyHeading = true;  // "Intestazione azienda "
  SheetNumbering sheets;
  int firstNumber = 1;         // "Numero progressivo:"
  int blankTopLines = 0;       // "Salto righe iniziali:"
};

// "Salto protocollo dal numero: 5- 8".
QString protocolGapMessage(const NumberGap& gap);

struct PurchaseRegisterResult {
  RegisterPageList pages;
  int lastNumber = 0;           // the last progressive number printed; the first - 1 without entries
  std::vector<NumberGap> gaps;  // protocol gaps and steps back, in the order met
  QStringList unknownCodes;
};

class PurchaseRegisterComposer {
 public:
  using SupplierName = std::function<QString(const QString& partyKey)>;

  PurchaseRegisterComposer(const PurchaseRegisterSettings& settings, const RegisterContext& context,
                           const VatCodeSnapshot& codes, SupplierName supplierName);

  void start();
  // A journal line in index order; lines of other months are passed over.
  void add(const PurchaseJournalRecord& line);
  PurchaseRegisterResult finish();

  std::function<void(const NumberGap&)> onGap;
  std::function<void(const QString& code)> onUnknownCode;

 private:
  void summarySection(const QString& title, const std::function<bool(const VatRow&, const VatRowTotal&)>& takes,
                      ZeroAmount zero);

  PurchaseRegisterSettings settings_;
  const VatCodeSnapshot& codes_;
  SupplierName supplierName_;
  QString monthText_;
  RegisterPages pages_;
  int number_ = 0;
  RegisterLineFlow flow_;
  RegisterRowSums sums_;
  Currency otherTotal_;
  PurchaseRegisterResult result_;
};

PurchaseRegisterResult composePurchaseRegister(const PurchaseRegisterSettings& settings, const RegisterContext& context,
                                               const VatCodeSnapshot& codes,
                                               const std::vector<PurchaseJournalRecord>& lines,
                                               const PurchaseRegisterComposer::SupplierName& supplierName);

// The run over the data files: the VAT table read once (807 to 831), a code the table lacks
// reported at 833 once per print, each supplier's name read once, the month's lines by range.
struct PurchaseRegisterRun {
  PurchaseRegisterResult result;
  bool journalRead = false;
  bool cancelled = false;
  bool readFailed = false;  // an open or a read that failed (reported): nothing is printed
};
PurchaseRegisterRun runPurchaseRegister(const PurchaseRegisterSettings& settings, const RegisterContext& context,
                                        const std::function<void(const NumberGap&)>& onGap,
                                        const std::function<bool()>& step);

} // namespace zenfo
