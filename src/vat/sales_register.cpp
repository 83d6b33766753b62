/*
 * Turns one month of sales journal lines into the pages of a numbered register and closes them
 * with totals. runSalesRegister reads the VAT codes, walks the journal and feeds its lines to a
 * SalesRegisterComposer, which takes the note from the row sums and leaves the printing and the
 * choice of numbered entries to the line flow. The composer has to be started, fed and finished in
 * that order, and finished once, because its result is moved out. composeSalesRegister takes the
 * same path for lines already in memory. The request functions at the end turn the window's text
 * into the composer's settings.
 */
#include "vat/sales_register.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "masterdata/vat_code_table.h"
#include "vat/month_ranges.h"
#include "vat/register_columns.h"
#include "vat/register_state.h"


namespace zenfo {

namespace {

constexpr int SalesRegisterRuleLength = 97;
constexpr int SalesRegisterSummaryRuleLength = 50;
constexpr int16_t SalesRegisterUnknownCodePosition = 803;
constexpr int16_t SalesJournalArchive = 5;
constexpr int16_t SalesJournalPosition = 25;

const QString SalesRegisterColumnHeading1 = QStringLiteral(
    "N.    Data reg.   Fatt. Data                                                             Importi  ");
// The slash and a four-digit year printed after the document number take five columns, so the date
// heading stands five further right than in the plain form.
const QString ColumnHeading1WithYear = QStringLiteral(
    "N.    Data reg.   Fatt.      Data                                                        Importi  ");
const QString SalesRegisterColumnHeading2 = QStringLiteral(
    "      Ragione sociale/Descrizione   Imponibile Aliq.  Imposta    Totale Note            fuori iva");

RegisterHeading salesHeading(const SalesRegisterSettings& settings, const RegisterContext& context) {
  RegisterHeading heading;
  heading.blankTopLines = settings.blankTopLines;
  heading.ruleLength = SalesRegisterRuleLength;
  heading.title = QString(23, u' ') + QStringLiteral("REGISTRO IVA VENDITE ") + (settings.sectional ? QStringLiteral("2") : QString()) +
                  QStringLiteral("   Mese: ") + MonthNames[size_t(settings.month)] + QStringLiteral("  Anno: ") + context.workYear;
  heading.companyBlock = settings.companyHeading;
  heading.company = context.company;
  heading.sheets = settings.sheets;
  // The context's year replaces whatever year the sheet settings carried, so the sheet numbers and
  // the title name the same one.
  heading.sheets.year = context.workYear;
  heading.columnHeadings = {settings.numberWithYear ? ColumnHeading1WithYear : SalesRegisterColumnHeading1, SalesRegisterColumnHeading2};
  return heading;
}

// The number the register shows for a document: its value, the sectional "2" left out.
QString documentNumberText(const QString& documentNumber) {
  if (documentNumber.isEmpty() || leadingNumber(documentNumber) == 0) return {};
  // "20015" keeps its last four characters, "0015", and shows as 15; "00123" is read whole and
  // shows as 123.
  const QString digits = documentNumber.startsWith(u'2') ? documentNumber.right(4) : documentNumber;
  return QString::number(int64_t(leadingNumber(digits)));
}

} // namespace

QString numberGapMessage(const NumberGap& gap) {
  return QStringLiteral("Salto fattura dal numero:") + numberText(double(gap.previous)) + u'-' + numberText(double(gap.current));
}

// number_ starts one below the first number because add raises it before printing: a first number
// of 1 starts it at 0 and makes the first entry 00001. The codes are held by reference, here and
// in sums_, so they must outlive the composer.
SalesRegisterComposer::SalesRegisterComposer(const SalesRegisterSettings& settings, const RegisterContext& context,
                                             const VatCodeSnapshot& codes, CustomerName customerName)
    : settings_(settings),
      context_(context),
      codes_(codes),
      customerName_(std::move(customerName)),
      monthText_(monthText(settings.month)),
      pages_(salesHeading(settings, context), context.linesPerPage),
      number_(settings.firstNumber - 1),
      flow_(SalesRegisterRuleLength),
      sums_(codes) {
  // onUnknownCode is assigned after construction, so it is looked up when a code turns up, not
  // copied here. The captured pointer means the composer must not be moved or copied while it is
  // in use.
  sums_.onUnknownCode = [this](const QString& code) {
    if (onUnknownCode) onUnknownCode(code);
  };
}

void SalesRegisterComposer::start() { pages_.start(); }

bool SalesRegisterComposer::belongs(const SalesJournalRecord& line) const {
  // The month is compared as text, so "3" would not match "03". The second test compares two
  // yes/no answers: a number starting with "2" belongs to the sectional register, and any other,
  // an empty one included, to the ordinary register.
  return line.Month == monthText_ && line.DocumentNumber.startsWith(u'2') == settings_.sectional;
}

QString SalesRegisterComposer::entryLine(const SalesJournalRecord& line) const {
  QString entry = formatNumber(number_, u"00000") + u' ' + leftColumn(line.RegistrationDate, 10) + QStringLiteral("  ") +
                  rightColumn(documentNumberText(line.DocumentNumber), 5);
  if (settings_.numberWithYear && !line.DocumentNumber.isEmpty())
    return entry + u'/' + context_.workYear + u' ' + line.DocumentDate;
  return entry + u' ' + line.DocumentDate;
}

// The order matters: the row sums supply the note that the amounts line prints, and entryLine
// reads number_, so the number must be raised before the entry line is built.
void SalesRegisterComposer::add(const SalesJournalRecord& line) {
  if (!belongs(line)) return;
  const Currency taxable = Currency::fromDouble(line.TaxableAmount);
  const Currency vat = Currency::fromDouble(line.VatAmount);
  const Currency other = Currency::fromDouble(line.OtherAmount);

  // A line without a party key shows its own description in the name column, and no name is looked
  // up for it.
  const QString name = line.PartyKey.isEmpty() ? line.Description : customerName_(line.PartyKey);
  QString note = sums_.add(line.VatCode, taxable, vat);
  // A split-payment line stays in the row totals and is summed a second time apart; its note takes
  // the place of the VAT row's description.
  if (line.SplitPaymentFlag == QLatin1String("1")) {
    splitTaxable_ += taxable;
    splitVat_ += vat;
    note = QStringLiteral("Split payment");
  }
  otherTotal_ += other;
  ++number_;

  const QString amounts = amountColumn(taxable, LineAmountPattern, 10) + u' ' +
                          rightColumn(rateText(leadingNumber(line.VatRateText)), 4) +
                          amountColumn(vat, LineAmountPattern, 10) + amountColumn(taxable + vat, LineAmountPattern, 10) +
                          u' ' + leftColumn(note, 15) + amountColumn(other, LineAmountPattern, 10);
  const RegisterLineStep step = flow_.print(pages_, {line.DocumentNumber, entryLine(line), name, amounts, !other.isZero()});
  // The number was raised on trial, and a line that opens no entry gives it back. For a document
  // of three VAT lines after entry 7, number_ goes to 8, then twice to 9 and back to 8, so the
  // next document becomes 9.
  if (!step.numbered) --number_;
  if (step.gap) {
    result_.gaps.push_back(*step.gap);
    if (onGap) onGap(*step.gap);
  }
  pages_.breakIfFull();
}

SalesRegisterResult SalesRegisterComposer::finish() {
  pages_.printUncounted(macronRule(SalesRegisterRuleLength));
  pages_.printUncounted(QString(80, u' ') + QStringLiteral("Totale:") +
                        amountColumn(otherTotal_, LineAmountPattern, 10, ZeroAmount::Written));
  pages_.printUncounted(QString(80, u' ') + macronRule(17));
  if (pages_.lineCount() > pages_.linesPerPage() - 15) pages_.startSummaryPage();

  pages_.print(QStringLiteral("T O T A L I"));
  pages_.print(QStringLiteral("Aliquota             Imponibile       Imposta"));
  Currency taxableTotal, vatTotal;
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const VatRowTotal& total = sums_.totals()[size_t(row)];
    if (total.isZero()) continue;
    pages_.print(summaryRowLabel(codes_.row(row)) + amountColumn(total.taxable, SummaryAmountPattern, 14) + amountColumn(total.vat, SummaryAmountPattern, 14));
    taxableTotal += total.taxable;
    vatTotal += total.vat;
  }
  pages_.print(macronRule(SalesRegisterSummaryRuleLength));
  pages_.print(QString(17, u' ') + amountColumn(taxableTotal, SummaryAmountPattern, 14) +
               amountColumn(vatTotal, SummaryAmountPattern, 14));
  pages_.print(macronRule(SalesRegisterSummaryRuleLength));
  // The VAT alone decides whether this block appears, so split amounts whose VAT nets to zero
  // print nothing here. The totals above still include the split payment; nothing is taken off
  // them.
  if (!splitVat_.isZero()) {
    pages_.print(QString());
    pages_.print(QStringLiteral("Split payment    ") + amountColumn(splitTaxable_, SummaryAmountPattern, 14, ZeroAmount::Written) +
                 amountColumn(splitVat_, SummaryAmountPattern, 14, ZeroAmount::Written));
    pages_.print(macronRule(SalesRegisterSummaryRuleLength));
  }
  result_.pages = pages_.takePages();
  result_.lastNumber = number_;
  result_.unknownCodes = sums_.unknownCodes();
  return std::move(result_);
}

