#include "assets/depreciation_plan.h"

#include "common/dates.h"
#include "common/numbers.h"

#include <algorithm>

namespace zenfo {

namespace {

const Currency Hundred = Currency::fromWhole(100);
const Currency Cent = Currency::fromUnits(Currency::UnitsPerEuro / 100);

Currency quota(Currency cost, Currency percent) { return roundToCentHalfUp(percentOf(cost, percent)); }

// The row count of a plan at `percent` without the half year: 100 / percent to the nearest
// whole number, a true half to the even count, worked out on whole ten-thousandths so no binary
// fraction decides it.
int64_t fullRateRows(Currency percent) {
  const int64_t whole = Hundred.units();
  const int64_t p = percent.units();
  int64_t q = whole / p;
  const int64_t twiceRest = 2 * (whole % p);
  if (twiceRest > p || (twiceRest == p && q % 2 != 0)) ++q;
  return q;
}

PlanGridRow plannedRow(int index, int firstYear, Currency amount, Currency percent) {
  PlanGridRow row;
  row.number = QString::number(index + 1);
  row.year = QString::number(firstYear + index);
  row.cost = amount;
  row.ordinaryPct = percent;
  row.totalPct = percent;
  row.ordinaryQuota = quota(amount, percent);
  row.totalQuota = row.ordinaryQuota;
  return row;
}

// The last unbooked row takes what the quotas, rounded to the cent, miss of `amount`.
void balanceTo(PlanGridArray& plan, Currency amount) {
  for (int i = plan.PlanLastRow(); i >= 0; --i) {
    if (plan.row(i).booked) continue;
    plan.row(i).totalQuota += amount - plan.totalQuotaSum();
    return;
  }
}

Outcome bookedRowsRefusal() {
  return Outcome::refusal(QStringLiteral("La modifica cambierebbe righe già ammortizzate"), QString());
}

PlanResult refused(Outcome outcome) { return {std::move(outcome), {}}; }

PlanResult plan(const PlanRequest& request) {
  const Currency p = request.percent;
  std::vector<Currency> percents;
  if (!request.halfFirstYear) {
    percents.assign(std::size_t(fullRateRows(p)), p);
  } else {
    const Currency half = p / 2;
    percents.push_back(half);
    const int64_t fullRows = (Hundred - half).units() / p.units();
    percents.insert(percents.end(), std::size_t(fullRows), p);
    Currency sum;
    for (Currency x : percents) sum += x;
    if (sum < Hundred) percents.push_back(Hundred - sum);
  }

  const int firstYear = request.purchaseDate.right(4).toInt();
  std::vector<PlanGridRow> rows;
  for (std::size_t i = 0; i < percents.size(); ++i)
    rows.push_back(plannedRow(int(i), firstYear, request.amount, percents[i]));
  PlanGridArray result(std::move(rows));
  balanceTo(result, request.amount);
  return {Outcome::success(), std::move(result)};
}

[[nodiscard]] std::optional<Outcome> percentRangeRefusal(Currency percent) {
  if (percent < Currency::fromWhole(2))
    return Outcome::refusal(QStringLiteral("La percentuale non può essere minore del 2%"), QString(),
                            QStringLiteral("text9"));
  if (percent > Hundred)
    return Outcome::refusal(QStringLiteral("La percentuale non può essere maggiore del 100%"), QString(),
                            QStringLiteral("text9"));
  return std::nullopt;
}

[[nodiscard]] std::optional<Outcome> dateRefusal(const QString& purchaseDate) {
  QString date = purchaseDate;
  normaliseDateText(date);
  if (isValidDateText(date, DateYearRule::Years1900To2099)) return std::nullopt;
  return Outcome::refusal(QStringLiteral("La data inserita non è valida"), QStringLiteral("Errore"),
                          QStringLiteral("Text4"));
}

} // namespace

std::optional<Currency> planCellNumber(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || t == u"-" || t == u"," || t == u"-,") return Currency();
  Currency value;
  if (!parseAmount(t, value)) return std::nullopt;
  return value;
}

