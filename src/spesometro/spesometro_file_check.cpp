/*
 * Judges the bytes of a whole file record by record and gathers findings instead of stopping at
 * the first. validateSpesometroFile makes a fresh Checker, whose run sends the records in file
 * order through record to the judge of their kind. Fixed parts are compared with the column
 * tables, the coded cells of D with the table of quadri. The headers, the D count, the quadri met
 * and the row totals are kept along the way, so E and Z are judged against the D records before
 * them. The sequence of records and B's quadro flags are settled last.
 */
#include "spesometro/spesometro_file_check.h"

#include <array>

namespace zenfo {

namespace {

using Rule = FieldRule;

// Each entry is a first column counted from 1, a width and a rule, with the expected text where
// the rule is a constant. The entries join without gaps: {16, 5} ends at 20 and the next begins at
// 21, up to the last, 533 + 1365 - 1 = 1897. Column 1, the record type, is judged by record and
// checkOrder.
const FixedField kRecordA[] = {
    {2, 14, Rule::Blank},       {16, 5, Rule::Constant, "NSP00"}, {21, 2, Rule::Digits},
    {23, 16, Rule::FiscalCode}, {39, 483, Rule::Blank},            {522, 4, Rule::Constant, "0000"},
    {526, 4, Rule::Constant, "0000"}, {530, 3, Rule::Constant, "F10"}, {533, 1365, Rule::Blank},
};

// Columns 121 to 127 are the presence flags of the seven quadri, in the order of quadri();
// checkOrder compares them with the D records. The rules here look at one field alone; what one
// field demands of another is judged in recordB.
const FixedField kRecordB[] = {
    {2, 16, Rule::FiscalCode},        {18, 8, Rule::Constant, "00000001"}, {26, 64, Rule::Blank},
    {90, 1, Rule::Flag},              {91, 1, Rule::Flag},                 {92, 1, Rule::Constant, "0"},
    {93, 17, Rule::Digits},           {110, 6, Rule::Digits},              {116, 1, Rule::Constant, "0"},
    {117, 1, Rule::Constant, "1"},    {118, 3, Rule::Constant, "000"},     {121, 1, Rule::Flag},
    {122, 1, Rule::Flag},             {123, 1, Rule::Flag},                {124, 1, Rule::Flag},
    {125, 1, Rule::Flag},             {126, 1, Rule::Flag},                {127, 1, Rule::Flag},
    {128, 1, Rule::Constant, "0"},    {129, 1, Rule::Constant, "1"},       {130, 11, Rule::VatNumber},
    {141, 6, Rule::Text},             {147, 12, Rule::Text},               {159, 12, Rule::Blank},
    {171, 50, Rule::Text},            {221, 24, Rule::Text},               {245, 20, Rule::Text},
    {265, 1, Rule::OneOf, " MF"},     {266, 8, Rule::DateOrZeros},         {274, 40, Rule::Text},
    {314, 2, Rule::Text},             {316, 60, Rule::Text},               {376, 4, Rule::Digits},
    {380, 2, Rule::Blank},            {382, 16, Rule::OptionalCode},       {398, 2, Rule::Digits},
    {400, 8, Rule::DateOrZeros},      {408, 8, Rule::DateOrZeros},         {416, 24, Rule::Text},
    {440, 20, Rule::Text},            {460, 1, Rule::OneOf, " MF"},        {461, 8, Rule::DateOrZeros},
    {469, 40, Rule::Text},            {509, 2, Rule::Text},                {511, 60, Rule::Text},
    {571, 16, Rule::OptionalCode},    {587, 5, Rule::Text},                {592, 1, Rule::OneOf, "012"},
    {593, 1, Rule::Blank},            {594, 8, Rule::DateOrZeros},         {602, 1296, Rule::Blank},
};

// Columns of B whose texts keep the case they were typed in.
bool bKeepsCase(int column) { return (column >= 130 && column <= 220) || (column >= 587 && column <= 591); }

// Only this blank stretch is fixed in D. The fiscal code, the module number and the cells depend
// on other records or on the quadro, and recordD judges them.
const FixedField kRecordD[] = {{26, 64, Rule::Blank}};

const FixedField kRecordE[] = {{18, 8, Rule::Constant, "00000001"}, {26, 64, Rule::Blank}};

const FixedField kRecordZ[] = {
    {2, 14, Rule::Blank},   {16, 9, Rule::Constant, "000000001"}, {25, 9, Rule::Constant, "000000000"},
    {34, 9, Rule::Digits},  {43, 9, Rule::Constant, "000000001"}, {52, 1846, Rule::Blank},
};

// The value forms of the quadri's cells.
using Form = PairValueForm;

// One field a quadro may carry, by the number in the last three digits of its pair code:
// "FE002010" is field 10 of row 2.
struct Cell {
  int field;
  Form form;
  bool keepsCase = false;  // the value may hold small letters
  int amountField = 0;     // a flag set only beside an amount above 999,999 in this field
};

struct QuadroTable {
  const char* letters;
  int rows;  // per record
  std::vector<Cell> cells;
};

std::vector<Cell> foreignParty(bool sales) {
  std::vector<Cell> cells = {{1, Form::Long},  {2, Form::Long},  {3, Form::Date}, {4, Form::Long},
                             {5, Form::Text},  {6, Form::RightText}, {7, Form::Long}, {8, Form::Long},
                             {9, Form::RightText}, {10, Form::Long}};
  if (sales) cells.insert(cells.end(), {{12, Form::Date}, {13, Form::Text}, {14, Form::LetterAToE}});
  else cells.insert(cells.end(), {{11, Form::Text}, {13, Form::Date}, {14, Form::Text}});
  cells.insert(cells.end(), {{15, Form::WholeAmount}, {16, Form::WholeAmount}, {17, Form::Flag, false, 15}});
  return cells;
}

// The position in this list is the quadro's index in present_, in B's flags at 121 + index and,
// through recordD, in the slots of totals_. A quadro moved here would shift all three.
const std::vector<QuadroTable>& quadri() {
  static const std::vector<QuadroTable> tables = {
      {"FE", 6,
       {{1, Form::Text, true}, {2, Form::Text}, {4, Form::Flag}, {5, Form::LetterAToE}, {6, Form::Flag},
        {8, Form::Date}, {9, Form::Text, true}, {10, Form::WholeAmount}, {11, Form::WholeAmount}, {12, Form::Flag, false, 10}}},
      {"FR", 6,
       {{1, Form::Text, true}, {2, Form::Flag}, {4, Form::Date}, {5, Form::Flag}, {6, Form::Flag},
        {7, Form::Flag}, {8, Form::WholeAmount}, {9, Form::WholeAmount}, {10, Form::Flag, false, 8}}},
      {"NE", 10,
       {{1, Form::Text, true}, {2, Form::Text}, {4, Form::Date}, {5, Form::Text, true}, {6, Form::WholeAmount},
        {7, Form::WholeAmount}, {8, Form::Flag, false, 6}}},
      {"NR", 10, {{1, Form::Text, true}, {3, Form::Date}, {4, Form::WholeAmount}, {5, Form::WholeAmount}, {6, Form::Flag, false, 4}}},
      {"DF", 10, {{1, Form::Text}, {2, Form::Date}, {3, Form::WholeAmount}, {4, Form::LetterAToE}, {5, Form::Flag, false, 3}}},
      {"FN", 3, foreignParty(true)},
      {"SE", 3, foreignParty(false)},
  };
  return tables;
}

// The totals of E in their order: the quadro they count and, for FR, which rows.
enum class Counted { Rows, WithVatNumber, Summaries };
struct Total {
  const char* code;
  int quadro;
  Counted counted;
};
// recordE walks this table and totals_ with one index, so the two must keep the same order. FR
// takes two slots, 1 and 2, which moves the later quadri up by one: NE, index 2, counts in slot 3,
// and SE, index 6, in slot 7.
constexpr Total kTotals[] = {
    {"TA004001", 0, Counted::Rows}, {"TA005001", 1, Counted::WithVatNumber}, {"TA005002", 1, Counted::Summaries},
    {"TA006001", 2, Counted::Rows}, {"TA007001", 3, Counted::Rows},          {"TA008001", 4, Counted::Rows},
    {"TA009001", 5, Counted::Rows}, {"TA010001", 6, Counted::Rows},
};

int quadroIndex(QStringView letters) {
  for (size_t i = 0; i < quadri().size(); ++i)
    if (letters == QLatin1String(quadri()[i].letters)) return int(i);
  return -1;
}

// The first column from `column` to 1,897 that is not blank; 0 when there is none.
int firstFilledColumn(QStringView text, int column) {
  for (int c = column; c <= FixedRecordDataColumns && c <= text.size(); ++c)
    if (text.at(c - 1) != u' ') return c;
  return 0;
}

// Holds what must be remembered between records, so one object serves one file: a second run would
// go on from the counts of the first.
class Checker {
 public:
  QList<FixedFileFinding> run(const QByteArray& bytes);

