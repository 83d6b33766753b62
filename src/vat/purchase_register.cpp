/*
 * Composes the purchase VAT register of one month: numbered journal lines first, then summaries by
 * VAT code. runPurchaseRegister() reads the VAT codes, then walks the journal and passes its
 * records to a PurchaseRegisterComposer; composePurchaseRegister() does the same with lines
 * already in memory. The composer needs start() first, then add() for the lines in order, then
 * finish() once. Running number, protocol flow and VAT sums build up in add(), and finish() prints
 * the totals from them.
 */
#include "vat/purchase_register.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "masterdata/vat_code_table.h"
#include "vat/month_ranges.h"
#include "vat/register_columns.h"


namespace zenfo {

namespace {

constexpr int RuleLength = 98;
constexpr int SummaryRuleLength = 50;
constexpr int16_t FirstVatRowPosition = 807;
constexpr int16_t UnknownCodePosition = 833;
constexpr int16_t PurchaseRegisterArchive = 6;
constexpr int16_t PurchaseJournalPosition = 23;
// The summary's empty line holds two blanks.
const QString SummaryBlankLine = QStringLiteral("  ");

const QString ColumnHeading1 = QStringLiteral(
    "N.    Data Reg.   N.Prot. Data doc.   N.doc.                                              Importi ");
const QString ColumnHeading2 = QStringLiteral(
    "Ragione sociale/Descrizione         Imponibile Aliq.  Imposta     Totale Note           fuori iva");

RegisterHeading purchaseHeading(const PurchaseRegisterSettings& settings, const RegisterContext& context) {
  RegisterHeading heading;
  heading.blankTopLines = settings.blankTopLines;
  heading.ruleLength = RuleLength;
  heading.title = QString(23, u' ') + QStringLiteral("REGISTRO IVA ACQUISTI ") + QStringLiteral("   Mese: ") +
                  MonthNames[size_t(settings.month)] + QStringLiteral("  Anno: ") + context.workYear;
  heading.companyBlock = settings.companyHeading;
  heading.company = context.company;
  heading.sheets = settings.sheets;
  // The year on the sheets is the working year, whatever the settings held.
  heading.sheets.year = context.workYear;
  heading.columnHeadings = {ColumnHeading1, ColumnHeading2};
  return heading;
}

} // namespace

QString protocolGapMessage(const NumberGap& gap) {
  return QStringLiteral("Salto protocollo dal numero:") + numberText(double(gap.previous)) + u'-' + numberText(double(gap.current));
}

// number_ starts one below the first number because add() increments it before printing: a first
// number of 1 is stored as 0 and the first line prints 00001.
PurchaseRegisterComposer::PurchaseRegisterComposer(const PurchaseRegisterSettings& settings, const RegisterContext& context,
                                                   const VatCodeSnapshot& codes, SupplierName supplierName)
    : settings_(settings),
      codes_(codes),
      supplierName_(std::move(supplierName)),
      monthText_(monthText(settings.month)),
      pages_(purchaseHeading(settings, context), context.linesPerPage),
      number_(settings.firstNumber - 1),
      flow_(RuleLength),
      sums_(codes) {
  // onUnknownCode is looked up when a code turns out unknown, so it may be set after construction.
  // The callback holds this composer's address, so the composer must stay where it is.
  sums_.onUnknownCode = [this](const QString& code) {
    if (onUnknownCode) onUnknownCode(code);
  };
}

void PurchaseRegisterComposer::start() { pages_.start(); }

void PurchaseRegisterComposer::add(const PurchaseJournalRecord& line) {
  // A line of another month leaves before it can touch the number, the totals or the protocol
  // flow.
  if (line.Month != monthText_) return;
  // Amounts become Currency before any sum, so the totals add fixed units and not binary
  // fractions.
  const Currency taxable = Currency::fromDouble(line.TaxableAmount);
  const Currency vat = Currency::fromDouble(line.VatAmount);
  const Currency other = Currency::fromDouble(line.OtherAmount);
  const QString name = line.PartyKey.isEmpty() ? line.Causale : supplierName_(line.PartyKey);
  // One call both adds the amounts to the code's totals and returns the note printed on this line.
  const QString note = sums_.add(line.VatCode, taxable, vat);
  ++number_;
  otherTotal_ += other;

  const QString& protocol = line.ProtocolNumber;
  // A protocol without a value prints as blanks, while the flow below still receives the original
  // text.
  const int64_t protocolValue = int64_t(leadingNumber(protocol));
  // The widths 5 + 1 + 10 + 6 + 4 put 26 characters before the document date, the position of
  // "Data doc." in ColumnHeading1.
  const QString registration = formatNumber(number_, u"00000") + u' ' + leftColumn(line.RegistrationDate, 10) +
                               rightColumn(protocolValue == 0 ? QString() : QString::number(protocolValue), 6) +
                               QString(4, u' ') + line.DocumentDate + QStringLiteral("  ") + line.DocumentNumber;
  // The columns take 10 + 2 + 4 + 10 + 10 + 1 + 15 + 10 = 62 characters. That leaves 36 of
  // RuleLength's 98 for the name, and "Imponibile" starts at that position in ColumnHeading2. A
  // change of one width has to be matched in the headings.
  const QString amounts = amountColumn(taxable, LineAmountPattern, 10) + QStringLiteral("  ") +
                          leftColumn(rateText(leadingNumber(line.VatRateText)), 4) + amountColumn(vat, LineAmountPattern, 10) +
                          amountColumn(taxable + vat, LineAmountPattern, 10) + u' ' + leftColumn(note, 15) +
                          amountColumn(other, OtherAmountPattern, 10);
  const RegisterLineStep step = flow_.print(pages_, {protocol, registration, name, amounts, !other.isZero()});
  // The number had to be taken before printing because it is part of the text. If the line was not
  // numbered it is given back: 7 became 8, returns to 7, and the next line prints 8.
  if (!step.numbered) --number_;
  if (step.gap) {
    result_.gaps.push_back(*step.gap);
    if (onGap) onGap(*step.gap);
  }
  // The page is tested only after the whole journal line is out.
  pages_.breakIfFull();
}

// Prints one table of the summary: the rows that `takes` accepts, then their sums. `zero` decides
// how zero amounts appear, in the rows and in the sums alike.
void PurchaseRegisterComposer::summarySection(const QString& title,
                                              const std::function<bool(const VatRow&, const VatRowTotal&)>& takes,
                                              ZeroAmount zero) {
  pages_.printUncounted(title);
  pages_.printUncounted(QStringLiteral("Aliquota             Imponibile       Imposta"));
  Currency taxableSum, vatSum;
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const VatRow& code = codes_.row(row);
    const VatRowTotal& total = sums_.totals()[size_t(row)];
    // Skipped rows stay out of the sums too, so the foot of the table equals the rows printed
    // above it.
    if (total.isZero() || !takes(code, total)) continue;
    pages_.printUncounted(rateRowLabel(code) + amountColumn(total.taxable, SummaryAmountPattern, 14, zero) +
                          amountColumn(total.vat, SummaryAmountPattern, 14, zero));
    taxableSum += total.taxable;
    vatSum += total.vat;
  }
  pages_.printUncounted(macronRule(SummaryRuleLength));
  pages_.printUncounted(QString(17, u' ') + amountColumn(taxableSum, SummaryAmountPattern, 14, zero) +
                        amountColumn(vatSum, SummaryAmountPattern, 14, zero));
  pages_.printUncounted(macronRule(SummaryRuleLength));
}

