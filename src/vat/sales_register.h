// The sales VAT register of one month: the composer that turns the month's journal lines into
// the register's pages, and the run that feeds it from the sales journal "iv".
//
// Each sales document is one numbered entry (its entry line, then one amounts line per VAT line
// with the later lines as continuations); an amount outside VAT is an entry of its own with a
// dashed rule after it. The month ends with the total of the amounts outside VAT and the summary
// per VAT code, then the split-payment total when there is one. The separate sectional register
// holds the documents whose number begins with "2", the ordinary register all the others.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "common/records/journal_records.h"
#include "vat/register_line_flow.h"
#include "vat/register_page.h"
#include "vat/register_print.h"
#include "vat/register_walk.h"
#include "vat/vat_code_snapshot.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace zenfo {

// What the window asks for.
struct SalesRegisterSettings {
  int month = 1;               // 1 to 12
  bool companyHeading = true;  // "Intestazione azienda "
  SheetNumbering sheets;       // "Numerazione fogli dal n.:" and year/number
  bool numberWithYear = false; // "Stampa numero fattura/anno"
  bool sectional = false;      // "Registro sezionale separato "
  int firstNumber = 1;         // "Numero progressivo:"
  int blankTopLines = 0;       // "Salto righe iniziali:"
};

// "Salto fattura dal numero: 5- 7".
QString numberGapMessage(const NumberGap& gap);

struct SalesRegisterResult {
  RegisterPageList pages;
  int lastNumber = 0;               // the last progressive number printed; the first - 1 without entries
  std::vector<NumberGap> gaps;      // in the order met
  QStringList unknownCodes;         // journal codes no row of the table holds, once each
};

class SalesRegisterComposer {
 public:
  using CustomerName = std::function<QString(const QString& partyKey)>;

  SalesRegisterComposer(const SalesRegisterSettings& settings, const RegisterContext& context,
                        const VatCodeSnapshot& codes, CustomerName customerName);

  // The month's heading; then add() the journal's lines in index order (lines of other months or
  // of the other register are passed over); then finish().
  void start();
  void add(const SalesJournalRecord& line);
  SalesRegisterResult finish();

  // Told as they are met, while the print runs.
  std::function<void(const NumberGap&)> onGap;
  std::function<void(const QString& code)> onUnknownCode;

 private:
  bool belongs(const SalesJournalRecord& line) const;
  QString entryLine(const SalesJournalRecord& line) const;

  SalesRegisterSettings settings_;
  RegisterContext context_;
  const VatCodeSnapshot& codes_;
  CustomerName customerName_;
  QString monthText_;
  RegisterPages pages_;

  int number_ = 0;
  RegisterLineFlow flow_;
  RegisterRowSums sums_;
  Currency splitTaxable_;
  Currency splitVat_;
  Currency otherTotal_;
  SalesRegisterResult result_;
};

// Everything at once, for a list of lines at hand.
SalesRegisterResult composeSalesRegister(const SalesRegisterSettings& settings, const RegisterContext& context,
                                         const VatCodeSnapshot& codes, const std::vector<SalesJournalRecord>& lines,
                                         const SalesRegisterComposer::CustomerName& customerName);

// The sales journal's lines of `month` in the order of index 13 (registration date and
// document number), read by the engine's range scan from the month's first key. `visit` returns
// false to stop. The scan's status: 0 when every line was read or `visit` stopped it.
isam::Status scanSalesJournalMonth(int32_t salesJournal, int month, const QString& workYear,
                              const std::function<bool(const SalesJournalRecord&)>& visit);

// The print's run over the data files: the VAT table (read once, positions 777 to 801 and 7811),
// the journal opened, scanned and closed, each customer's name read once. `step` is called once
// per journal line read and stops the run when it answers false (the operator's "&Annulla").
struct SalesRegisterRun {
  SalesRegisterResult result;
  bool journalRead = false;  // opened and read to its end without a failed read
  bool cancelled = false;
  bool readFailed = false;  // an open or a read that failed (reported): nothing is printed
};
SalesRegisterRun runSalesRegister(const SalesRegisterSettings& settings, const RegisterContext& context,
                                  const std::function<void(const NumberGap&)>& onGap,
                                  const std::function<bool()>& step);

} // namespace zenfo

namespace zenfo {

// The window's fields as typed, and what it asks of the print.
struct SalesRegisterRequest {
  int month = 1;
  bool preview = false;         // "Anteprima di stampa"
  bool companyHeading = true;   // "Intestazione azienda "
  bool definitive = false;      // "Stampa definitiva"
  bool sheetNumbering = false;  // "Numerazione fogli dal n.:"
  QString firstSheet;           // text10
  bool sheetWithYear = false;   // "Stampa: <year>/numero"
  bool numberWithYear = false;  // "Stampa numero fattura/anno"
  bool sectional = false;       // "Registro sezionale separato "
  QString firstNumber;          // text2
  QString blankTopLines;        // text40
};

// Refuses sheet numbering from sheet 0 (or none): "Il numero di pagina iniziale non può essere
// zero". Done otherwise.
Outcome checkSalesRegisterRequest(const SalesRegisterRequest& request);
SalesRegisterSettings salesRegisterSettings(const SalesRegisterRequest& request, const QString& workYear);

// The register's counter: "regiv2" for the separate sectional register, else "regiv1".
std::string_view salesRegisterCounter(bool sectional);

} // namespace zenfo