 private:
  void record(int line, QStringView text);
  void recordB(int line, QStringView text);
  void recordD(int line, QStringView text);
  void recordE(int line, QStringView text);
  void judgeSmallLetters(int line, const QList<int>& columns, const std::function<bool(int)>& keepsCase);
  void checkOrder(const QList<QByteArrayView>& records);
  void find(int line, int column, const QString& what) { checker_.find(line, column, what); }

  FixedFileChecker checker_;
  QString a_, b_;      // the header records as read, for the checks across records
  int modules_ = 0;    // D records read
  int lastQuadro_ = -1;
  std::array<bool, 7> present_{};
  std::array<qint64, 8> totals_{};  // in the order of kTotals
};

void Checker::judgeSmallLetters(int line, const QList<int>& columns, const std::function<bool(int)>& keepsCase) {
  for (int column : columns)
    if (!keepsCase(column)) find(line, column, QStringLiteral("lettera minuscola"));
}

void Checker::recordB(int line, QStringView b) {
  checker_.checkFields(line, b, std::begin(kRecordB), std::end(kRecordB));
  const auto at = [&](int column, int width) { return recordColumnsView(b, column, width); };
  // Equal flags mean both set or neither, and either way it is one finding. Only an ordinary
  // communication goes on to the protocols: columns 93 to 115, 17 digits and 6, must then be
  // zeros.
  if ((at(90, 1) == u"1") == (at(91, 1) == u"1"))
    find(line, 90, QStringLiteral("comunicazione ordinaria o sostitutiva, una delle due"));
  else if (at(90, 1) == u"1" && !isZerosText(at(93, 23)))
    find(line, 93, QStringLiteral("protocolli in una comunicazione ordinaria"));
  // Without a declarant's code at 382 the rest of the block, columns 398 to 570, must be empty in
  // each field's own way: zeros for the charge code and the three dates, blanks for the texts. The
  // 102 columns from 469 are 40 + 2 + 60. One finding at 398 stands for the whole block.
  if (isBlankText(at(382, 16))) {
    if (at(398, 2) != u"00" || !isZerosText(at(400, 16)) || !isBlankText(at(416, 45)) || !isZerosText(at(461, 8)) ||
        !isBlankText(at(469, 102)))
      find(line, 398, QStringLiteral("dati del dichiarante senza il suo codice fiscale"));
  } else {
    const int charge = at(398, 2).toInt();
    if (charge < 1 || charge > 12) find(line, 398, QStringLiteral("codice carica non ammesso"));
  }
  if (isBlankText(at(571, 16))) {
    if (at(587, 5) != u"00000" || at(592, 1) != u"0" || !isZerosText(at(594, 8)))
      find(line, 587, QStringLiteral("impegno senza intermediario"));
  } else {
    if (at(592, 1) == u"0") find(line, 592, QStringLiteral("manca l'impegno"));
    // The table lets this date be zeros; with an intermediary it must be a real one.
    if (!isRealDateDigits(at(594, 8))) find(line, 594, QStringLiteral("manca la data dell'impegno"));
  }
  // The sender of A: the intermediary, else the declarant, else the taxpayer.
  const QStringView a = a_;
  if (a.isEmpty()) return;
  const bool intermediary = !isBlankText(at(571, 16));
  const QStringView sender = intermediary ? at(571, 16) : !isBlankText(at(382, 16)) ? at(382, 16) : at(2, 16);
  if (recordColumnsView(a, 21, 2) != (intermediary ? u"10" : u"01"))
    find(1, 21, QStringLiteral("tipo di fornitore non coerente con il record B"));
  else if (recordColumnsView(a, 23, 16) != sender)
    find(1, 23, QStringLiteral("codice del fornitore non coerente con il record B"));
}

// Walks the pairs from left to right and holds them to a strict order: one quadro per record, rows
// that never go back, fields that rise within a row. The first break of that order ends the walk,
// since the pairs after it could not be placed.
void Checker::recordD(int line, QStringView d) {
  checker_.checkFields(line, d, std::begin(kRecordD), std::end(kRecordD));
  // Counted before the comparison, so the first D record must carry module 00000001.
  ++modules_;
  if (!b_.isEmpty() && recordColumnsView(d, 2, 16) != recordColumnsView(b_, 2, 16))
    find(line, 2, QStringLiteral("codice fiscale diverso dal record B"));
  const QStringView module = recordColumnsView(d, 18, 8);
  if (!isDigitsText(module) || module.toInt() != modules_)
    find(line, 18, QStringLiteral("modulo atteso %1").arg(modules_, 8, 10, QChar(u'0')));

  const QList<RecordPair> pairs = recordPairs(d, FirstPairColumn + (MaxPairsPerRecord - 1) * PairWidth);
  int quadro = -1;
  int column = FirstPairColumn;
  int row = 0, field = 0;
  const Cell* previous = nullptr;
  bool continued = false;
  QList<std::pair<int, int>> keepCase;  // value columns, first and last
  std::array<qint64, 18> amounts{};    // the row's amounts by field, -1 where there is none
  // Starting a row lets its fields count from the beginning again, bars a continuation from the
  // row before and forgets that row's amounts, so a flag can only lean on an amount of its own
  // row.
  const auto newRow = [&](int number) {
    row = number;
    field = 0;
    previous = nullptr;
    amounts.fill(-1);
  };
  bool ended = false;
  for (const RecordPair& pair : pairs) {
    column = pair.column;
    // A blank pair ends the filled part. `column` stays on it, and whatever follows is caught
    // after the loop.
    if (isBlankText(pair.code) && isBlankText(pair.value)) break;
    const int q = quadroIndex(pair.code.left(2));
    if (quadro < 0) {
      if (q < 0) {
        find(line, column, QStringLiteral("quadro sconosciuto"));
        ended = true;
        break;
      }
      quadro = q;
    } else if (q != quadro) {
      find(line, column, QStringLiteral("più quadri nello stesso record"));
      ended = true;
      break;
    }
    const QuadroTable& table = quadri()[size_t(quadro)];
    const QStringView rowText = pair.code.mid(2, 3), fieldText = pair.code.mid(5, 3);
    const int r = isDigitsText(rowText) ? rowText.toInt() : 0;
    const int f = isDigitsText(fieldText) ? fieldText.toInt() : 0;
    // A row number that is not digits becomes 0 and is refused here. An equal number is fine, as a
    // row spreads over several pairs; row 7 of FE is refused, since a record takes 6.
    if (r < 1 || r > table.rows || r < row) {
      find(line, column, QStringLiteral("riga \"%1\" fuori ordine o oltre l'ultima").arg(rowText));
      ended = true;
      break;
    }
    if (r > row) newRow(r);
    // A value starting with + under the field just read carries on that field's text. It is taken
    // once and only for a Long field: a second one finds `continued` set. The field number stays
    // as it was, so the next new field must still be higher.
    if (previous && f == previous->field && pair.value.startsWith(u'+')) {
      if (previous->form != Form::Long || continued) {
        find(line, column, QStringLiteral("continuazione non ammessa"));
        ended = true;
        break;
      }
      if (isBlankText(pair.value.mid(1))) find(line, column + PairCodeWidth, QStringLiteral("continuazione vuota"));
      continued = true;
      if (previous->keepsCase) keepCase.append({column + PairCodeWidth, column + PairWidth - 1});
      column += PairWidth;
      continue;
    }
    const Cell* cell = nullptr;
    for (const Cell& c : table.cells)
      if (c.field == f) cell = &c;
    if (cell && cell->form == Form::Long && pair.value.startsWith(u'+')) {
      find(line, column, QStringLiteral("continuazione senza il suo campo"));
      ended = true;
      break;
    }
    // `field` is the last one read in this row, so a repeated field fails just like one that goes
    // back.
    if (!cell || f <= field) {
      find(line, column, QStringLiteral("campo \"%1\" fuori ordine o non previsto").arg(pair.code));
      ended = true;
      break;
    }
    checker_.checkPairValue(line, column, pair.value, cell->form);
    if (cell->form == Form::WholeAmount && isDigitsText(pair.value.trimmed())) amounts[size_t(f)] = pair.value.trimmed().toLongLong();
    // The amount's field has the lower number, so it was read already. 1000000 allows the flag;
    // 999999 does not, nor does the -1 left when the row has no readable amount.
    if (cell->amountField && amounts[size_t(cell->amountField)] <= 999999)
      find(line, column, QStringLiteral("segnale oltre 999.999 senza un tale importo"));
    if (cell->keepsCase) keepCase.append({column + PairCodeWidth, column + PairWidth - 1});
    // FR rows are counted by kind, field 1 for those with a VAT number and field 2 for summaries;
    // the other quadri are counted by row number after the walk.
    if (quadro == 1 && f == 1) ++totals_[1];
    if (quadro == 1 && f == 2) ++totals_[2];
    field = f;
    previous = cell;
    continued = false;
    column += PairWidth;
  }
  // After an early end the unread pairs would only be reported again as stray characters.
  if (!ended) {
    if (quadro < 0) find(line, FirstPairColumn, QStringLiteral("record D senza campi"));
    if (const int extra = firstFilledColumn(d, column); extra > 0)
      find(line, extra, QStringLiteral("caratteri dopo l'ultimo campo"));
  }
  if (quadro >= 0) {
    // An equal index is allowed: a quadro with more rows than one record holds goes on in the next
    // D.
    if (quadro < lastQuadro_) find(line, FirstPairColumn, QStringLiteral("quadro fuori ordine"));
    lastQuadro_ = quadro;
    present_[size_t(quadro)] = true;
    // `row` is the last row number read, taken as the record's count: FE records ending at rows 6
    // and 2 bring slot 0 to 8.
    if (quadro != 1) totals_[size_t(quadro == 0 ? 0 : quadro + 1)] += row;
  }
  QList<int> small;
  checker_.checkCharacters(line, d, &small);
  judgeSmallLetters(line, small, [&](int c) {
    for (const auto& [first, last] : keepCase)
      if (c >= first && c <= last) return true;
    return false;
  });
}

// Expects the totals in the order of kTotals, those of zero left out and the rest side by side.
// With 8 FE rows and 1 NR row the pairs are TA004001 with 8 and, right after it, TA007001 with 1.
// The counts come from the D records already read.
void Checker::recordE(int line, QStringView e) {
  checker_.checkFields(line, e, std::begin(kRecordE), std::end(kRecordE));
  if (!b_.isEmpty() && recordColumnsView(e, 2, 16) != recordColumnsView(b_, 2, 16))
    find(line, 2, QStringLiteral("codice fiscale diverso dal record B"));
  int column = FirstPairColumn;
  for (size_t t = 0; t < std::size(kTotals); ++t) {
    if (totals_[t] == 0) continue;
    const QStringView code = recordColumnsView(e, column, PairCodeWidth);
    const QStringView value = recordColumnsView(e, column + PairCodeWidth, PairValueWidth);
    if (code != QLatin1String(kTotals[t].code)) {
      find(line, column, QStringLiteral("atteso il totale \"%1\"").arg(QLatin1String(kTotals[t].code)));
      return;
    }
    // The number must end at the value's last column: a right figure with blanks behind it is
    // refused too.
    if (value.toString().trimmed() != QString::number(totals_[t]) || value.back() == u' ')
      find(line, column + PairCodeWidth, QStringLiteral("totale atteso %1").arg(totals_[t]));
    column += PairWidth;
  }
  if (const int extra = firstFilledColumn(e, column); extra > 0)
    find(line, extra, QStringLiteral("totale non previsto o caratteri dopo l'ultimo totale"));
}

void Checker::record(int line, QStringView text) {
  const QChar kind = text.front();
  if (kind == u'D') return recordD(line, text);  // judges its own small letters
  if (kind == u'A') {
    a_ = text.toString();
    checker_.checkFields(line, text, std::begin(kRecordA), std::end(kRecordA));
  } else if (kind == u'B') {
    b_ = text.toString();
    recordB(line, text);
  } else if (kind == u'E') {
    recordE(line, text);
  } else if (kind == u'Z') {
    checker_.checkFields(line, text, std::begin(kRecordZ), std::end(kRecordZ));
    if (recordColumnsView(text, 34, 9).toInt() != modules_)
      find(line, 34, QStringLiteral("numero di record D atteso %1").arg(modules_));
  } else {
    find(line, 1, QStringLiteral("tipo di record sconosciuto"));
  }
  QList<int> small;
  checker_.checkCharacters(line, text, &small);
  judgeSmallLetters(line, small, [&](int c) { return kind == u'B' && bKeepsCase(c); });
}

// A, B, the D records, E, Z and nothing after.
void Checker::checkOrder(const QList<QByteArrayView>& records) {
  enum Stage { Start, Header, Body, Totals, Trailer } stage = Start;
  for (int i = 0; i < records.size(); ++i) {
    const int line = i + 1;
    const char kind = records[i].isEmpty() ? ' ' : records[i].front();
    const bool right = (stage == Start && kind == 'A') || (stage == Header && kind == 'B') ||
                       (stage == Body && (kind == 'D' || kind == 'E')) || (stage == Totals && kind == 'Z');
    // A misplaced record leaves the stage as it was, so one stray record does not put the
    // following ones out of place.
    if (!right) {
      find(line, 1, stage == Trailer ? QStringLiteral("record dopo il record Z")
                                     : QStringLiteral("record \"%1\" fuori posto").arg(QLatin1Char(kind)));
      continue;
    }
    stage = kind == 'A' ? Header : kind == 'B' || kind == 'D' ? Body : kind == 'E' ? Totals : Trailer;
  }
  if (stage != Trailer)
    find(int(records.size()) + 1, 1, QStringLiteral("file incompleto: mancano i record fino al record Z"));
  if (b_.isEmpty()) return;
  for (size_t q = 0; q < present_.size(); ++q)
    if ((recordColumnsView(b_, 121 + int(q), 1) == u"1") != present_[q])
      find(2, 121 + int(q), QStringLiteral("presenza del quadro %1 non coerente con i record D")
                                .arg(QLatin1String(quadri()[q].letters)));
}

QList<FixedFileFinding> Checker::run(const QByteArray& bytes) {
  // The records are judged inside this call; checkOrder comes after it because present_ is
  // complete only then.
  const QList<QByteArrayView> records = checker_.readRecords(bytes, [this](int line, QStringView text) { record(line, text); });
  checkOrder(records);
  return checker_.findings();
}

} // namespace

QList<FixedFileFinding> validateSpesometroFile(const QByteArray& bytes) { return Checker().run(bytes); }

} // namespace zenfo