PlanGridArray PlanGridArray::fromRecord(const AssetRecord& record) {
  std::vector<PlanGridRow> rows;
  const int last = std::clamp<int>(record.LastPlanRow, 0, AssetPlanRows - 1);
  for (int i = 0; i <= last; ++i) {
    const PlanRow stored = record.planRow(i);
    PlanGridRow row;
    row.number = QString::number(i + 1);
    row.year = QString::number(stored.Year);
    row.cost = Currency::fromDouble(stored.CostBase);
    row.ordinaryPct = Currency::fromDouble(stored.OrdinaryPct);
    row.adjustPct = Currency::fromDouble(stored.AdjustPct);
    row.totalPct = Currency::fromDouble(stored.TotalPct);
    row.ordinaryQuota = Currency::fromDouble(stored.OrdinaryQuota);
    row.anticipatedPct = Currency::fromDouble(stored.AnticipatedPct);
    row.anticipatedQuota = Currency::fromDouble(stored.AnticipatedQuota);
    row.totalQuota = Currency::fromDouble(stored.TotalQuota);
    row.note = stored.RowNote;
    row.booked = stored.Booked == 1;
    rows.push_back(std::move(row));
  }
  return PlanGridArray(std::move(rows));
}

void PlanGridArray::intoRecord(AssetRecord& record) const {
  record.LastPlanRow = int16_t(std::max(0, PlanLastRow()));
  for (int i = 0; i < AssetPlanRows; ++i) {
    PlanRow stored;
    if (i < rowCount()) {
      const PlanGridRow& r = row(i);
      stored.Year = int16_t(r.year.toInt());
      stored.CostBase = r.cost.toDouble();
      stored.OrdinaryPct = r.ordinaryPct.toDouble();
      stored.AdjustPct = r.adjustPct.toDouble();
      stored.TotalPct = r.totalPct.toDouble();
      stored.OrdinaryQuota = r.ordinaryQuota.toDouble();
      stored.AnticipatedPct = r.anticipatedPct.toDouble();
      stored.AnticipatedQuota = r.anticipatedQuota.toDouble();
      stored.TotalQuota = r.totalQuota.toDouble();
      stored.RowNote = r.note;
      stored.Booked = r.booked ? 1 : 0;
    }
    record.setPlanRow(i, stored);
  }
}

std::array<int16_t, AssetPlanRows> PlanGridArray::BookedRowMarks() const {
  std::array<int16_t, AssetPlanRows> marks{};
  for (int i = 0; i < std::min(rowCount(), AssetPlanRows); ++i) marks[std::size_t(i)] = row(i).booked ? 1 : 0;
  return marks;
}

bool PlanGridArray::hasBookedRow() const {
  return std::ranges::any_of(rows_, [](const PlanGridRow& r) { return r.booked; });
}

bool PlanGridArray::hasOpenRow() const {
  return std::ranges::any_of(rows_, [](const PlanGridRow& r) { return !r.booked; });
}

Currency PlanGridArray::number(int i, int column) const {
  const PlanGridRow& r = row(i);
  switch (column) {
    case CostColumn: return r.cost;
    case OrdinaryPctColumn: return r.ordinaryPct;
    case AdjustPctColumn: return r.adjustPct;
    case TotalPctColumn: return r.totalPct;
    case OrdinaryQuotaColumn: return r.ordinaryQuota;
    case AnticipatedPctColumn: return r.anticipatedPct;
    case AnticipatedQuotaColumn: return r.anticipatedQuota;
    case TotalQuotaColumn: return r.totalQuota;
    default: return {};
  }
}

QString PlanGridArray::text(int i, int column) const {
  const PlanGridRow& r = row(i);
  switch (column) {
    case RowNumberColumn: return r.number;
    case YearColumn: return r.year;
    case NoteColumn: return r.note;
    default: return {};
  }
}

