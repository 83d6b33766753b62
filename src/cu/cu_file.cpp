/*
 * Checks the certification data and writes it as fixed-width telematic records. `checkCuFileInput`
 * runs first and returns the first refusal; the composing functions do not repeat its checks and
 * rely on it having passed. Composition goes through `composeCu`, which hands an A and a B record,
 * then a D and usually an H per payee, then a Z, to a callback that collects either lines or
 * bytes. If a record has no room for its pairs the whole result is dropped.
 */
#include "cu/cu_file.h"

#include "common/dates.h"
#include "common/numbers.h"
#include "common/telematic/cover_texts.h"
#include "common/telematic/fixed_record.h"
#include "common/telematic/telematic_checks.h"
#include "cu/cu_edition.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace zenfo {

namespace {

// The index is the cell number of `CuPayeeRow`, so an entry added or removed shifts the titles
// after it in refusal messages.
constexpr std::array<const char*, 43> kColumnTitles = {
    "Cod. fiscale", "Cognome", "Nome", "Sesso", "Data nasc.", "Comune", "Prov.", "Categ.", "Eventi",
    "", // 9: the edition's
    "Prov.", "Codice", "Dom. fiscale 1/01/2015 Comune", "Prov.", "Codice", "C.F. rappresentante",
    "Codice identif. estero", "Residenza estera", "Via e numero civico", "Cod. stato", "Causale", "Anno",
    "Anticipaz.", "Ammontare lordo corrisposto", "Somme non soggette per regime convenz.", "Cod.",
    "Altre somme non soggette", "Imponibile", "Ritenute a titolo di acconto",
    "Ritenute a titolo di imposta", "Ritenute sospese", "Addiz. regionale a titolo d'acconto",
    "Addiz. regionale a titolo d'imposta", "Addizionale regionale sospesa",
    "Addiz. comunale a titolo d'acconto", "Addiz. comunale a titolo d'imposta",
    "Addizionale comunale sospesa", "Imponibile anni precedenti", "Ritenute operate anni precedenti",
    "Contrib. prev. a carico soggetto erogante", "Contr. prev. a carico del percepiente",
    "Spese rimborsate", "Ritenute rimborsate"};

// Cells of a row that hold amounts.
bool isAmountCell(int cell) { return cell == 23 || cell == 24 || (cell >= 26 && cell <= 42); }
constexpr int BirthDateCell = 4;
constexpr int RepresentativeCell = 15;
constexpr int AdvanceCell = 22;
// The row checks stop at this cell; it is the index of the last entry in `kColumnTitles`, and the
// two must move together.
constexpr int LastDataCell = 42;

// Codes and names alike are written left-aligned, without the blanks typed around them, as the
// D records write them.
QString upper(const QString& text) { return upperCaseAnsi(text.trimmed()); }
QString code(const QString& text) { return upper(text); }
// Works by position and expects two-digit day and month with one-character separators:
// "31/12/2015" becomes "31122015". Callers trim first, because a leading blank would shift every
// piece.
QString dateDigits(const QString& typed) { return typed.mid(0, 2) + typed.mid(3, 2) + typed.mid(6, 4); }
bool blankDate(const QString& text) { return typedDateOrEmpty(text).trimmed().isEmpty(); }
// This one test decides whether the commitment date and kind are required, whose code goes in the
// A record, and how columns 412 to 437 of the B record are filled.
bool hasIntermediary(const CuFileInput& in) { return !in.cover.intermediaryFiscalCode.trimmed().isEmpty(); }
// `kind()` looks at the substitution option first, so with both options set this is false.
bool cancellation(const CuFileInput& in) { return in.cover.kind() == CuCommunicationKind::Cancellation; }
// The list opens with an empty item, so its position is the kind of commitment (0 none).
int commitmentKind(const CuFileInput& in) { return std::max(0, in.cover.commitment); }

Outcome refuse(const QString& message) { return Outcome::refusal(message, QString()).withoutBeep(); }

// The amount of a cell as the file writes it; empty for a blank or zero amount.
QString amountValue(const QString& cell) {
  // Text that does not parse gives the same empty result as a zero, so this function cannot report
  // a bad amount; reporting is the task of `checkRows`.
  Currency value;
  if (cell.trimmed().isEmpty() || !parseAmount(cell, value) || value == Currency()) return {};
  return formatNumber(value, u"###0.00");
}

// Every cover text with its label, for the character check.
constexpr CoverText<CuCoverValues> kCoverFields[] = {
    {&CuCoverValues::fiscalCode, "Codice fiscale"},
    {&CuCoverValues::surname, "Cognome"},
    {&CuCoverValues::firstName, "Nome"},
    {&CuCoverValues::name, "Denominazione"},
    {&CuCoverValues::city, "Comune"},
    {&CuCoverValues::province, "Prov."},
    {&CuCoverValues::postcode, "CAP"},
    {&CuCoverValues::address, "Indirizzo"},
    {&CuCoverValues::phone, "Telefono"},
    {&CuCoverValues::email, "Email"},
    {&CuCoverValues::activityCode, "Cod. attività"},
    {&CuCoverValues::officeCode, "Cod. sede"},
    {&CuCoverValues::representativeFiscalCode, "Codice fiscale del rappresentante"},
    {&CuCoverValues::representativeSurname, "Cognome del rappresentante"},
    {&CuCoverValues::representativeFirstName, "Nome del rappresentante"},
    {&CuCoverValues::representativeCompanyCode, "Cod. fiscale società"},
    {&CuCoverValues::intermediaryFiscalCode, "Codice fiscale intermediario"},
    {&CuCoverValues::commitmentDate, "Data impegno"},
    {&CuCoverValues::certificationDate, "Data della certificazione"},
    {&CuCoverValues::protocol, "Protocollo della comunicazione da sostituire o annullare"},
    {&CuCoverValues::progressive, "Progressivo attribuito  da sostituire o da annullare"},
};

Outcome fieldRefusal(QString CuCoverValues::*value, const QString& motivo) {
  // The label is looked up by member in `kCoverFields`, so a field checked in `checkCover` needs
  // an entry there.
  return refuse(telematicFieldRefusal(coverTextLabel<CuCoverValues>(kCoverFields, value), motivo));
}

Outcome rowRefusal(CuEditionId edition, int n, const CuPayeeRow& row, int column, const QString& motivo) {
  // The payee is named by fiscal code, or by cell 1 when the code is blank, so the message still
  // points to someone.
  const QString who = row.cell(0).trimmed().isEmpty() ? row.cell(1).trimmed() : row.cell(0).trimmed();
  // The number is filled in first, then the three texts in a single pass, so a percent sign and
  // digit inside a payee's name is not taken for a placeholder.
  return refuse(QStringLiteral("Certificazione n. %1 (%2): il campo \"%3\" non è valido (%4). Il file non viene generato.")
                    .arg(n)
                    .arg(who, cuPayeeColumnTitle(edition, column), motivo));
}

// The checks the window always made.
Outcome checkRequired(const CuFileInput& in) {
  if (in.cover.fiscalCode.trimmed().isEmpty())
    return refuse(QStringLiteral("Non è stato inserito il codice fiscale. Il file non viene generato."));
  // Either of the two is enough here; `checkCover` refuses the case where both are filled.
  if (in.cover.surname.trimmed().isEmpty() && in.cover.name.trimmed().isEmpty())
    return refuse(QStringLiteral("Non è stata inserita la denominazione"));
  if (hasIntermediary(in)) {
    if (blankDate(in.cover.commitmentDate)) return refuse(QStringLiteral("Non è stata inserita la data dell'impegno"));
    // No choice (-1) and the empty item (0) both come out as 0 from `commitmentKind`, so one
    // comparison covers them.
    if (commitmentKind(in) <= 0)
      return refuse(QStringLiteral("Non è stato selezionato il tipo di impegno a trasmettere la dichiarazione"));
  }
  if (blankDate(in.cover.certificationDate)) return refuse(QStringLiteral("Non è stata inserita la data della certificazione"));
  if (!cancellation(in) && in.rows.isEmpty())
    return refuse(QStringLiteral("Non è stato inserito nessun dato certificazione"));
  // A cancellation needs exactly one row, since its payee is the one whose certification is
  // withdrawn; the other kinds need at least one.
  if (cancellation(in) && in.rows.size() != 1)
    return refuse(QStringLiteral("In caso di annullamento deve essere inserito un solo mominativo corrispondente alla certificazione da annullare"));
  if (cancellation(in) && in.cover.protocol.isEmpty())
    return refuse(QStringLiteral("In caso di annullamento certificazione deve essere inserito il protocollo"));
  if (cancellation(in) && in.cover.progressive.isEmpty())
    return refuse(QStringLiteral("In caso di annullamento certificazione deve essere inserito il progressivo"));
  return Outcome::success();
}

Outcome checkCover(const CuFileInput& in) {
  // `fileCommon` writes name and surname under the same code, DA001002, so with both filled the D
  // record would carry that field twice.
  if (!in.cover.surname.trimmed().isEmpty() && !in.cover.name.trimmed().isEmpty())
    return refuse(QStringLiteral("Inserire la denominazione oppure il cognome e il nome del sostituto, non entrambi"));
  // Just the substitution is tested here, the cancellation having its own two tests in
  // `checkRequired`.
  if (in.cover.kind() == CuCommunicationKind::Substitution && in.cover.protocol.trimmed().isEmpty())
    return refuse(QStringLiteral("In caso di comunicazione sostitutiva deve essere inserito il protocollo"));
  if (in.cover.kind() == CuCommunicationKind::Substitution && in.cover.progressive.trimmed().isEmpty())
    return refuse(QStringLiteral("In caso di comunicazione sostitutiva deve essere inserito il progressivo"));

  struct Check {
    QString CuCoverValues::*value;
    // The motive is worked out for each entry when the table is built; this flag decides whether
    // it counts. An optional field left blank is therefore not refused.
    bool applies;
    QString motivo;
  };
  // For an ordinary communication the protocol and progressive are not validated even if typed,
  // which does no harm to the record because `recordD` writes zeros in their place.
  const bool replacing = in.cover.kind() != CuCommunicationKind::Ordinary;
  const auto filled = [&](QString CuCoverValues::*value) { return !(in.cover.*value).trimmed().isEmpty(); };
  const Check checks[] = {
      {&CuCoverValues::fiscalCode, true, telematicFiscalCodeMotivo(in.cover.fiscalCode)},
      {&CuCoverValues::intermediaryFiscalCode, filled(&CuCoverValues::intermediaryFiscalCode),
       telematicFiscalCodeMotivo(in.cover.intermediaryFiscalCode)},
      {&CuCoverValues::representativeFiscalCode, filled(&CuCoverValues::representativeFiscalCode),
       telematicFiscalCodeMotivo(in.cover.representativeFiscalCode)},
      {&CuCoverValues::representativeCompanyCode, filled(&CuCoverValues::representativeCompanyCode),
       telematicVatNumberMotivo(in.cover.representativeCompanyCode)},
      {&CuCoverValues::protocol, replacing, telematicDigitsMotivo(in.cover.protocol.trimmed(), 17)},
      {&CuCoverValues::progressive, replacing, telematicDigitsMotivo(in.cover.progressive.trimmed(), 6)},
      {&CuCoverValues::commitmentDate, hasIntermediary(in), telematicDateMotivo(in.cover.commitmentDate)},
      {&CuCoverValues::certificationDate, true, telematicDateMotivo(in.cover.certificationDate)},
  };
  // The table's order is the order of reporting: with a bad fiscal code and a bad certification
  // date, the user hears of the fiscal code first.
  for (const Check& check : checks)
    if (check.applies && !check.motivo.isEmpty()) return fieldRefusal(check.value, check.motivo);
  return Outcome::success();
}

Outcome checkRows(CuEditionId edition, const CuFileInput& in) {
  for (int i = 0; i < in.rows.size(); ++i) {
    const CuPayeeRow& row = in.rows[i];
    // Counted from 1, like the progressive number `composeCu` puts in the records, so a message
    // and a record name the same certification.
    const int n = i + 1;
    // The payee's own code is checked on every row, filled or not, whereas the representative's
    // code and the birth date below are checked only when something was entered.
    if (QString m = telematicFiscalCodeMotivo(row.cell(0)); !m.isEmpty()) return rowRefusal(edition, n, row, 0, m);
    if (!row.cell(RepresentativeCell).trimmed().isEmpty())
      if (QString m = telematicFiscalCodeMotivo(row.cell(RepresentativeCell)); !m.isEmpty())
        return rowRefusal(edition, n, row, RepresentativeCell, m);
    if (!blankDate(row.cell(BirthDateCell)))
      if (QString m = telematicDateMotivo(row.cell(BirthDateCell).trimmed()); !m.isEmpty())
        return rowRefusal(edition, n, row, BirthDateCell, m);
    for (int cell = 0; cell <= LastDataCell; ++cell) {
      // Cell 25 stands among the amounts but holds a code, so it is passed over here along with
      // the text cells. Blank amounts are accepted.
      if (!isAmountCell(cell) || row.cell(cell).trimmed().isEmpty()) continue;
      if (QString m = telematicAmountMotivo(row.cell(cell)); !m.isEmpty()) return rowRefusal(edition, n, row, cell, m);
    }
  }
  return Outcome::success();
}

Outcome checkCharacters(CuEditionId edition, const CuFileInput& in) {
  if (QString refusal = coverTextsRefusal<CuCoverValues>(in.cover, kCoverFields); !refusal.isEmpty()) return refuse(refusal);
  // The role is a member of the input and not of the cover, so the table of cover fields does not
  // reach it.
  if (QString m = telematicTextMotivo(in.representativeRole); !m.isEmpty())
    return refuse(telematicFieldRefusal(QStringLiteral("Codice carica"), m));
  for (int i = 0; i < in.rows.size(); ++i)
    for (int cell = 0; cell <= LastDataCell; ++cell)
      if (QString m = telematicTextMotivo(in.rows[i].cell(cell)); !m.isEmpty())
        return rowRefusal(edition, i + 1, in.rows[i], cell, m);
  return Outcome::success();
}

// What every certification of a file repeats, worked out once: the agent's code, the cover's
// pairs of the D records and the certification date.
struct CoverPair {
  // A view, not a copy: the text it points to must outlive the pair. The codes given in
  // `fileCommon` are literals, which last for the whole run.
  QStringView code;
  QString value;
  PairForm form;
};

struct FileCommon {
  QString agentCode;
  std::vector<CoverPair> coverPairs;
  QString certificationDate;
};

FileCommon fileCommon(const CuFileInput& in) {
  FileCommon common;
  common.agentCode = code(in.cover.fiscalCode);
  // Added without the blank test the other texts go through, since `checkRequired` refuses a cover
  // with no fiscal code.
  common.coverPairs.push_back({u"DA001001", common.agentCode, PairForm::Left});
  const auto addText = [&](QStringView fieldCode, const QString& text, PairForm form) {
    const QString value = upperCaseAnsi(text.trimmed());
    // A blank text makes no pair at all, so optional fields simply do not appear in the D records.
    if (!value.isEmpty()) common.coverPairs.push_back({fieldCode, value, form});
  };
  // Name and surname share this code and one of them is blank after the checks, so a single pair
  // results. The first name has its own code below.
  addText(u"DA001002", in.cover.name, PairForm::Long);
  addText(u"DA001002", in.cover.surname, PairForm::Long);
  addText(u"DA001003", in.cover.firstName, PairForm::Long);
  addText(u"DA001004", in.cover.city, PairForm::Long);
  addText(u"DA001005", in.cover.province, PairForm::Left);
  addText(u"DA001006", in.cover.postcode, PairForm::Left);
  addText(u"DA001007", in.cover.address, PairForm::Long);
  addText(u"DA001008", in.cover.phone, PairForm::Left);
  addText(u"DA001009", in.cover.email, PairForm::Long);
  addText(u"DA001010", in.cover.activityCode, PairForm::Left);
  addText(u"DA001011", in.cover.officeCode, PairForm::Left);
  common.certificationDate = dateDigits(in.cover.certificationDate.trimmed());
  return common;
}

// Record parts the D and H records share: type, agent, module, payee, progressive.
void payeeRecord(FixedRecord& record, QChar type, const FileCommon& common, const CuPayeeRow& row, int n) {
  // One record object serves each payee and both types, so it must be reset before anything is
  // put, or fields of the previous record could remain.
  record.reset(type);
  record.put(2, 16, common.agentCode);
  record.put(18, 8, u"00000001");
  record.put(26, 16, code(row.cell(0)));
  // D and H of a payee receive the same number, which with the payee's code ties the two records
  // together.
  record.putNumber(42, 5, n);
}

// False when the record had no room left for the pair.
[[nodiscard]] bool addText(FixedRecord& record, QStringView fieldCode, const QString& text, PairForm form) {
  const QString value = upperCaseAnsi(text.trimmed());
  // A blank text counts as having found room, because nothing had to be added; false is kept for a
  // real lack of space.
  return value.isEmpty() || record.addPair(fieldCode, value, form);
}

// The D and H records answer whether every pair found room: a full certification, every field
// filled, leaves room in both, and a record cut short must not pass for a whole one.
[[nodiscard]] bool recordD(FixedRecord& d, const CuEdition& edition, const FileCommon& common, const CuFileInput& in,
             const CuPayeeRow& row, int n) {
  payeeRecord(d, u'D', common, row, n);
  if (in.cover.kind() == CuCommunicationKind::Ordinary) {
    // Zeros are written whatever the cover holds, so a protocol left over from another choice of
    // kind does not reach an ordinary communication.
    d.putNumber(47, 17, 0);
    d.putNumber(64, 6, 0);
  } else {
    d.put(47, 17, in.cover.protocol.trimmed(), FieldAlign::Zeros);
    d.put(64, 6, in.cover.progressive.trimmed(), FieldAlign::Zeros);
  }
  // "A" marks a cancellation and "S" a substitution; an ordinary communication puts an empty text.
  d.put(84, 1, in.cover.kind() == CuCommunicationKind::Cancellation   ? u"A"
               : in.cover.kind() == CuCommunicationKind::Substitution ? u"S"
                                                               : u"");
  d.put(89, 1, u"1");

  bool fits = true;
  // Once a pair finds no room the `&&` skips the remaining calls, so no later, shorter pair slips
  // in after a missing one.
  for (const CoverPair& pair : common.coverPairs) fits = fits && d.addPair(pair.code, pair.value, pair.form);

  struct CellPair {
    // A null code stands for the edition's own field, `countryCode`, which is DA002043 for 2015
    // and DA002044 for 2016. The table is constant and shared by both editions, so it cannot hold
    // that code itself.
    const char16_t* code;
    int cell;
    PairForm form;
  };
  static constexpr CellPair kPayeePairs[] = {
      {u"DA002001", 0, PairForm::Left},   {u"DA002002", 1, PairForm::Long},  {u"DA002003", 2, PairForm::Long},
      {u"DA002004", 3, PairForm::Left},   {u"DA002005", 4, PairForm::Right}, {u"DA002006", 5, PairForm::Long},
      {u"DA002007", 6, PairForm::Left},   {u"DA002008", 7, PairForm::Left},  {u"DA002009", 8, PairForm::Right},
      {u"DA002020", 9, PairForm::Long},   {u"DA002021", 10, PairForm::Left}, {u"DA002022", 11, PairForm::Left},
      {u"DA002023", 12, PairForm::Long},  {u"DA002024", 13, PairForm::Left}, {u"DA002025", 14, PairForm::Left},
      {u"DA002030", 15, PairForm::Left},  {u"DA002040", 16, PairForm::Left}, {u"DA002041", 17, PairForm::Long},
      {u"DA002042", 18, PairForm::Long},  {nullptr, 19, PairForm::Right},
  };
  // The pairs are added in table order, so moving an entry changes the order of the fields in the
  // record.
  for (const CellPair& pair : kPayeePairs) {
    const QStringView fieldCode = pair.code ? QStringView(pair.code) : QStringView(edition.countryCode);
    const QString& text = row.cell(pair.cell);
    // The birth date alone is converted: "05/03/1980" gives "05031980". A blank mask is turned
    // into an empty text first, so that `addText` leaves the field out.
    const QString value = pair.cell == BirthDateCell ? (blankDate(text) ? QString() : dateDigits(text.trimmed())) : text;
    fits = fits && addText(d, fieldCode, value, pair.form);
  }
  // The certification date and the fixed "1" close the record, and are tried only if everything
  // before them fitted.
  return fits && d.addPair(u"DA003001", common.certificationDate, PairForm::Right) &&
         d.addPair(u"DA003002", u"1", PairForm::Right);
}

[[nodiscard]] bool recordH(FixedRecord& h, const CuEdition& edition, const FileCommon& common, const CuPayeeRow& row, int n) {
  payeeRecord(h, u'H', common, row, n);
  // The edition's list decides both which cells are written and in what order; in the 2016 list
  // cells 39 and 40 do not occur, so amounts typed there are not written.
  for (const CuSelfEmploymentField& field : edition.selfEmployment) {
    const QString& cell = row.cell(field.cell);
    bool fits = true;
    if (field.cell == AdvanceCell) {
      // An "X" in either case is written as "1"; other content in this cell writes no field and is
      // not an error.
      if (cell.trimmed().toUpper() == u"X") fits = h.addPair(field.code, u"1", PairForm::Right);
    } else if (isAmountCell(field.cell)) {
      const QString amount = amountValue(cell);
      // Blank and zero amounts are left out, so the record holds only figures different from zero.
      if (!amount.isEmpty()) fits = h.addPair(field.code, amount, PairForm::Right);
    } else {
      // The cells that come here are 20, 21 and 25, neither amounts nor the advance mark. The
      // causale in cell 20 is aligned left, the other two right.
      fits = addText(h, field.code, cell, field.cell == 20 ? PairForm::Left : PairForm::Right);
    }
    if (!fits) return false;
  }
  return true;
}

} // namespace

