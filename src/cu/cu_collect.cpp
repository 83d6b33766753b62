#include "cu/cu_collect.h"

#include "common/currency.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "cu/cu_payee_rows.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zenfo {

namespace {

// A stored amount as money: nothing when it is no finite number within the money type's range.
std::optional<Currency> moneyOf(double value) {
  constexpr double limit = 922337203685477.0;
  if (!std::isfinite(value) || std::fabs(value) >= limit) return std::nullopt;
  return Currency::fromDouble(value);
}

QString amountCell(Currency value) { return formatNumber(value, u"###0.00"); }
void putIfNotZero(CuPayeeRow& row, int column, Currency value) {
  if (!value.isZero()) row.cell(column) = amountCell(value);
}

// Adds `values` into `totals` in order; false when one of them is no money.
template <size_t N>
bool addAmounts(std::array<Currency, N>& totals, const std::array<double, N>& values) {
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
  row.cell(0) = fiscalCode.isEmpty() ? QStringLiteral(" ") : fiscalCode;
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
  row.cell(16) = foreign.mid(0, 16).trimmed().toUpper();
  row.cell(17) = foreign.mid(16, 30).trimmed().toUpper();
  row.cell(18) = foreign.mid(46, 30).trimmed().toUpper();
  row.cell(19) = foreign.size() >= 3 ? foreign.right(3).trimmed().toUpper() : foreign.trimmed().toUpper();
  alignPayeeRow(row);
  return row;
}

CuCollection collectRaPayees(const std::vector<CuPayeeAccount>& payees,
                             const std::vector<CuKeyedRecord<WithholdingRecord>>& records, const QString& causaleText) {
  enum { Taxable, NotSubject, Withheld };
  std::map<QString, std::array<Currency, 3>> totals;
  for (const auto& [key, record] : records) {
    if (!addAmounts(totals[record.SupplierKey], {record.SubjectAmount, record.NotSubjectAmount, record.Withholding}))
      return {{}, key};
  }
  CuCollection collected;
  const QString causale = causaleText.left(2);
  for (const CuPayeeAccount& payee : payees) {
    const auto found = totals.find(payee.key);
    if (found == totals.end() || found->second[Withheld].isZero()) continue;
    const auto& t = found->second;
    CuPayeeRow row = collectedPayeeRow(payee.account);
    row.cell(20) = causale;
    row.cell(23) = amountCell(t[Taxable] + t[NotSubject]);
    putIfNotZero(row, 24, t[NotSubject]);
    putIfNotZero(row, 27, t[Taxable]);
    row.cell(28) = amountCell(t[Withheld]);
    collected.rows.push_back(std::move(row));
  }
  return collected;
}

CuCollection collectKraPayees(const std::vector<CuPayeeAccount>& payees,
                              const std::vector<CuKeyedRecord<WithholdingCuRecord>>& records) {
  enum { Gross, Conventional, Other, Taxable, Withheld };
  struct Group {
    QString causale;
    QString code;
    std::array<Currency, 5> totals{};
  };
  // Every payee starts with the group of the empty pair.
  std::map<QString, std::vector<Group>> groups;
  for (const auto& [key, record] : records) {
    std::vector<Group>& own = groups[record.SupplierKey];
    if (own.empty()) own.push_back({});
    const QString code = record.OtherNotSubjectCode.trimmed();
    auto group = std::find_if(own.begin(), own.end(),
                              [&](const Group& g) { return g.causale == record.CausaleCode && g.code == code; });
    if (group == own.end()) group = own.insert(own.end(), Group{record.CausaleCode, code, {}});
    if (!addAmounts(group->totals, {record.GrossPaid, record.NotSubjectConventional, record.OtherNotSubject,
                                    record.Taxable, record.Withholding}))
      return {{}, key};
  }
  CuCollection collected;
  for (const CuPayeeAccount& payee : payees) {
    const auto found = groups.find(payee.key);
    if (found == groups.end()) continue;
    for (const Group& group : found->second) {
      const auto& t = group.totals;
      if (t[Gross].isZero() && t[Withheld].isZero()) continue;
      CuPayeeRow row = collectedPayeeRow(payee.account);
      row.cell(20) = group.causale;
      putIfNotZero(row, 23, t[Gross]);
      putIfNotZero(row, 24, t[Conventional]);
      row.cell(25) = group.code;
      putIfNotZero(row, 26, t[Other]);
      putIfNotZero(row, 27, t[Taxable]);
      putIfNotZero(row, 28, t[Withheld]);
      collected.rows.push_back(std::move(row));
    }
  }
  return collected;
}

} // namespace zenfo