void PlanGridArray::setCell(int i, int column, const QString& typed) {
  PlanGridRow& r = row(i);
  switch (column) {
    case RowNumberColumn: r.number = typed; return;
    case YearColumn: r.year = typed; return;
    case NoteColumn: r.note = typed; return;
    default: break;
  }
  // A text that is no number leaves the figure as it was: it is never taken as 0.
  const std::optional<Currency> value = planCellNumber(typed);
  if (!value) return;
  switch (column) {
    case CostColumn: r.cost = *value; return;
    case OrdinaryPctColumn: r.ordinaryPct = *value; return;
    case AdjustPctColumn: r.adjustPct = *value; return;
    case TotalPctColumn: r.totalPct = *value; return;
    case OrdinaryQuotaColumn: r.ordinaryQuota = *value; return;
    case AnticipatedPctColumn: r.anticipatedPct = *value; return;
    case AnticipatedQuotaColumn: r.anticipatedQuota = *value; return;
    case TotalQuotaColumn: r.totalQuota = *value; return;
    default: return;
  }
}

void PlanGridArray::appendFollowingRow(Currency percent) {
  const PlanGridRow& previous = rows_.back();
  PlanGridRow next;
  next.number = QString::number(previous.number.toInt() + 1);
  next.year = QString::number(previous.year.toInt() + 1);
  next.cost = previous.cost;
  next.ordinaryPct = percent;
  next.totalPct = percent;
  next.ordinaryQuota = quota(next.cost, percent);
  next.totalQuota = next.ordinaryQuota;
  rows_.push_back(std::move(next));
}

Currency PlanGridArray::totalQuotaSum() const {
  Currency sum;
  for (const PlanGridRow& r : rows_) sum += r.totalQuota;
  return sum;
}

PlanResult BuildDepreciationPlan(const PlanRequest& request) {
  const Currency toDepreciate = request.cost - request.alreadyDepreciated;
  if (toDepreciate.isNegative())
    return refused(Outcome::refusal(QStringLiteral("Importo da ammortizzare negativo"), QString()));
  if (toDepreciate.isZero())
    return refused(Outcome::refusal(QStringLiteral("Importo da ammortizzare uguale a zero"), QString()));
  if (request.percent.isZero()) return refused(Outcome::beepOnly());
  if (request.amount.isZero()) return refused(Outcome::beepOnly());
  if (auto refusal = percentRangeRefusal(request.percent)) return refused(*refusal);
  if (auto refusal = dateRefusal(request.purchaseDate)) return refused(*refusal);
  return plan(request);
}

PlanResult buildChangedAssetPlan(const PlanRequest& request) {
  if (request.percent.isZero() || request.amount.isZero()) return refused(Outcome::beepOnly());
  if (auto refusal = percentRangeRefusal(request.percent)) return refused(*refusal);
  if (auto refusal = dateRefusal(request.purchaseDate)) return refused(*refusal);
  return plan(request);
}

namespace {

// Reshaping works on percentages of the amount the edited row distributes. A booked row counts
// by its nominal percentages while its "Totale" is what they give, give or take the rounding of
// the plan as it stood when the edit began, and otherwise by its real share of the amount (a
// last row that took a remainder). The tolerance is fixed then: rows added or dropped while
// reshaping must not turn a booked row's share from one reading to the other halfway.
class Reshaper {
 public:
  Reshaper(PlanGridArray& plan, Currency amount)
      : plan_(plan), amount_(amount), tolerance_(Cent * int64_t(plan.rowCount())) {}

