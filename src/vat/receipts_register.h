// The receipts VAT register of one month: every line of the receipts journal "ic" of the month in
// date order (receipts and amounts outside VAT alike), the month's total outside VAT, then the
// summary per VAT code with its grand total. It keeps no state and writes nothing.
#pragma once

#include "common/records/journal_records.h"
#include "vat/register_page.h"
#include "vat/register_print.h"
#include "vat/register_walk.h"
#include "vat/vat_code_snapshot.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zenfo {

struct ReceiptsRegisterSettings {
  int month = 1;
  bool companyHeading = true;  // "Intestazione azienda "
  SheetNumbering sheets;
  int blankTopLines = 0;       // "Salto righe iniziali:"
};

struct ReceiptsRegisterResult {
  RegisterPageList pages;
  QStringList unknownCodes;  // journal codes no row of the table holds, once each
};

class ReceiptsRegisterComposer {
 public:
  ReceiptsRegisterComposer(const ReceiptsRegisterSettings& settings, const RegisterContext& context,
                           const VatCodeSnapshot& codes);

  void start();
  // A line of the journal in index order; lines of other months are passed over.
  void add(const ReceiptsJournalRecord& line);
  ReceiptsRegisterResult finish();

  std::function<void(const QString& code)> onUnknownCode;

 private:
  ReceiptsRegisterSettings settings_;
  const VatCodeSnapshot& codes_;
  QString monthText_;
  RegisterPages pages_;
  RegisterRowSums sums_;
  Currency otherTotal_;
  ReceiptsRegisterResult result_;
};

ReceiptsRegisterResult composeReceiptsRegister(const ReceiptsRegisterSettings& settings, const RegisterContext& context,
                                               const VatCodeSnapshot& codes,
                                               const std::vector<ReceiptsJournalRecord>& lines);

// The receipts journal's lines of `month` in registration-date order, by the engine's range scan.
isam::Status scanReceiptsJournalMonth(int32_t receiptsJournal, int month, const QString& workYear,
                                 const std::function<bool(const ReceiptsJournalRecord&)>& visit);

// The print's run over the data files: the VAT table read once (positions 837 to 861), the
// journal opened, scanned and closed, a code the table lacks reported at 862 once per print.
// `step` stops the run when it answers false.
struct ReceiptsRegisterRun {
  ReceiptsRegisterResult result;
  bool cancelled = false;
  bool readFailed = false;  // an open or a read that failed (reported): nothing is printed
};
ReceiptsRegisterRun runReceiptsRegister(const ReceiptsRegisterSettings& settings, const RegisterContext& context,
                                        const std::function<bool()>& step);

} // namespace zenfo
