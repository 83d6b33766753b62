/*
 * Turns the rows of the seven working lists into D-record cells by walking a table of rules.
 * rowCells takes a row through the rules of its quadro: columnText reads the column, holds decides
 * whether a cell is due and cellOf gives it its form. appendQuadroRecords groups the rows into
 * modules, one record each, and numbers them in one run across the quadri. The table and the lists
 * are both indexed by the Quadro value, so both must keep that order.
 */
#include "spesometro/spesometro_cells.h"

#include "common/currency.h"

#include <optional>

namespace zenfo {

namespace {

using K = CellValueKind;
using C = CellCondition;

const QString kSummary = QStringLiteral("RIEPILOGATIVO");

// The first ten columns FN and SE share.
std::vector<CellRule> foreignPartyCells() {
  // The list's columns stand in another order than the fields: field 4 reads column 7, and field 7
  // reads column 0, the row's own text.
  return {
      {1, 4, C::NotEmpty, K::LongText, true},  {2, 5, C::NotEmpty, K::LongText, true},
      {3, 6, C::NotEmpty, K::Date},            {4, 7, C::NotEmpty, K::LongText, true},
      {5, 8, C::NotEmpty, K::Text, true},      {6, 9, C::NotEmpty, K::StateCode, true},
      {7, 0, C::NotEmpty, K::LongText, true, true},
      {8, 2, C::NotEmpty, K::LongText, true},  {9, 3, C::NotEmpty, K::StateCode, true},
      {10, 1, C::NotEmpty, K::LongText, true},
  };
}

// The entries must stand in the order of the Quadro values, since quadroLayout picks one by
// position. An AboveMillion rule reads an amount's column again: in FE, column 5 gives the euros
// of field 10 and the flag of field 12.
std::vector<QuadroLayout> makeLayouts() {
  std::vector<CellRule> fn = foreignPartyCells();
  // The endings of FN and SE cannot be shared: column 11 goes to field 13 as a text here and as a
  // date in SE.
  fn.insert(fn.end(), {{12, 10, C::NotEmpty, K::Date},
                       {13, 11, C::NotEmpty, K::Text, true},
                       {14, 14, C::NotEmpty, K::Code},
                       {15, 12, C::NotEmpty, K::Amount},
                       {16, 13, C::NotEmpty, K::Amount},
                       {17, 12, C::AboveMillion, K::Flag}});
  std::vector<CellRule> se = foreignPartyCells();
  se.insert(se.end(), {{11, 10, C::NotEmpty, K::Text, true},
                       {13, 11, C::NotEmpty, K::Date},
                       {14, 12, C::NotEmpty, K::Text, true},
                       {15, 13, C::NotEmpty, K::Amount},
                       {16, 14, C::NotEmpty, K::Amount},
                       {17, 13, C::AboveMillion, K::Flag}});
  return {
      {Quadro::FE, u"FE", 6,
       {{1, 1, C::NotEmpty, K::Text},
        {2, 2, C::NotEmpty, K::Text, true},
        {4, 7, C::Marked, K::Flag},
        {5, 9, C::NotEmpty, K::Code},
        {6, 8, C::Marked, K::Flag},
        {8, 3, C::NotEmpty, K::Date},
        {9, 4, C::NotEmpty, K::Text},
        {10, 5, C::NotEmpty, K::Amount},
        {11, 6, C::NotEmpty, K::Amount},
        {12, 5, C::AboveMillion, K::Flag}}},
      {Quadro::FR, u"FR", 6,
       {{1, 1, C::NotSummary, K::Text},
        {2, 1, C::Summary, K::Flag},
        {4, 2, C::NotEmpty, K::Date},
        {5, 5, C::Marked, K::Flag},
        {6, 6, C::Marked, K::Flag},
        {7, 7, C::Marked, K::Flag},
        {8, 3, C::NotEmpty, K::Amount},
        {9, 4, C::NotEmpty, K::Amount},
        {10, 3, C::AboveMillion, K::Flag}}},
      {Quadro::NE, u"NE", 10,
       {{1, 1, C::NotEmpty, K::Text},
        {2, 2, C::NotEmpty, K::Text, true},
        {4, 3, C::NotEmpty, K::Date},
        {5, 4, C::NotEmpty, K::Text},
        {6, 5, C::NotEmpty, K::Amount},
        {7, 6, C::NotEmpty, K::Amount},
        {8, 5, C::AboveMillion, K::Flag}}},
      {Quadro::NR, u"NR", 10,
       {{1, 1, C::NotEmpty, K::Text},
        {3, 2, C::NotEmpty, K::Date},
        {4, 3, C::NotEmpty, K::Amount},
        {5, 4, C::NotEmpty, K::Amount},
        {6, 3, C::AboveMillion, K::Flag}}},
      {Quadro::DF, u"DF", 10,
       {{1, 1, C::NotEmpty, K::Text, true},
        {2, 2, C::NotEmpty, K::Date},
        {3, 3, C::NotEmpty, K::Amount},
        {4, 4, C::NotEmpty, K::Code},
        {5, 3, C::AboveMillion, K::Flag}}},
      {Quadro::FN, u"FN", 3, fn},
      {Quadro::SE, u"SE", 3, se},
  };
}

// "007" of 7: every row and cell of a file of many thousand rows makes its code.
QString threeDigits(int n) {
  // Only the last three digits are kept: 1234 would give "234", so row and field numbers must stay
  // below 1000.
  const QChar digits[] = {QChar(u'0' + n / 100 % 10), QChar(u'0' + n / 10 % 10), QChar(u'0' + n % 10)};
  return QString(digits, 3);
}

// Expects the text as rowCells prepared it, trimmed and, where the rule asks, in capitals. The
// comparisons are exact, so a small "x" is no mark.
bool holds(const CellRule& rule, const QString& text) {
  switch (rule.when) {
    case C::NotEmpty: return !text.isEmpty();
    case C::Marked: return text == u"X";
    case C::Summary: return text == kSummary;
    case C::NotSummary: return !text.isEmpty() && text != kSummary;
    case C::AboveMillion: {
      const std::optional<qint64> euros = wholeEurosOf(text);
      // 999999.99 counts as 999999 and raises no flag, 1000000 does; a text that is no number
      // raises none.
      return euros && *euros > 999999;
    }
  }
  return false;
}

QuadroCell cellOf(const QString& code, CellValueKind kind, const QString& text) {
  switch (kind) {
    case K::Text: return {code, text, PairForm::Left};
    case K::LongText: return {code, text, PairForm::Long};
    case K::Amount: return {code, QString::number(wholeEurosOf(text).value_or(0)), PairForm::Right};
    case K::Date: return {code, text.mid(0, 2) + text.mid(3, 2) + text.mid(6, 4), PairForm::Right};
    case K::Flag: return {code, QStringLiteral("1"), PairForm::Right};
    case K::Code: return {code, text.left(1), PairForm::Left};
    case K::StateCode: return {code, text, PairForm::Right};
  }
  return {code, text, PairForm::Left};
}

} // namespace

const std::vector<QuadroLayout>& quadroLayouts() {
  static const std::vector<QuadroLayout> layouts = makeLayouts();
  return layouts;
}

const QuadroLayout& quadroLayout(Quadro quadro) { return quadroLayouts().at(size_t(quadro)); }

QString columnText(const WorkingRow& row, int column) {
  if (column == 0) return row.text.trimmed();
  // Column 1 is cells[0]. A row with too few cells gives an empty text, which a NotEmpty rule then
  // skips.
  return size_t(column) <= row.cells.size() ? row.cells[size_t(column) - 1].text.trimmed() : QString();
}

std::optional<qint64> wholeEurosOf(const QString& text) {
  const std::optional<Currency> amount = Currency::fromText(text.trimmed());
  if (!amount) return std::nullopt;
  // The sign goes before the rounding down: -1234.5 becomes 1234.5 and then 1234, where flooring
  // the negative number would lead to 1235.
  return floorToWhole(*amount < Currency{} ? -*amount : *amount);
}

std::vector<QuadroCell> rowCells(const QuadroLayout& layout, int rowNumber, const WorkingRow& row) {
  std::vector<QuadroCell> cells;
  // Row 2 of an FE module gives the prefix "FE002", and field 10 completes the code as "FE002010".
  const QString prefix = layout.letters.toString() + threeDigits(rowNumber);
  for (const CellRule& rule : layout.cells) {
    QString text = columnText(row, rule.column);
    if (rule.singleAmpersands) text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (rule.upperCase) text = upperCaseAnsi(text);
    if (!holds(rule, text)) continue;
    cells.push_back(cellOf(prefix + threeDigits(rule.field), rule.kind, text));
  }
  return cells;
}

std::optional<int> appendQuadroRecords(const QString& taxpayerCode, const std::vector<std::vector<WorkingRow>>& lists,
                                       QString& out, int firstModule) {
  // Records closed before a failure stay in `out`, so a caller that gets nothing back must not use
  // what was added.
  return appendQuadroRecords(
      taxpayerCode, lists, [&](const FixedRecord& record) { record.appendLineTo(out); }, firstModule);
}

std::optional<int> appendQuadroRecords(const QString& taxpayerCode, const std::vector<std::vector<WorkingRow>>& lists,
                                       const std::function<void(const FixedRecord&)>& write, int firstModule) {
  // Not set back between quadri, so module numbers keep rising: from module 1, 7 FE rows take
  // modules 1 and 2, and a single FR row takes module 3.
  int written = 0;
  FixedRecord record(u'D');
  const auto start = [&] {
    record.reset(u'D');
    record.put(2, 16, upperCaseAnsi(taxpayerCode.trimmed()));
    record.putNumber(18, 8, firstModule + written);
  };
  for (const QuadroLayout& layout : quadroLayouts()) {
    const std::vector<WorkingRow>& rows = lists.at(size_t(layout.quadro));
    for (size_t i = 0; i < rows.size(); ++i) {
      const int rowNumber = int(i) % layout.rowsPerModule + 1;
      // With 6 rows per module, index 5 is row 6 and index 6 is row 1 again. The full record is
      // written and counted before start(), which resets it and takes the new number from the
      // count.
      if (rowNumber == 1) {
        if (i > 0) {
          write(record);
          ++written;
        }
        start();
      }
      // A full module of the widest quadro ends well before the last column, so a cell always fits.
      for (const QuadroCell& cell : rowCells(layout, rowNumber, rows[i]))
        if (!record.addPair(cell.code, cell.value, cell.form)) return std::nullopt;
    }
    // The loop writes a module only when the next one begins, so the quadro's last one is closed
    // here; an empty list never opened one.
    if (!rows.empty()) {
      write(record);
      ++written;
    }
  }
  return written;
}

} // namespace zenfo