SalesRegisterResult composeSalesRegister(const SalesRegisterSettings& settings, const RegisterContext& context,
                                         const VatCodeSnapshot& codes, const std::vector<SalesJournalRecord>& lines,
                                         const SalesRegisterComposer::CustomerName& customerName) {
  // No callbacks are set on this composer, so gaps and unknown codes are found only in the result.
  SalesRegisterComposer composer(settings, context, codes, customerName);
  composer.start();
  for (const SalesJournalRecord& line : lines) composer.add(line);
  return composer.finish();
}

isam::Status scanSalesJournalMonth(int32_t salesJournal, int month, const QString& workYear,
                              const std::function<bool(const SalesJournalRecord&)>& visit) {
  // The {0, 5} must stay the same as in runSalesRegister, or the two would read different lines of
  // the same month.
  return scanKeyRanges(Table<SalesJournalRecord>("iv", salesJournal), Table<SalesJournalRecord>::on<&SalesJournalRecord::DateNumberKey>,
                       monthKeyRanges(workYear, month, {0, 5}), visit);
}

SalesRegisterRun runSalesRegister(const SalesRegisterSettings& settings, const RegisterContext& context,
                                  const std::function<void(const NumberGap&)>& onGap,
                                  const std::function<bool()>& step) {
  SalesRegisterRun run;
  const std::optional<VatCodeSnapshot> codes = VatCodeSnapshot::read(VatCodeSnapshot::salesRegisterPositions());
  if (!codes) {
    run.readFailed = true;
    return run;
  }
  PartyNames names(SalesJournalPosition);
  // std::ref makes the composer ask this very names object. A copy inside the std::function would
  // remember a failed read where names.failed() below could not see it.
  SalesRegisterComposer composer(settings, context, *codes, std::ref(names));
  composer.onGap = onGap;
  composer.onUnknownCode = [](const QString&) { ReportArchiveError(isam::NotFound, OpRead, VatCodesArchive, SalesRegisterUnknownCodePosition); };
  composer.start();
  // The amounts outside VAT carry the bare date, the documents the date and their number.
  const JournalWalk walk = walkJournalMonth<SalesJournalRecord>(
      Table<SalesJournalRecord>::on<&SalesJournalRecord::DateNumberKey>, monthKeyRanges(context.workYear, settings.month, {0, 5}),
      step,
      [&](const SalesJournalRecord& line) {
        composer.add(line);
        return !names.failed();
      },
      SalesJournalArchive, SalesJournalPosition);
  run.journalRead = walk.read;
  run.cancelled = walk.cancelled;
  run.readFailed = walk.readFailed;
  // The composer is finished after a cancelled or failed walk too, so the result can hold part of
  // a month with totals under it. The caller must look at cancelled and readFailed before using
  // the pages or the last number.
  run.result = composer.finish();
  return run;
}

} // namespace zenfo

namespace zenfo {

Outcome checkSalesRegisterRequest(const SalesRegisterRequest& request) {
  return checkFirstSheet(request.sheetNumbering, request.firstSheet);
}

SalesRegisterSettings salesRegisterSettings(const SalesRegisterRequest& request, const QString& workYear) {
  SalesRegisterSettings settings;
  settings.month = request.month;
  settings.companyHeading = request.companyHeading;
  settings.sheets = sheetNumbering(request.sheetNumbering, request.sheetWithYear, request.firstSheet, workYear);
  settings.numberWithYear = request.numberWithYear;
  settings.sectional = request.sectional;
  // Text that is no number becomes 0, so an empty field starts the register at 0, not at the
  // setting's default of 1.
  settings.firstNumber = request.firstNumber.toInt();
  settings.blankTopLines = request.blankTopLines.toInt();
  return settings;
}

std::string_view salesRegisterCounter(bool sectional) {
  return sectional ? SectionalSalesRegisterCounter : SalesRegisterCounter;
}

} // namespace zenfo
