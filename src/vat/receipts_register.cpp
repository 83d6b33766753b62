/*
 * Turns a month of receipts journal lines into the pages of a VAT register with a summary by VAT
 * code at the end. The composer must be driven in order, start, add per line, finish: add prints a
 * line and gathers its amounts, and finish prints the totals from what was gathered. Lines reach
 * it either from a vector or from the run, which first reads the VAT table, then walks the journal
 * by date into the composer and passes the walk's flags on to its caller.
 */
#include "vat/receipts_register.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "masterdata/vat_code_table.h"
#include "vat/month_ranges.h"
#include "vat/register_columns.h"

namespace zenfo {

namespace {

constexpr int ReceiptsRegisterRuleLength = 97;
constexpr int ReceiptsRegisterSummaryRuleLength = 65;
// The summary moves to a page of its own past this count, whatever the page's length.
constexpr int SummaryRoomLimit = 50;
constexpr int16_t ReceiptsRegisterFirstVatRowPosition = 837;
constexpr int16_t ReceiptsRegisterUnknownCodePosition = 862;
constexpr int16_t ReceiptsJournalArchive = 7;
constexpr int16_t ReceiptsJournalPosition = 24;

const QString ColumnLine = QStringLiteral(
    "Data   Descrizione                  Imponibile Aliq. Imposta    Totale  Note            Fuori Iva");

RegisterHeading receiptsHeading(const ReceiptsRegisterSettings& settings, const RegisterContext& context) {
  RegisterHeading heading;
  heading.blankTopLines = settings.blankTopLines;
  heading.ruleLength = ReceiptsRegisterRuleLength;
  // The month indexes MonthNames directly, so it must be a valid index before a composer is built.
  heading.title = QString(17, u' ') + QStringLiteral("REGISTRO IVA CORRISPETTIVI  ") + QStringLiteral(" Mese: ") +
                  MonthNames[size_t(settings.month)] + QStringLiteral("  Anno: ") + context.workYear;
  heading.companyBlock = settings.companyHeading;
  heading.company = context.company;
  heading.sheets = settings.sheets;
  // Set after the settings' numbering is copied: the year beside the sheet number is the work
  // year, whatever year the settings carried.
  heading.sheets.year = context.workYear;
  heading.columnHeadings = {ColumnLine};
  return heading;
}

// "dd/mm" of a yyyymmdd key.
QString dayAndMonth(const QString& dateKey) { return dateKey.mid(6, 2) + u'/' + dateKey.mid(4, 2); }

} // namespace

// The VAT code snapshot is kept by reference, so it must outlive the composer.
ReceiptsRegisterComposer::ReceiptsRegisterComposer(const ReceiptsRegisterSettings& settings, const RegisterContext& context,
                                                   const VatCodeSnapshot& codes)
    : settings_(settings),
      codes_(codes),
      monthText_(monthText(settings.month)),
      pages_(receiptsHeading(settings, context), context.linesPerPage),
      sums_(codes) {
  // The callback is looked up when a code is reported, so a caller can set onUnknownCode after
  // construction. The lambda holds this, so a composer must stay where it was built and not be
  // copied or moved.
  sums_.onUnknownCode = [this](const QString& code) {
    if (onUnknownCode) onUnknownCode(code);
  };
}

void ReceiptsRegisterComposer::start() { pages_.start(); }

void ReceiptsRegisterComposer::add(const ReceiptsJournalRecord& line) {
  // Only the month is compared here; keeping to one year is up to whoever feeds the lines.
  if (line.Month != monthText_) return;
  const Currency taxable = Currency::fromDouble(line.TaxableAmount);
  const Currency vat = Currency::fromDouble(line.VatAmount);
  const Currency other = Currency::fromDouble(line.OtherAmount);
  // The sums come before the print because they also give the note shown in the line.
  const QString note = sums_.add(line.VatCode, taxable, vat);
  // One column wider than the column line from the rate on, as the register has always been.
  pages_.print(leftColumn(dayAndMonth(line.RegistrationDateKey), 5) + QStringLiteral("  ") + leftColumn(line.Description, 30) +
               amountColumn(taxable, LineAmountPattern, 9) + QStringLiteral("  ") +
               leftColumn(rateText(leadingNumber(line.VatRateText)), 4) + amountColumn(vat, LineAmountPattern, 9) +
               amountColumn(taxable + vat, OtherAmountPattern, 10) + QStringLiteral("  ") + leftColumn(note, 15) +
               amountColumn(other, OtherAmountPattern, 10));
  otherTotal_ += other;
  // Checked after the line is printed, so a record is never split. When the month's last line
  // fills the page, the totals go under a fresh heading.
  pages_.breakIfFull();
}

// Can be called once per composer, since the pages and the result are moved out. Without any lines
// it still gives the heading, a zero total and an empty summary.
ReceiptsRegisterResult ReceiptsRegisterComposer::finish() {
  pages_.printUncounted(macronRule(ReceiptsRegisterRuleLength));
  pages_.printUncounted(QString(80, u' ') + QStringLiteral("Totale:") +
                        amountColumn(otherTotal_, LineAmountPattern, 10, ZeroAmount::Written));
  pages_.printUncounted(QString(80, u' ') + macronRule(17));
  // The closing lines above are uncounted, so the limit weighs only the heading and the journal
  // lines. With no blank top lines the heading counts 8: after 42 journal lines the count is 50
  // and the summary stays on the page, after 43 it is 51 and the summary moves, provided the page
  // is long enough to get there.
  if (pages_.lineCount() > SummaryRoomLimit) pages_.startSummaryPage(RegisterPages::ColumnHeadings::Left);

  pages_.printUncounted(QStringLiteral("T O T A L I"));
  pages_.printUncounted(QStringLiteral("Aliquota             Imponibile       Imposta        Totale"));
  Currency taxableTotal, vatTotal;
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const VatRowTotal& total = sums_.totals()[size_t(row)];
    // A row without taxable amount stays out, even with VAT.
    if (total.taxable.isZero()) continue;
    pages_.printUncounted(summaryRowLabel(codes_.row(row)) + amountColumn(total.taxable, SummaryAmountPattern, 14) +
                          amountColumn(total.vat, SummaryAmountPattern, 14) +
                          amountColumn(total.taxable + total.vat, SummaryAmountPattern, 14, ZeroAmount::Written));
    // Added after the skip above, so the foot of the table is the sum of the rows printed.
    taxableTotal += total.taxable;
    vatTotal += total.vat;
  }
  pages_.printUncounted(macronRule(ReceiptsRegisterSummaryRuleLength));
  pages_.printUncounted(QString(17, u' ') + amountColumn(taxableTotal, SummaryAmountPattern, 14) +
                        amountColumn(vatTotal, SummaryAmountPattern, 14) +
                        amountColumn(taxableTotal + vatTotal, SummaryAmountPattern, 14, ZeroAmount::Written));
  pages_.printUncounted(macronRule(ReceiptsRegisterSummaryRuleLength));
  result_.pages = pages_.takePages();
  result_.unknownCodes = sums_.unknownCodes();
  return std::move(result_);
}

