// The cells of the Spesometro file's D records: for each quadro, which column of a working-list
// row gives which field, when, and in which form; and the rows per module. The composer lays
// these cells out in records; the validator keeps tables of its own.
#pragma once

#include "common/telematic/fixed_record.h"
#include "spesometro/working_row.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace zenfo {

enum class CellValueKind {
  Text,       // trimmed, left-aligned, blank-filled to 16, cut at 16
  LongText,   // up to 31 characters: past 16 the rest goes into a "+" continuation cell
  Amount,     // whole euros of the magnitude, right-aligned
  Date,       // "dd/mm/yyyy" as ddmmyyyy, right-aligned
  Flag,       // fifteen blanks then "1"
  Code,       // the first character, left-aligned
  StateCode,  // right-aligned
};

enum class CellCondition {
  NotEmpty,      // the trimmed column text is not empty
  Marked,        // the column holds "X"
  Summary,       // the column holds "RIEPILOGATIVO"
  NotSummary,    // not empty and not "RIEPILOGATIVO"
  AboveMillion,  // the amount's whole euros are above 999,999
};

struct CellRule {
  int field;          // 1 to 17
  int column;         // the list's column, 0 the row's own text
  CellCondition when;
  CellValueKind kind;
  bool upperCase = false;
  bool singleAmpersands = false;  // a name: "&&" back to "&"
};

struct QuadroLayout {
  Quadro quadro;
  QStringView letters;
  int rowsPerModule;
  std::vector<CellRule> cells;  // in field order
};

// The seven quadri in the order the file writes them.
const std::vector<QuadroLayout>& quadroLayouts();
const QuadroLayout& quadroLayout(Quadro quadro);

// One D cell: its 8-character code, its value and how the record lays the value out (a long
// text goes whole, for the record to continue past 16 characters).
struct QuadroCell {
  QString code;
  QString value;
  PairForm form = PairForm::Left;
  bool operator==(const QuadroCell&) const = default;
};

// The column text a rule reads, trimmed: column 0 is the row's own text.
QString columnText(const WorkingRow& row, int column);

// The cells a row writes as row `rowNumber` (from 1) of its module, in field order.
std::vector<QuadroCell> rowCells(const QuadroLayout& layout, int rowNumber, const WorkingRow& row);

// An amount cell's whole euros: the whole part of the magnitude of the column's number
// ("1234.5" and "-1234,5" give 1234); nothing when the text is no number.
[[nodiscard]] std::optional<qint64> wholeEurosOf(const QString& text);

// The D records of the seven lists, quadro after quadro, each module its own record numbered
// from `firstModule` on; an empty list writes none. Answers the number of records written, or
// nothing when a module's cells did not fit in its record: the writing stops there. No layout
// lets that happen (every quadro's widest module leaves room), but a record cut short must not
// pass for a whole one.
[[nodiscard]] std::optional<int> appendQuadroRecords(const QString& taxpayerCode,
                                                     const std::vector<std::vector<WorkingRow>>& lists, QString& out,
                                                     int firstModule = 1);
// The same, each record handed to `write` as it is closed (one record object serves them all).
[[nodiscard]] std::optional<int> appendQuadroRecords(const QString& taxpayerCode,
                                                     const std::vector<std::vector<WorkingRow>>& lists,
                                                     const std::function<void(const FixedRecord&)>& write,
                                                     int firstModule = 1);

} // namespace zenfo