// Closes the journal part with the total of the amounts outside VAT, then prints the three
// summaries on their own page. To be called once, since it moves the result out of the composer.
PurchaseRegisterResult PurchaseRegisterComposer::finish() {
  pages_.printUncounted(macronRule(RuleLength));
  // 81 blanks, the 7 characters of "Totale:" and an amount of 10 make 98, so the total ends at the
  // right edge of the rule, under the last column.
  pages_.printUncounted(QString(81, u' ') + QStringLiteral("Totale:") +
                        amountColumn(otherTotal_, LineAmountPattern, 10, ZeroAmount::Written));
  pages_.printUncounted(QString(81, u' ') + macronRule(17));
  pages_.startSummaryPage(RegisterPages::ColumnHeadings::Left);
  pages_.printUncounted(SummaryBlankLine);

  summarySection(QStringLiteral("IVA NORMALE"),
                 [](const VatRow& row, const VatRowTotal&) { return row.vatClass() == VatClass::Ordinary; },
                 ZeroAmount::Written);
  pages_.printUncounted(SummaryBlankLine);
  pages_.printUncounted(SummaryBlankLine);
  summarySection(QStringLiteral("IVA INDETRAIBILE"),
                 [](const VatRow& row, const VatRowTotal&) { return row.vatClass() == VatClass::NonDeductible; },
                 ZeroAmount::Blank);
  pages_.printUncounted(SummaryBlankLine);
  pages_.printUncounted(SummaryBlankLine);
  pages_.printUncounted(QStringLiteral("ESENTE - NON SOGGETTO"));
  pages_.printUncounted(QStringLiteral("Articolo           Imponibile  "));
  Currency exemptSum;
  // Rows are chosen here by their rate and not by vatClass(), unlike in the two sections above.
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const VatRow& code = codes_.row(row);
    const VatRowTotal& total = sums_.totals()[size_t(row)];
    // A row of rate 0 whatever its percent; only its taxable amount counts.
    if (!code.inUse() || code.rate != 0 || total.taxable.isZero()) continue;
    pages_.printUncounted(leftColumn(code.description, 15) + amountColumn(total.taxable, SummaryAmountPattern, 14));
    exemptSum += total.taxable;
  }
  pages_.printUncounted(macronRule(SummaryRuleLength));
  pages_.printUncounted(QString(15, u' ') + amountColumn(exemptSum, SummaryAmountPattern, 14));
  pages_.printUncounted(macronRule(SummaryRuleLength));

  // Taken after the last line is printed, as the summary belongs to the same pages.
  result_.pages = pages_.takePages();
  result_.lastNumber = number_;
  result_.unknownCodes = sums_.unknownCodes();
  // A member is not moved by a plain return, so without std::move the pages would be copied.
  return std::move(result_);
}

