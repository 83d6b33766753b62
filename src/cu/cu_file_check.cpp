/*
 * Judges the bytes of a finished file against tables of its own, gathering findings rather than
 * stopping at the first. Each record is first looked at alone: its characters, its fixed columns
 * and, in D and H, the coded pairs after them. A second pass compares the records with one
 * another: their order, the agent's code, the operation, the progressives and the totals. Both
 * passes report into the same FixedFileChecker, whose findings are the result. The edition chooses
 * the supply code and the pair tables; the fixed columns are common to both.
 */
#include "cu/cu_file_check.h"

#include "common/ansi_text.h"
#include "common/telematic/fixed_record.h"


#include <algorithm>
#include <optional>

namespace zenfo {

namespace {

// The fixed columns of each record, as the agency lays them out.
using Rule = FieldRule;
using Column = FixedField;

// Columns count from 1, and column 1, the record type, is tested in run. Each entry must start
// where the one before ends, or columns go unchecked: here 2+14=16, 16+5=21, and so on to
// 39+1859=1898. The Constant at 16 has no text here; checkColumns hands over supplyCode, also five
// characters long, with the table.
const Column kRecordA[] = {
    {2, 14, Rule::Blank},        {16, 5, Rule::Constant}, {21, 2, Rule::Digits},
    {23, 16, Rule::FiscalCode},  {39, 1859, Rule::Blank},
};

// Whether the fields at 412, 428 and 429 may be filled depends on the flag at 437, so the table
// fixes only their form and checkSequence settles the rest.
const Column kRecordB[] = {
    {2, 16, Rule::FiscalCode},   {18, 8, Rule::Constant, "00000001"}, {26, 65, Rule::Blank},
    {91, 1, Rule::Flag},         {92, 1, Rule::Flag},                 {93, 24, Rule::Text},
    {117, 20, Rule::Text},       {137, 60, Rule::Text},               {197, 100, Rule::Text},
    {297, 12, Rule::Text},       {309, 12, Rule::Blank},              {321, 16, Rule::OptionalCode},
    {337, 2, Rule::Digits},      {339, 24, Rule::Text},               {363, 20, Rule::Text},
    {383, 11, Rule::VatOrZeros}, {394, 8, Rule::Zeros},               {402, 8, Rule::Digits},
    {410, 1, Rule::Constant, "0"}, {411, 1, Rule::Constant, "1"},     {412, 16, Rule::OptionalCode},
    {428, 1, Rule::OneOf, "012"}, {429, 8, Rule::DateOrZeros},        {437, 1, Rule::Flag},
    {438, 1460, Rule::Blank},
};

// The fixed part ends at column 89 and the pairs are left to checkPairs. The operation at 84 may
// be any of three values here; checkSequence holds it against the flags of record B.
const Column kRecordD[] = {
    {2, 16, Rule::FiscalCode}, {18, 8, Rule::Constant, "00000001"}, {26, 16, Rule::FiscalCode},
    {42, 5, Rule::Digits},     {47, 17, Rule::Digits},              {64, 6, Rule::Digits},
    {70, 14, Rule::Blank},     {84, 1, Rule::OneOf, " SA"},         {85, 4, Rule::Blank},
    {89, 1, Rule::Constant, "1"},
};

const Column kRecordH[] = {
    {2, 16, Rule::FiscalCode}, {18, 8, Rule::Constant, "00000001"}, {26, 16, Rule::FiscalCode},
    {42, 5, Rule::Digits},     {47, 43, Rule::Blank},
};

const Column kRecordZ[] = {
    {2, 14, Rule::Blank},  {16, 9, Rule::Constant, "000000001"}, {25, 9, Rule::Zeros},
    {34, 9, Rule::Digits}, {43, 9, Rule::Zeros},                 {52, 9, Rule::Digits},
    {61, 1837, Rule::Blank},
};

// The pairs of the D and H records, in the order they must come.
using Form = PairValueForm;

struct PairRule {
  QString code;
  Form form;
  // True where the absence of the field is itself a finding; the others may be left out, but not
  // moved.
  bool always = false;
};

// The order matters, as checkPairs only moves forward through this list. DA001002 stands twice so
// that the field can come twice, each time with a continuation of its own; a third finds no rule
// left.
QList<PairRule> pairsOfD(CuEditionId edition) {
  QList<PairRule> rules = {
      {"DA001001", Form::FiscalCode, true}, {"DA001002", Form::Long}, {"DA001002", Form::Long},
      {"DA001003", Form::Long}, {"DA001004", Form::Long}, {"DA001005", Form::Text},
      {"DA001006", Form::Text}, {"DA001007", Form::Long}, {"DA001008", Form::Text},
      {"DA001009", Form::Long}, {"DA001010", Form::Text}, {"DA001011", Form::Text},
      {"DA002001", Form::FiscalCode}, {"DA002002", Form::Long}, {"DA002003", Form::Long},
      {"DA002004", Form::Text}, {"DA002005", Form::Date}, {"DA002006", Form::Long},
      {"DA002007", Form::Text}, {"DA002008", Form::Text}, {"DA002009", Form::RightText},
      {"DA002020", Form::Long}, {"DA002021", Form::Text}, {"DA002022", Form::Text},
      {"DA002023", Form::Long}, {"DA002024", Form::Text}, {"DA002025", Form::Text},
      {"DA002030", Form::FiscalCode}, {"DA002040", Form::Text}, {"DA002041", Form::Long},
      {"DA002042", Form::Long},
  };
  // The other edition's code gets no rule, so it is reported if it turns up.
  rules.append({edition == CuEditionId::Cu2015 ? "DA002043" : "DA002044", Form::RightText});
  rules.append({"DA003001", Form::Date, true});
  rules.append({"DA003002", Form::Flag, true});
  return rules;
}

QList<PairRule> pairsOfH(CuEditionId edition) {
  QList<PairRule> rules = {{"AU001001", Form::Text}, {"AU001002", Form::RightText}, {"AU001003", Form::Flag}};
  const int last = edition == CuEditionId::Cu2015 ? 23 : 21;
  // Padding to three digits gives AU001004 for 4. The list ends at AU001023 for 2015 and at
  // AU001021 otherwise.
  for (int field = 4; field <= last; ++field)
    rules.append({QStringLiteral("AU001%1").arg(field, 3, 10, QChar(u'0')),
                  field == 6 ? Form::RightText : Form::DecimalAmount});
  return rules;
}

QString supplyCode(CuEditionId edition) {
  return edition == CuEditionId::Cu2015 ? QStringLiteral("CUR15") : QStringLiteral("CUR16");
}

class Checker {
 public:
  Checker(CuEditionId edition) : edition_(edition), pairsD_(pairsOfD(edition)), pairsH_(pairsOfH(edition)) {}