  Currency share(int i) const {
    const PlanGridRow& r = plan_.row(i);
    const Currency nominal = r.totalPct + r.anticipatedPct;
    if (!r.booked) return nominal;
    const Currency drift = r.totalQuota - percentOf(amount_, nominal);
    if ((drift.isNegative() ? -drift : drift) < tolerance_) return nominal;
    return amount_.isZero() ? Currency() : r.totalQuota * Hundred / amount_;
  }
  // Whether a difference of percentages is less than a cent of the amount.
  bool negligible(Currency percent) const {
    const Currency money = percentOf(amount_, percent);
    return (money.isNegative() ? -money : money) < Cent;
  }
  Currency sharesUpTo(int last) const {
    Currency sum;
    for (int i = 0; i <= last; ++i) sum += share(i);
    return sum;
  }

 private:
  PlanGridArray& plan_;
  Currency amount_;
  Currency tolerance_;
};

} // namespace

PlanResult RebalanceDepreciationPlan(const PlanGridArray& before, int r, int column, const QString& typed,
                                     Currency rate, Currency amount) {
  if (r < 0 || r >= before.rowCount()) return refused(Outcome::beepOnly());
  PlanGridArray plan = before;
  if (column != AdjustPctColumn && column != AnticipatedPctColumn) {
    // A note, or a cell no rule recomputes from: stored as typed, nothing else moves.
    if (column == NoteColumn || !plan.row(r).booked) {
      plan.setCell(r, column, typed);
      return {Outcome::success(), std::move(plan)};
    }
    return refused(bookedRowsRefusal());
  }
  if (plan.row(r).booked) return refused(bookedRowsRefusal());

  plan.setCell(r, column, typed);
  PlanGridRow& edited = plan.row(r);
  if (column == AdjustPctColumn) {
    edited.totalPct = edited.ordinaryPct + edited.adjustPct;
    if (edited.totalPct.isNegative()) edited.totalPct = {};
  } else {
    edited.anticipatedQuota = quota(edited.cost, edited.anticipatedPct);
  }
  // The plan distributes the asset's amount, whatever a row's "Costo" says (a plan entered by
  // hand may hold another figure there).
  const Reshaper shares(plan, amount);

  int last = plan.PlanLastRow();
  if (r < last && !plan.row(last).booked) {
    plan.row(last).ordinaryPct = rate;
    plan.row(last).totalPct = rate;
  }

  // The plan ends at the row where the running total reaches 100, less than a cent short
  // counting as reached.
  Currency running;
  bool reached = false;
  for (int i = 0; i <= last; ++i) {
    running += shares.share(i);
    if (running >= Hundred || shares.negligible(Hundred - running)) {
      for (int dropped = i + 1; dropped <= last; ++dropped)
        if (plan.row(dropped).booked) return refused(bookedRowsRefusal());
      last = i;
      reached = true;
      break;
    }
  }
  std::vector<PlanGridRow> kept(plan.rows().begin(), plan.rows().begin() + last + 1);
  plan = PlanGridArray(std::move(kept));
  // With only booked rows left nothing could take the difference to the amount.
  if (!plan.hasOpenRow()) return refused(bookedRowsRefusal());

  if (running > Hundred && !shares.negligible(running - Hundred)) {
    PlanGridRow& tail = plan.row(last);
    if (tail.booked) return refused(bookedRowsRefusal());
    const Currency rest = Hundred - shares.sharesUpTo(last - 1);
    tail.ordinaryPct = rest;
    tail.totalPct = rest;
  } else if (!reached) {
    for (Currency missing = Hundred - running; missing.units() > 0 && !shares.negligible(missing);
         missing -= rate) {
      if (plan.rowCount() >= PlanGridArray::MaxRows) return refused(Outcome::beepOnly());
      plan.appendFollowingRow(missing > rate ? rate : missing);
    }
  }

  for (int i = 0; i < plan.rowCount(); ++i) {
    PlanGridRow& row = plan.row(i);
    if (row.booked) continue;
    row.ordinaryQuota = quota(row.cost, row.totalPct);
    row.totalQuota = row.ordinaryQuota + row.anticipatedQuota;
  }
  // Anticipated depreciation typed past the amount is the operator's to see and correct; any
  // other plan adds up to the amount to the cent.
  const bool anticipated =
      std::ranges::any_of(plan.rows(), [](const PlanGridRow& row) { return !row.anticipatedPct.isZero(); });
  if (!anticipated || shares.negligible(shares.sharesUpTo(plan.PlanLastRow()) - Hundred)) balanceTo(plan, amount);
  return {Outcome::success(), std::move(plan)};
}

