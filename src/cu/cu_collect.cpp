/*
 * Sums withholding records per supplier and turns the sums into certification rows. Each collector
 * works in two phases: `add` takes the records and builds totals keyed by supplier, then
 * `appendRows` looks up one account's key and writes rows from what was summed, so the records
 * must be in before rows are asked for. One collector keeps a single set of totals per supplier,
 * the other a list of groups. Both share the identity cells made by `collectedPayeeRow`, and both
 * stop at the first record with an unusable amount, whose key then replaces the rows.
 */
#include "cu/cu_collect.h"

#include "common/currency.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "cu/cu_payee_rows.h"

#include <algorithm>
#include <cmath>

namespace zenfo {

namespace {

// A stored amount as money: nothing when it is no finite number within the money type's range.
[[nodiscard]] std::optional<Currency> moneyOf(double value) {
  // The finite test has to stand beside the comparison, since a NaN compares false with the limit
  // and would pass on that test alone. The limit itself is refused, with either sign.
  constexpr double limit = 922337203685477.0;
  if (!std::isfinite(value) || std::fabs(value) >= limit) return std::nullopt;
  return Currency::fromDouble(value);
}

// Two decimals are always written, so a zero passed here gives a figure and not a blank cell;
// `putIfNotZero` is the way to leave the cell as it was.
QString amountCell(Currency value) { return formatNumber(value, u"###0.00"); }
void putIfNotZero(CuPayeeRow& row, int column, Currency value) {
  if (!value.isZero()) row.cell(column) = amountCell(value);
}

// Adds `values` into `totals` in order; false when one of them is no money.
template <size_t N>
bool addAmounts(std::array<Currency, N>& totals, const std::array<double, N>& values) {
  // The values are converted aside first, so a refused record leaves the totals as they were: with
  // 10, NaN and 2, not even the 10 is added.
  std::array<Currency, N> money{};
  for (size_t i = 0; i < N; ++i) {
    const std::optional<Currency> m = moneyOf(values[i]);
    if (!m) return false;
    money[i] = *m;
  }
  for (size_t i = 0; i < N; ++i) totals[i] += money[i];
  return true;
}

} // namespace

CuPayeeRow collectedPayeeRow(const AccountRecord& account) {
  CuPayeeRow row;
  const QString fiscalCode = account.FiscalCode.toUpper().trimmed();
  // A missing code becomes a single blank, so cell 0 is not left empty.
  row.cell(0) = fiscalCode.isEmpty() ? QStringLiteral(" ") : fiscalCode;
  // For a natural person cells 1 and 2 hold surname and first name; otherwise cell 1 holds the
  // whole account name and cells 2 to 6 are not written here.
  if (account.NaturalPersonFlag == 1) {
    row.cell(1) = account.Surname.toUpper().trimmed();
    row.cell(2) = account.FirstName.toUpper().trimmed();
    row.cell(3) = account.Sex.toUpper();
    // The blank mask is no date: it would reach the telematic file as an impossible one.
    row.cell(4) = isBlankDateMask(account.BirthDate) ? QString() : account.BirthDate;
    row.cell(5) = account.BirthPlace.toUpper();
    row.cell(6) = account.BirthProvince.toUpper();
  } else {
    row.cell(1) = account.AccountName.toUpper().trimmed();
  }
  const QString& foreign = account.ForeignPayeeData;
  // The foreign data is one text cut at fixed positions: 16 characters, then 30, then 30. A text
  // that ends early gives empty cells, because `mid` past the end returns nothing.
  row.cell(16) = foreign.mid(0, 16).trimmed().toUpper();
  row.cell(17) = foreign.mid(16, 30).trimmed().toUpper();
  row.cell(18) = foreign.mid(46, 30).trimmed().toUpper();
  // This piece is counted from the end, so its place moves with the length: in a text of 79
  // characters it is positions 76 to 78, just after the three slices above.
  row.cell(19) = foreign.size() >= 3 ? foreign.right(3).trimmed().toUpper() : foreign.trimmed().toUpper();
  alignPayeeRow(row);
  return row;
}

void CuRaCollector::add(const QString& key, const WithholdingRecord& record) {
  if (invalid_) return;
  // The order of the three amounts must match the enum in `appendRows`. Indexing the hash creates
  // zero totals for a supplier met for the first time.
  if (!addAmounts(totals_[record.SupplierKey], {record.SubjectAmount, record.NotSubjectAmount, record.Withholding}))
    invalid_ = key;
}

void CuRaCollector::appendRows(const QString& key, const AccountRecord& account, const QString& causaleText,
                               std::vector<CuPayeeRow>& rows) const {
  enum { Taxable, NotSubject, Withheld };
  const auto found = totals_.constFind(key);
  // A payee whose withholdings cancel out, say 200 and -200, gets no row even if its other totals
  // are not zero.
  if (found == totals_.cend() || (*found)[Withheld].isZero()) return;
  const auto& t = *found;
  CuPayeeRow& row = rows.emplace_back(collectedPayeeRow(account));
  row.cell(20) = causaleText.left(2);
  // These records carry no gross amount, so it is rebuilt: 800 taxable and 200 not subject give
  // 1000.00 in cell 23.
  row.cell(23) = amountCell(t[Taxable] + t[NotSubject]);
  putIfNotZero(row, 24, t[NotSubject]);
  putIfNotZero(row, 27, t[Taxable]);
  row.cell(28) = amountCell(t[Withheld]);
}

CuCollection CuRaCollector::rows(const std::vector<CuPayeeAccount>& payees, const QString& causaleText) const {
  if (invalid_) return {{}, invalid_};
  CuCollection collected;
  for (const CuPayeeAccount& payee : payees) appendRows(payee.key, payee.account, causaleText, collected.rows);
  return collected;
}

void CuKraCollector::add(const QString& key, const WithholdingCuRecord& record) {
  if (invalid_) return;
  // Every payee starts with the group of the empty pair.
  std::vector<Group>& own = groups_[record.SupplierKey];
  // The group of the empty pair is counted like the others, so `maxRows` may exceed the rows
  // really made: a first record with causale "A" brings the count to 2.
  if (own.empty()) {
    own.push_back({});
    ++groupCount_;
  }
  // Only this code is trimmed before comparing. " 7" and "7" fall in one group, while causale
  // codes must match exactly as stored.
  const QStringView code = QStringView(record.OtherNotSubjectCode).trimmed();
  auto group = std::find_if(own.begin(), own.end(),
                            [&](const Group& g) { return g.causale == record.CausaleCode && g.code == code; });
  if (group == own.end()) {
    // Inserting may move the vector's storage, so the iterator is taken again from what `insert`
    // returns.
    group = own.insert(own.end(), Group{record.CausaleCode, code.toString(), {}});
    ++groupCount_;
  }
  // The five amounts must stay in the order of the enum in `appendRows`, which reads them back by
  // position.
  if (!addAmounts(group->totals, {record.GrossPaid, record.NotSubjectConventional, record.OtherNotSubject,
                                  record.Taxable, record.Withholding}))
    invalid_ = key;
}

void CuKraCollector::appendRows(const QString& key, const AccountRecord& account, std::vector<CuPayeeRow>& rows) const {
  enum { Gross, Conventional, Other, Taxable, Withheld };
  const auto found = groups_.constFind(key);
  if (found == groups_.cend()) return;
  for (const Group& group : *found) {
    const auto& t = group.totals;
    // This also drops the group of the empty pair when no record fell into it, since its totals
    // are still zero.
    if (t[Gross].isZero() && t[Withheld].isZero()) continue;
    CuPayeeRow& row = rows.emplace_back(collectedPayeeRow(account));
    row.cell(20) = group.causale;
    putIfNotZero(row, 23, t[Gross]);
    putIfNotZero(row, 24, t[Conventional]);
    row.cell(25) = group.code;
    putIfNotZero(row, 26, t[Other]);
    putIfNotZero(row, 27, t[Taxable]);
    putIfNotZero(row, 28, t[Withheld]);
  }
}

CuCollection CuKraCollector::rows(const std::vector<CuPayeeAccount>& payees) const {
  // Rows from the records before the bad one would be partial sums, so none are given.
  if (invalid_) return {{}, invalid_};
  CuCollection collected;
  for (const CuPayeeAccount& payee : payees) appendRows(payee.key, payee.account, collected.rows);
  return collected;
}

CuCollection collectRaPayees(const std::vector<CuPayeeAccount>& payees,
                             const std::vector<CuKeyedRecord<WithholdingRecord>>& records, const QString& causaleText) {
  CuRaCollector collector;
  for (const auto& [key, record] : records) collector.add(key, record);
  return collector.rows(payees, causaleText);
}

CuCollection collectKraPayees(const std::vector<CuPayeeAccount>& payees,
                              const std::vector<CuKeyedRecord<WithholdingCuRecord>>& records) {
  CuKraCollector collector;
  for (const auto& [key, record] : records) collector.add(key, record);
  return collector.rows(payees);
}

} // namespace zenfo