  QList<CuFileFinding> run(const QByteArray& bytes);

 private:
  void find(int line, int column, const QString& what) { checker_.find(line, column, what); }
  void checkColumns(int line, QStringView text, const Column* begin, const Column* end) {
    checker_.checkFields(line, text, begin, end, supplyCode(edition_));
  }
  void checkPairs(int line, QStringView text, const QList<PairRule>& rules);
  void checkSequence(const QList<QByteArrayView>& records);
  QStringView field(QStringView text, int column, int width) const { return recordColumnsView(text, column, width); }

  CuEditionId edition_;
  QList<PairRule> pairsD_;
  QList<PairRule> pairsH_;
  FixedFileChecker checker_;
};

// Walks the pairs and the rules side by side, passing over rules whose field is absent. A pair
// that fits no remaining rule ends the check at once, since what may follow it is no longer known;
// the search for missing fields is then skipped too.
void Checker::checkPairs(int line, QStringView text, const QList<PairRule>& rules) {
  int next = 0;  // the first rule a new field may take
  const PairRule* previous = nullptr;
  bool previousContinued = false;
  QStringList seen;
  int column = FirstPairColumn;
  for (const RecordPair& pair : recordPairs(text, FirstPairColumn + (MaxPairsPerRecord - 1) * PairWidth)) {
    column = pair.column;
    if (isBlankText(pair.code) && isBlankText(pair.value)) break;
    // A long value goes on in one further pair with the same code and a leading '+'. After that
    // previousContinued is set, so another such pair falls through to the rule search and is
    // reported.
    const bool continuation = previous && !previousContinued && previous->form == Form::Long &&
                              pair.code == previous->code && pair.value.startsWith(u'+');
    if (continuation) {
      if (isBlankText(pair.value.mid(1)))
        find(line, column + PairCodeWidth, QStringLiteral("continuazione vuota"));
      previousContinued = true;
      column += PairWidth;
      continue;
    }
    int index = -1;
    // Starting from next rather than 0 is what enforces the order. In D, DA001004 has index 4 and
    // leaves next at 5, so a DA001003 after it is not found.
    for (int i = next; i < rules.size(); ++i)
      if (rules[i].code == pair.code) {
        index = i;
        break;
      }
    if (index < 0) {
      find(line, column, QStringLiteral("campo \"%1\" fuori ordine o non previsto").arg(pair.code));
      return;
    }
    const PairRule& rule = rules[index];
    if (rule.form == Form::Long && pair.value.startsWith(u'+')) {
      find(line, column, QStringLiteral("continuazione senza il suo campo"));
      return;
    }
    checker_.checkPairValue(line, column, pair.value, rule.form);
    seen << rule.code;
    previous = &rule;
    previousContinued = false;
    next = index + 1;
    column += PairWidth;
  }
  // The column is now that of the first blank pair, or the one after the last pair read, so text
  // placed beyond a gap is caught here.
  if (!isBlankText(field(text, column, FixedRecordDataColumns - column + 1)))
    find(line, column, QStringLiteral("caratteri dopo l'ultimo campo"));
  for (const PairRule& rule : rules)
    if (rule.always && !seen.contains(rule.code))
      find(line, FirstPairColumn, QStringLiteral("manca il campo \"%1\"").arg(rule.code));
}

void Checker::checkSequence(const QList<QByteArrayView>& raw) {
  // The few columns compared across records, read from the bytes (codes, counts and flags).
  QList<QString> records;
  records.reserve(raw.size());
  for (QByteArrayView r : raw) {
    const bool payee = !r.isEmpty() && (r.at(0) == 'D' || r.at(0) == 'H');
    // Latin-1 makes one character of each byte, so the columns keep their places. The cuts cover
    // what is read below, at most column 84 in D and 437 in B; a comparison further right needs
    // them raised.
    records << QString::fromLatin1(r.first(qMin<qsizetype>(r.size(), payee ? 89 : 438)));
  }
  const auto type = [&](int i) { return QStringView(records[i]).left(1); };
  const auto number = [&](int i, int column, int width) { return field(records[i], column, width).toLongLong(); };
  const int count = records.size();
  if (count < 3) {
    find(count + 1, 1, QStringLiteral("file incompleto: servono i record A, B e Z"));
  }
  if (count >= 1 && type(0) != u"A") find(1, 1, QStringLiteral("atteso il record A"));
  if (count >= 2 && type(1) != u"B") find(2, 1, QStringLiteral("atteso il record B"));
  if (count < 2) return;

  const QStringView b = records[1];
  const QStringView a = records[0];
  const QStringView agent = field(b, 2, 16);
  const QStringView b91 = field(b, 91, 1), b92 = field(b, 92, 1);
  const bool cancelling = b91 == u"1";
  if (cancelling && b92 == u"1") find(2, 92, QStringLiteral("annullamento e sostituzione insieme"));
  // Cancelling wins when both flags are set, so the D records still have a single operation to
  // match.
  const QString operation = cancelling ? QStringLiteral("A") : b92 == u"1" ? QStringLiteral("S") : QStringLiteral(" ");

  // Supplier and intermediary.
  const bool intermediary = field(b, 437, 1) == u"1";
  // The code is compared only when the supplier type agrees, so a wrong type does not bring a
  // second finding with it.
  if (field(a, 21, 2) != (intermediary ? u"10" : u"01"))
    find(1, 21, QStringLiteral("tipo di fornitore non coerente con il record B"));
  else if (field(a, 23, 16) != (intermediary ? field(b, 412, 16) : agent))
    find(1, 23, QStringLiteral("codice del fornitore non coerente con il record B"));
  if (intermediary) {
    if (isBlankText(field(b, 412, 16))) find(2, 412, QStringLiteral("manca il codice dell'intermediario"));
    if (field(b, 428, 1) == u"0") find(2, 428, QStringLiteral("manca l'impegno"));
    if (!isRealDateDigits(field(b, 429, 8))) find(2, 429, QStringLiteral("manca la data dell'impegno"));
  } else {
    if (!isBlankText(field(b, 412, 16))) find(2, 412, QStringLiteral("intermediario senza firma"));
    if (field(b, 428, 1) != u"0") find(2, 428, QStringLiteral("impegno senza intermediario"));
    if (!isZerosText(field(b, 429, 8))) find(2, 429, QStringLiteral("data d'impegno senza intermediario"));
  }

  // Certifications: D (and H) in turn, progressives from 1.
  int i = 2;
  int dCount = 0, hCount = 0;
  // The last record is kept out of the loop whatever its type, which is tested afterwards. For A,
  // B, D, H, Z the count is 5, zIndex is 4 and the loop covers indexes 2 and 3.
  const int zIndex = count - 1;
  while (i < zIndex) {
    const int line = i + 1;
    const QStringView d = records[i];
    if (type(i) != u"D") {
      find(line, 1, QStringLiteral("atteso il record D"));
      ++i;
      continue;
    }
    ++dCount;
    // The digit test is needed beside the number: toLongLong ignores surrounding spaces, so "
    // 1" would pass as 1. The count grows even when the progressive is wrong, so one bad number
    // does not upset those after it.
    if (number(i, 42, 5) != dCount || !isDigitsText(field(d, 42, 5)))
      find(line, 42, QStringLiteral("progressivo atteso %1").arg(dCount, 5, 10, QChar(u'0')));
    if (field(d, 2, 16) != agent) find(line, 2, QStringLiteral("codice del sostituto diverso dal record B"));
    if (field(d, 84, 1) != operation) find(line, 84, QStringLiteral("tipo di operazione non coerente con il record B"));
    // An ordinary communication needs zeros from column 47 to 69, that is in both fields, 17 and 6
    // wide. A cancelling or replacing one needs something other than zeros in the first 17.
    if (operation == u" " ? !isZerosText(field(d, 47, 23)) : isZerosText(field(d, 47, 17)))
      find(line, 47, QStringLiteral("protocollo non coerente con il tipo di comunicazione"));
    ++i;
    // A cancellation takes no H, so one placed after this D is reported on the next turn, where a
    // D is expected.
    if (cancelling) continue;
    if (i >= zIndex || type(i) != u"H") {
      find(i + 1, 1, QStringLiteral("atteso il record H"));
      // The index stays on the record that is not an H, so the next turn can take it as a D. With
      // D, D, H only the first D is reported as lacking its H.
      continue;
    }
    ++hCount;
    const QStringView h = records[i];
    if (field(h, 2, 16) != agent) find(i + 1, 2, QStringLiteral("codice del sostituto diverso dal record B"));
    // Columns 26 to 46 hold the fiscal code, 16 wide, and the progressive, 5 wide, compared in one
    // go.
    if (field(h, 26, 21) != field(d, 26, 21)) find(i + 1, 26, QStringLiteral("record H diverso dal suo record D"));
    ++i;
  }
  if (count >= 3) {
    if (type(zIndex) != u"Z") {
      find(zIndex + 1, 1, QStringLiteral("atteso il record Z"));
      return;
    }
    // The total in B counts D records alone, so it holds for cancellations too, where the H total
    // must be 0.
    if (number(1, 402, 8) != dCount) find(2, 402, QStringLiteral("numero di certificazioni diverso dai record D"));
    if (number(zIndex, 34, 9) != dCount) find(zIndex + 1, 34, QStringLiteral("numero di record D errato"));
    if (number(zIndex, 52, 9) != hCount) find(zIndex + 1, 52, QStringLiteral("numero di record H errato"));
  }
}

QList<CuFileFinding> Checker::run(const QByteArray& bytes) {
  // The views do not own their bytes, so checkSequence has to run while the caller's array is
  // alive.
  const QList<QByteArrayView> records = checker_.readRecords(bytes, [this](int line, QStringView text) {
    checker_.checkCharacters(line, text);
    const QStringView kind = text.left(1);
    if (kind == u"A") checkColumns(line, text, std::begin(kRecordA), std::end(kRecordA));
    else if (kind == u"B") checkColumns(line, text, std::begin(kRecordB), std::end(kRecordB));
    else if (kind == u"D") {
      checkColumns(line, text, std::begin(kRecordD), std::end(kRecordD));
      checkPairs(line, text, pairsD_);
    } else if (kind == u"H") {
      checkColumns(line, text, std::begin(kRecordH), std::end(kRecordH));
      checkPairs(line, text, pairsH_);
    } else if (kind == u"Z") checkColumns(line, text, std::begin(kRecordZ), std::end(kRecordZ));
    else find(line, 1, QStringLiteral("tipo di record sconosciuto"));
  });
  checkSequence(records);
  return checker_.findings();
}

} // namespace

// Each call takes a new Checker, because findings build up inside it.
QList<CuFileFinding> validateCuFile(CuEditionId edition, const QByteArray& bytes) {
  return Checker(edition).run(bytes);
}

} // namespace zenfo