// No callback is set here: codes missing from the table reach the caller through the result's
// unknownCodes.
ReceiptsRegisterResult composeReceiptsRegister(const ReceiptsRegisterSettings& settings, const RegisterContext& context,
                                               const VatCodeSnapshot& codes,
                                               const std::vector<ReceiptsJournalRecord>& lines) {
  ReceiptsRegisterComposer composer(settings, context, codes);
  composer.start();
  for (const ReceiptsJournalRecord& line : lines) composer.add(line);
  return composer.finish();
}

// Visits by the date index over the month's key ranges and, unlike add, does not compare the
// line's Month.
isam::Status scanReceiptsJournalMonth(int32_t receiptsJournal, int month, const QString& workYear,
                                 const std::function<bool(const ReceiptsJournalRecord&)>& visit) {
  return scanKeyRanges(Table<ReceiptsJournalRecord>("ic", receiptsJournal),
                       Table<ReceiptsJournalRecord>::on<&ReceiptsJournalRecord::RegistrationDateKey>,
                       monthKeyRanges(workYear, month, {0}), visit);
}

ReceiptsRegisterRun runReceiptsRegister(const ReceiptsRegisterSettings& settings, const RegisterContext& context,
                                        const std::function<bool()>& step) {
  ReceiptsRegisterRun run;
  const std::optional<VatCodeSnapshot> codes =
      VatCodeSnapshot::read(VatCodeSnapshot::consecutivePositions(ReceiptsRegisterFirstVatRowPosition));
  // Without the table no line could be matched to a code, so the run ends before the journal is
  // touched and the result stays empty.
  if (!codes) {
    run.readFailed = true;
    return run;
  }
  ReceiptsRegisterComposer composer(settings, context, *codes);
  composer.onUnknownCode = [](const QString&) {
    ReportArchiveError(isam::NotFound, OpRead, VatCodesArchive, ReceiptsRegisterUnknownCodePosition);
  };
  composer.start();
  const JournalWalk walk = walkJournalMonth<ReceiptsJournalRecord>(
      Table<ReceiptsJournalRecord>::on<&ReceiptsJournalRecord::RegistrationDateKey>,
      monthKeyRanges(context.workYear, settings.month, {0}), step,
      [&](const ReceiptsJournalRecord& line) {
        // Answering true keeps the walk going; stopping early is left to step.
        composer.add(line);
        return true;
      },
      ReceiptsJournalArchive, ReceiptsJournalPosition);
  run.cancelled = walk.cancelled;
  run.readFailed = walk.readFailed;
  // Finished even after a cancelled or failed walk, so the result may hold part of a month: look
  // at the flags before using the pages.
  run.result = composer.finish();
  return run;
}

} // namespace zenfo