PurchaseRegisterResult composePurchaseRegister(const PurchaseRegisterSettings& settings, const RegisterContext& context,
                                               const VatCodeSnapshot& codes,
                                               const std::vector<PurchaseJournalRecord>& lines,
                                               const PurchaseRegisterComposer::SupplierName& supplierName) {
  PurchaseRegisterComposer composer(settings, context, codes, supplierName);
  composer.start();
  for (const PurchaseJournalRecord& line : lines) composer.add(line);
  return composer.finish();
}

PurchaseRegisterRun runPurchaseRegister(const PurchaseRegisterSettings& settings, const RegisterContext& context,
                                        const std::function<void(const NumberGap&)>& onGap,
                                        const std::function<bool()>& step) {
  PurchaseRegisterRun run;
  // Read before any page is composed: without the codes the run ends with readFailed set and an
  // empty result.
  const std::optional<VatCodeSnapshot> codes =
      VatCodeSnapshot::read(VatCodeSnapshot::consecutivePositions(FirstVatRowPosition));
  if (!codes) {
    run.readFailed = true;
    return run;
  }
  PartyNames names(PurchaseJournalPosition);
  // Passed by reference so that the composer's lookups and names.failed() below use the same
  // object; a copy would keep its failures to itself.
  PurchaseRegisterComposer composer(settings, context, *codes, std::ref(names));
  // Both callbacks are set before the first add(), which may already call them.
  composer.onGap = onGap;
  // An unknown code is reported as a record not found, and the run goes on; the code is also
  // listed in the result.
  composer.onUnknownCode = [](const QString&) {
    ReportArchiveError(isam::NotFound, OpRead, VatCodesArchive, UnknownCodePosition);
  };
  composer.start();
  // The index holds the date followed by the protocol. The digits {0, 5} cover keys with the date
  // alone and keys with a five-digit protocol after it: for March 2015, "201503" plus 2 or 7 more
  // digits.
  const JournalWalk walk = walkJournalMonth<PurchaseJournalRecord>(
      Table<PurchaseJournalRecord>::on<&PurchaseJournalRecord::DateProtocolKey>,
      monthKeyRanges(context.workYear, settings.month, {0, 5}), step,
      [&](const PurchaseJournalRecord& line) {
        composer.add(line);
        // Answers false once a name lookup has failed.
        return !names.failed();
      },
      PurchaseRegisterArchive, PurchaseJournalPosition);
  run.journalRead = walk.read;
  run.cancelled = walk.cancelled;
  run.readFailed = walk.readFailed;
  // Called after a cancelled or failed walk as well, so the result can hold a register of only
  // part of the month. The caller has to look at the flags before using the pages.
  run.result = composer.finish();
  return run;
}

} // namespace zenfo
