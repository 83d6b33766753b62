/*
 * Turns the records of the two withholding files into text lines for the cancellation lists and
 * cell rows for the views, and deletes one registration by its key. Lists and views both read
 * through walkFromDate in payment-date order and take payee names from a cache made for that one
 * fill. Each cancellation line ends with its record's key, which keyOfCancellationLine recovers
 * for the delete functions. When the file or a name cannot be read, the result is empty rather
 * than partial.
 */
#include "withholding/withholding_lists.h"

#include "common/archive_errors.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/lookups/lookup_lists.h"
#include "common/lookups/name_index.h"
#include "common/numbers.h"
#include "withholding/cu_causale.h"

namespace zenfo {

namespace {

const QString ShortAmount = QStringLiteral("###,##0.00");
const QString LongAmount = QStringLiteral("###,###,##0.00");
const QString RatePattern = QStringLiteral("#0.00");
constexpr int LineNameWidth = 30;
constexpr int LineAmountWidth = 13;
// The key is read back from the right end of the line, so the width of this gap does not affect
// keyOfCancellationLine.
const QString KeyGap = QString(30, u' ');

// An amount right-aligned in its column; a wider one is never cut, it widens the line.
QString lineAmount(double value) {
  return formatNumber(Currency::fromDouble(value), ShortAmount).rightJustified(LineAmountWidth, u' ');
}

// A name longer than 30 characters is not cut: it pushes the amounts to the right, while the key
// stays at the end of the line.
QString lineStart(const QString& paymentDate, const QString& supplierName) {
  return keyToDateText(paymentDate) + u' ' + supplierName.leftJustified(LineNameWidth, u' ');
}

ViewCell left(const QString& text) { return {text, false}; }
ViewCell amountCell(double value, const QString& pattern) {
  return {formatNumber(Currency::fromDouble(value), pattern), true};
}

// R is deduced from the line function passed in, and that choice also decides which file is
// walked.
template <typename R>
QStringList cancellationList(const QString& fromKey, QString (*line)(const R&, const QString&, const QString&)) {
  QStringList lines;
  SupplierNames names = supplierNames();
  const bool whole = walkFromDate<R>(fromKey, [&](const R& record, const QString& key) {
    const std::optional<QString> name = names(record.SupplierKey);
    if (!name) return false;
    lines << line(record, *name, key);
    return true;
  });
  // A failed name stops the walk by returning false, which walkFromDate does not count as a read
  // failure, so the cache has to be asked separately.
  return whole && !names.failed() ? lines : QStringList();
}

template <typename R>
Outcome deleteRegistration(const QString& key) {
  WorkSession session;
  if (!session.useShared<R>()) return Outcome::failure(); // the open was reported
  const Table<R> table = workingContext().tableAsOpen<R>();
  // The record is looked up before the delete so that one already gone ends in a silent refusal
  // instead of a reported error.
  const Read<R> found = table.find(key);
  if (found.status() == isam::NotFound) return Outcome::refusal({}, {}).withoutBeep();
  if (!readFinished(found.status(), WithholdingArchive, 8539)) return Outcome::failure();
  const isam::Status status = table.remove(key);
  ReportArchiveError(status, OpDelete, WithholdingArchive, 8539);
  return status == isam::Ok ? Outcome::success(key) : Outcome::failure();
}

} // namespace

SupplierNames supplierNames() { return SupplierNames(chartNames(), WithholdingListReadPosition); }

QString cuCancellationLine(const WithholdingCuRecord& record, const QString& supplierName, const QString& key) {
  return lineStart(record.PaymentDate, supplierName) + lineAmount(record.Taxable) + lineAmount(record.Withholding) +
         KeyGap + key;
}

// listItemText runs before the key is appended, so the key stays as stored. Each "&" in the name
// makes the line one character longer.
QString oldCancellationLine(const WithholdingRecord& record, const QString& supplierName, const QString& key) {
  return listItemText(lineStart(record.PaymentDate, supplierName) + lineAmount(record.Withholding)) + KeyGap + key;
}

QString keyOfCancellationLine(const QString& line) { return line.right(8); }

// Date keys start with the year, so comparing them as text follows the calendar: with endKey
// "20140228", a payment of "20140315" stops the walk and one of "20140228" is still listed. The
// date is tested before the causale, so a record past the end stops the walk even if its causale
// differs.
ViewVerdict cuViewVerdict(const WithholdingCuRecord& record, const QString& endKey, const QString& causaleEntry) {
  if (record.PaymentDate > endKey) return ViewVerdict::Stop;
  if (!causaleEntry.trimmed().isEmpty() && cuCausaleCodeOf(causaleEntry) != record.CausaleCode) return ViewVerdict::Skip;
  return ViewVerdict::List;
}

ViewVerdict oldViewVerdict(const WithholdingRecord& record, const QString& endKey) {
  return record.PaymentDate > endKey ? ViewVerdict::Stop : ViewVerdict::List;
}

ViewRow cuViewRow(const WithholdingCuRecord& record, const QString& supplierName) {
  return {left(keyToDateText(record.PaymentDate)),
          left(supplierName),
          left(record.CausaleCode),
          amountCell(record.GrossPaid, ShortAmount),
          amountCell(record.NotSubjectConventional, ShortAmount),
          amountCell(record.OtherNotSubject, ShortAmount),
          left(record.OtherNotSubjectCode),
          amountCell(record.Taxable, ShortAmount),
          amountCell(record.Withholding, ShortAmount)};
}

ViewRow oldViewRow(const WithholdingRecord& record, const QString& supplierName) {
  return {left(keyToDateText(record.PaymentDate)),
          left(listItemText(supplierName)),
          amountCell(record.SubjectAmount, LongAmount),
          amountCell(record.Rate, RatePattern),
          amountCell(record.Withholding, LongAmount),
          amountCell(record.NotSubjectAmount, LongAmount),
          amountCell(record.AmountPaid, LongAmount),
          left(listItemText(record.CausaleText))};
}

// fillView adds to the total only the records it lists, so a causale entry narrows the total as
// well as the rows.
ViewFill ListWithholdings(const QString& startKey, const QString& endKey, const QString& causaleEntry) {
  return fillView<WithholdingCuRecord>(
      startKey, [&](const WithholdingCuRecord& r) { return cuViewVerdict(r, endKey, causaleEntry); }, cuViewRow);
}

ViewFill ListOldWithholdings(const QString& startKey, const QString& endKey) {
  return fillView<WithholdingRecord>(
      startKey, [&](const WithholdingRecord& r) { return oldViewVerdict(r, endKey); }, oldViewRow);
}

QStringList FillCuCancellationList(const QString& fromKey) {
  return cancellationList(fromKey, cuCancellationLine);
}

QStringList fillOldCancellationList(const QString& fromKey) {
  return cancellationList(fromKey, oldCancellationLine);
}

// The key alone does not tell which file it belongs to: a key taken from one cancellation list
// must go to the delete function for the same record type.
Outcome DeleteCuWithholding(const QString& key) { return deleteRegistration<WithholdingCuRecord>(key); }
Outcome deleteOldWithholding(const QString& key) { return deleteRegistration<WithholdingRecord>(key); }

} // namespace zenfo