QString cuPayeeColumnTitle(CuEditionId edition, int column) {
  // This test must come before the table is read, where the entry for column 9 is an empty text.
  if (column == 9) return cuEdition(edition).domicileTitle1;
  // A column outside the table gives an empty title, so callers need not check the range.
  if (column < 0 || column >= int(kColumnTitles.size())) return {};
  return QString::fromUtf8(kColumnTitles[size_t(column)]);
}

Outcome checkCuFileInput(CuEditionId edition, const CuFileInput& input) {
  // The four checks all run while this list is built, and only then is the first refusal picked.
  // Each must therefore cope with input an earlier one refuses: `checkRows`, for instance, may
  // meet an empty list of rows.
  for (const Outcome& outcome : {checkRequired(input), checkCover(input), checkRows(edition, input),
                                 checkCharacters(edition, input)})
    if (!outcome.done()) return outcome;
  // The certification number has five columns in the D and H records, so 99,999 is the largest
  // that fits.
  if (input.rows.size() > CuMaxCertifications)
    return refuse(QStringLiteral("Una comunicazione può contenere al massimo 99.999 certificazioni"));
  return Outcome::success();
}

namespace {

// The records in order, each handed to `write` as it is made (one record object serves them all).
// False, the writing stopped there, when a record could not take all its pairs.
[[nodiscard]] bool composeCu(CuEditionId editionId, const CuFileInput& in,
                             const std::function<void(const FixedRecord&)>& write) {
  const CuEdition& edition = cuEdition(editionId);
  const bool intermediary = hasIntermediary(in);
  const int rows = int(in.rows.size());

  FixedRecord a(u'A');
  a.put(16, 5, edition.supplyCode);
  // "10" goes with the intermediary's code and "01" with the agent's own. The next line uses the
  // same test, so the two fields cannot disagree.
  a.put(21, 2, intermediary ? QStringLiteral("10") : QStringLiteral("01"));
  a.put(23, 16, code(intermediary ? in.cover.intermediaryFiscalCode : in.cover.fiscalCode));
  write(a);

  FixedRecord b(u'B');
  b.put(2, 16, code(in.cover.fiscalCode));
  b.put(18, 8, QStringLiteral("00000001"));
  // At most one of this flag and the next is "1", since both derive from the single value of
  // `kind()`.
  b.put(91, 1, cancellation(in) ? QStringLiteral("1") : QStringLiteral("0"));
  b.put(92, 1, in.cover.kind() == CuCommunicationKind::Substitution ? QStringLiteral("1") : QStringLiteral("0"));
  // Surname and name each have their own columns here, unlike in the D record where they share a
  // field; the one not in use is put as an empty text.
  b.put(93, 24, upper(in.cover.surname));
  b.put(117, 20, upper(in.cover.firstName));
  b.put(137, 60, upper(in.cover.name));
  b.put(197, 100, upper(in.cover.email));
  b.put(297, 12, upper(in.cover.phone));
  b.put(321, 16, code(in.cover.representativeFiscalCode));
  // The code is the first two characters of the chosen list entry. The empty item has none, and
  // "00" is written instead.
  const QString role = in.representativeRole.left(2);
  b.put(337, 2, role.trimmed().isEmpty() ? QStringLiteral("00") : upperCaseAnsi(role));
  b.put(339, 24, upper(in.cover.representativeSurname));
  b.put(363, 20, upper(in.cover.representativeFirstName));
  const QString company = code(in.cover.representativeCompanyCode);
  // A missing company code is written as eleven zeros, the full width of the field, not left
  // blank.
  b.put(383, 11, company.isEmpty() ? QStringLiteral("00000000000") : company);
  b.putNumber(394, 8, 0);
  // The number of certifications goes out before the D records do, so `in.rows` must not change
  // while the file is being composed.
  b.putNumber(402, 8, rows);
  b.put(410, 2, QStringLiteral("01"));
  b.put(412, 16, intermediary ? code(in.cover.intermediaryFiscalCode) : QString());
  // Without an intermediary the kind, date and flag are written as zeros even if the cover holds a
  // commitment, and the code above stays blank.
  b.put(428, 1, intermediary ? QString::number(commitmentKind(in)) : QStringLiteral("0"));
  b.put(429, 8, intermediary ? dateDigits(in.cover.commitmentDate.trimmed()) : QStringLiteral("00000000"));
  b.put(437, 1, intermediary ? QStringLiteral("1") : QStringLiteral("0"));
  write(b);

  // Worked out before the loop because its pairs are the same in each D record, and a file may
  // hold many thousands of them.
  const FileCommon common = fileCommon(in);
  FixedRecord record(u'D');
  for (int i = 0; i < rows; ++i) {
    // By now A, B and perhaps earlier payees have already gone to `write`, so on false the caller
    // has to discard what it received.
    if (!recordD(record, edition, common, in, in.rows[i], i + 1)) return false;
    write(record);
    // A cancellation identifies the certification in its D record and carries no amounts, so no H
    // record follows.
    if (cancellation(in)) continue;
    if (!recordH(record, edition, common, in.rows[i], i + 1)) return false;
    write(record);
  }

  FixedRecord z(u'Z');
  // These totals must agree with the records written above. Three payees in an ordinary
  // communication give 1, 3 in columns 34 to 42 and 3 in columns 52 to 60; a cancellation gives 1,
  // 1 and 0.
  z.putNumber(16, 9, 1);
  z.putNumber(25, 9, 0);
  z.putNumber(34, 9, rows);
  z.putNumber(43, 9, 0);
  z.putNumber(52, 9, cancellation(in) ? 0 : rows);
  write(z);
  return true;
}

} // namespace

std::optional<QStringList> composeCuRecords(CuEditionId edition, const CuFileInput& input) {
  QStringList lines;
  // The lines gathered before a failure are dropped with the local list, so a caller sees a whole
  // file or nothing.
  if (!composeCu(edition, input, [&](const FixedRecord& record) { lines << record.line(); })) return std::nullopt;
  return lines;
}

std::optional<QByteArray> composeCuFile(CuEditionId edition, const CuFileInput& input) {
  // Room for two records per payee plus A, B and Z: 5 payees make 13. A cancellation writes one
  // record fewer than reserved.
  QByteArray bytes = fixedRecordBuffer(qsizetype(input.rows.size()) * 2 + 3);
  if (!composeCu(edition, input, [&](const FixedRecord& record) { record.appendBytesTo(bytes); })) return std::nullopt;
  return bytes;
}

// Gives the bare name without a folder, the code trimmed and in upper case as in the records
// themselves.
QString cuFileName(const CuFileInput& input) { return code(input.cover.fiscalCode) + QStringLiteral(".cur"); }

} // namespace zenfo