PlanGridArray replanOnAmount(const PlanGridArray& before, Currency amount) {
  PlanGridArray plan = before;
  // The open rows in order, each at its percentages of the new amount while what the booked rows
  // and the earlier open rows hold leaves room; the last open row takes the rest.
  Currency left = amount;
  int lastOpen = -1;
  for (int i = 0; i < plan.rowCount(); ++i) {
    if (plan.row(i).booked)
      left -= plan.row(i).totalQuota;
    else
      lastOpen = i;
  }
  for (int i = 0; i < plan.rowCount(); ++i) {
    PlanGridRow& row = plan.row(i);
    if (row.booked) continue;
    row.cost = amount;
    row.ordinaryQuota = quota(amount, row.totalPct);
    row.anticipatedQuota = quota(amount, row.anticipatedPct);
    const Currency room = left.isNegative() ? Currency() : left;
    if (i == lastOpen || row.ordinaryQuota + row.anticipatedQuota > room) {
      // The anticipated part gives way first, then the ordinary one.
      row.anticipatedQuota = std::min(row.anticipatedQuota, room);
      row.ordinaryQuota = room - row.anticipatedQuota;
    }
    row.totalQuota = row.ordinaryQuota + row.anticipatedQuota;
    left -= row.totalQuota;
  }
  return plan;
}

Outcome checkPlanTotal(const PlanGridArray& plan, Currency amount) {
  if (plan.totalQuotaSum() > amount)
    return Outcome::refusal(QStringLiteral("Il totale delle quote annuali è maggiore all'importo da ammortizzare"),
                            QStringLiteral("Attenzione"));
  return Outcome::success();
}

bool PlanGridKeyFilter(int column, const QString& cellText, int key, PlanGridVariant variant) {
  if (key == 9 || key == 13) return true;
  if (column == NoteColumn || key == 8) return true;
  if (column == AdjustPctColumn && key == '-' && cellText.isEmpty()) return true;
  const bool heldBelowHundred = column == AdjustPctColumn || column == AnticipatedPctColumn ||
                                (variant == PlanGridVariant::Manual && column == OrdinaryPctColumn);
  if (heldBelowHundred) {
    // The sign and the digits before any comma: the whole part the cell would hold.
    const QString t = cellText + QChar(key);
    qsizetype i = 0;
    if (i < t.size() && t[i] == u'-') ++i;
    int64_t whole = 0;
    bool negative = i > 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) whole = std::min<int64_t>(whole * 10 + (t[i].unicode() - '0'), 1000000);
    if (!negative && whole >= 100) return false;
  }
  if (key == ',') return !cellText.contains(u',');
  return key >= '0' && key <= '9';
}

std::optional<QString> planCellPaste(int column, const QString& pasted, PlanGridVariant variant) {
  const std::optional<Currency> value = planCellNumber(pasted);
  if (!value) return std::nullopt;
  // The figure written as the keys type it: digits, a comma before the decimals it has.
  QString typed = value->toString();
  while (typed.endsWith(u'0')) typed.chop(1);
  if (typed.endsWith(u'.')) typed.chop(1);
  typed.replace(u'.', u',');
  // Key by key through the column's rule, so a paste is held to what typing is held to.
  QString cell;
  for (const QChar c : typed) {
    if (!PlanGridKeyFilter(column, cell, c.unicode(), variant)) return std::nullopt;
    cell += c;
  }
  return cell;
}

} // namespace zenfo
