// The checks of the Spesometro file's input: the window's twelve, then the form of every value
// the file carries, so that a wrong file never leaves the program.
#include "spesometro/spesometro_file.h"

#include "common/dates.h"
#include "common/telematic/cover_texts.h"
#include "common/telematic/telematic_checks.h"
#include "spesometro/spesometro_cells.h"
#include "spesometro/working_list.h"

#include <algorithm>

namespace zenfo {

namespace {

using Cover = SpesometroCoverValues;
using Member = QString Cover::*;

Outcome refuse(const QString& message) { return Outcome::refusal(message, QString()).withoutBeep(); }

bool empty(const QString& text) { return text.trimmed().isEmpty(); }
// A date is blank when typedDateOrEmpty leaves nothing but spaces, not when the raw text is empty.
bool blankDate(const QString& text) { return typedDateOrEmpty(text).trimmed().isEmpty(); }

// The checks the window always made, in its order.
Outcome checkRequired(const Cover& c, int commitment) {
  // The conditions are all worked out as the table is built; the order of the entries decides
  // which message comes first. With fiscal code and VAT number both missing, only the fiscal code
  // is named.
  struct Required {
    bool missing;
    const char* message;
  };
  // There is no separate choice for an intermediary: a filled fiscal code switches on the two
  // checks of the commitment, and the same test rules in isWritten and checkCover.
  const bool intermediary = !empty(c.intermediaryFiscalCode);
  const Required required[] = {
      {empty(c.fiscalCode), "Non è stato inserito il codice fiscale. Il file non viene generato."},
      {empty(c.vatNumber), "Non è stata inserita la partita iva"},
      {empty(c.activityCode), "Non è stata inserito il codice attività"},
      {empty(c.telephone) && empty(c.email), "E' richiesto l'inserimento del telefono o dell'email"},
      {c.legalPerson && empty(c.companyName), "Non è stata inserita la denominazione"},
      {c.naturalPerson && empty(c.surname), "Non è stato inserito il cognome"},
      {c.naturalPerson && empty(c.firstName), "Non è stato inserito il nome"},
      {c.naturalPerson && isBlankDateMask(c.birthDate), "Non è stata inserita la data di nascita"},
      {c.naturalPerson && empty(c.birthTown), "Non è stato inserito il comune di nascita"},
      {c.naturalPerson && empty(c.birthProvince), "Non è stato inserita la provincia di nascita"},
      {intermediary && blankDate(c.commitmentDate), "Non è stata inserita la data dell'impegno"},
      {intermediary && commitment <= 0, "Non è stato selezionato il tipo di impegno a trasmettere la dichiarazione"},
      {!c.ordinary && (empty(c.communicationProtocol) || empty(c.documentProtocol)),
       "In caso di comunicazione sostitutiva devono essere inseriti i protocolli della comunicazione da sostituire"},
      {c.declarantPresent && empty(c.declarantFiscalCode), "Non è stato inserito il codice fiscale del dichiarante"},
  };
  for (const Required& r : required)
    if (r.missing) return refuse(QString::fromUtf8(r.message));
  return Outcome::success();
}

// Every cover text the file may carry, with the caption it stands beside.
const CoverText<Cover> kCoverFields[] = {
    {&Cover::fiscalCode, "Codice fiscale"},
    {&Cover::vatNumber, "Partita IVA"},
    {&Cover::companyName, "Ragione sociale"},
    {&Cover::activityCode, "Codice attività ATECO"},
    {&Cover::telephone, "Telefono"},
    {&Cover::email, "Email"},
    {&Cover::surname, "Cognome"},
    {&Cover::firstName, "Nome"},
    {&Cover::birthDate, "Data di nascita"},
    {&Cover::birthTown, "Comune di nascita"},
    {&Cover::birthProvince, "Prov. di nascita"},
    {&Cover::year, "Anno"},
    {&Cover::communicationProtocol, "Protocollo comunicazione"},
    {&Cover::documentProtocol, "Protocollo documento"},
    {&Cover::intermediaryFiscalCode, "Codice fiscale dell'intermediario che presenta la dichiarazione"},
    {&Cover::cafNumber, "Numero di iscrizione all'albo del C.A.F."},
    {&Cover::commitmentDate, "Data dell'impegno"},
    {&Cover::declarantFiscalCode, "Codice fiscale del dichiarante"},
    {&Cover::procedureStart, "Data inizio procedura"},
    {&Cover::procedureEnd, "Data fine procedura"},
    {&Cover::declarantName, "Denominazione"},
    {&Cover::declarantSurname, "Cognome del dichiarante"},
    {&Cover::declarantFirstName, "Nome del dichiarante"},
    {&Cover::declarantBirthDate, "Data nascita del dichiarante"},
    {&Cover::declarantBirthTown, "Comune nasc. del dichiarante"},
    {&Cover::declarantBirthProvince, "Prov. di nascita del dichiarante"},
};

// Whether the file takes the field under the choices made: the other person kind's fields, the
// protocols of an ordinary communication and the blocks not chosen are left as they stand.
bool isWritten(const Cover& c, Member value) {
  // Compares pointers to members, so the question is which field is asked about, not what it
  // holds.
  const auto in = [&](std::initializer_list<Member> members) {
    return std::find(members.begin(), members.end(), value) != members.end();
  };
  if (in({&Cover::surname, &Cover::firstName, &Cover::birthDate, &Cover::birthTown, &Cover::birthProvince}))
    return c.naturalPerson;
  if (value == &Cover::companyName) return c.legalPerson;
  if (in({&Cover::communicationProtocol, &Cover::documentProtocol})) return !c.ordinary;
  if (in({&Cover::cafNumber, &Cover::commitmentDate})) return !empty(c.intermediaryFiscalCode);
  if (in({&Cover::declarantFiscalCode, &Cover::procedureStart, &Cover::procedureEnd, &Cover::declarantName,
          &Cover::declarantSurname, &Cover::declarantFirstName, &Cover::declarantBirthDate, &Cover::declarantBirthTown,
          &Cover::declarantBirthProvince}))
    return c.declarantPresent;
  // The other fields count as written under any choice; the caller leaves out those that are
  // blank.
  return true;
}

// Runs after checkRequired, which has already refused the missing fields, so this is mostly about
// form: the charge code first, then codes, dates and protocols, and at last the texts of the
// fields the file takes.
Outcome checkCover(const SpesometroInput& in) {
  const Cover& c = in.cover;
  if (c.declarantPresent && in.chargeCode.trimmed().isEmpty())
    return refuse(QStringLiteral("Non è stato selezionato il codice carica del dichiarante"));

  const bool intermediary = !empty(c.intermediaryFiscalCode);
  const auto filled = [&](Member value) { return !empty(c.*value); };
  const auto filledDate = [&](Member value) { return !blankDate(c.*value); };
  const auto date = [&](Member value) { return telematicDateMotivo(typedDateOrEmpty(c.*value).trimmed()); };
  struct Check {
    Member value;
    bool applies;
    QString motivo;
  };
  // Every motivo is computed, and `applies` decides whether it counts. The natural person's birth
  // date is judged without asking whether it is filled, as checkRequired refuses a blank one; the
  // declarant's three dates are optional and judged only when filled. The widths 17 and 6 are
  // those of the two protocols in record B.
  const Check checks[] = {
      {&Cover::fiscalCode, true, telematicFiscalCodeMotivo(c.fiscalCode)},
      {&Cover::vatNumber, true, telematicVatNumberMotivo(c.vatNumber)},
      {&Cover::birthDate, c.naturalPerson, date(&Cover::birthDate)},
      {&Cover::communicationProtocol, !c.ordinary, telematicDigitsMotivo(c.communicationProtocol.trimmed(), 17)},
      {&Cover::documentProtocol, !c.ordinary, telematicDigitsMotivo(c.documentProtocol.trimmed(), 6)},
      {&Cover::intermediaryFiscalCode, intermediary, telematicFiscalCodeMotivo(c.intermediaryFiscalCode)},
      {&Cover::commitmentDate, intermediary, date(&Cover::commitmentDate)},
      {&Cover::declarantFiscalCode, c.declarantPresent, telematicFiscalCodeMotivo(c.declarantFiscalCode)},
      {&Cover::procedureStart, c.declarantPresent && filledDate(&Cover::procedureStart), date(&Cover::procedureStart)},
      {&Cover::procedureEnd, c.declarantPresent && filledDate(&Cover::procedureEnd), date(&Cover::procedureEnd)},
      {&Cover::declarantBirthDate, c.declarantPresent && filledDate(&Cover::declarantBirthDate),
       date(&Cover::declarantBirthDate)},
  };
  for (const Check& check : checks)
    if (check.applies && !check.motivo.isEmpty())
      return refuse(telematicFieldRefusal(coverTextLabel<Cover>(kCoverFields, check.value), check.motivo));
  // A surname left in the cover when only the legal person is chosen is passed over, because
  // isWritten says no for it.
  const auto written = [&](Member value) { return filled(value) && isWritten(c, value); };
  if (QString refusal = coverTextsRefusal<Cover>(c, kCoverFields, written); !refusal.isEmpty()) return refuse(refusal);
  return Outcome::success();
}

// What a column of a quadro must hold beyond printable characters.
enum class ColumnCheck { FiscalCode, VatNumber, Date, Amount, RentalKind };

struct CheckedColumn {
  int column;
  ColumnCheck check;
};

// The columns of the party's codes are named here by quadro; dates, amounts and rental kinds are
// taken from the layout's cells, so a cell added there with one of those kinds is checked without
// a change here.
std::vector<CheckedColumn> checkedColumns(const QuadroLayout& layout) {
  using Q = Quadro;
  using K = ColumnCheck;
  std::vector<CheckedColumn> columns;
  switch (layout.quadro) {
    case Q::FE: columns = {{1, K::VatNumber}, {2, K::FiscalCode}}; break;
    case Q::FR: columns = {{1, K::VatNumber}}; break;
    case Q::NE: columns = {{1, K::VatNumber}, {2, K::FiscalCode}}; break;
    case Q::NR: columns = {{1, K::VatNumber}}; break;
    case Q::DF: columns = {{1, K::FiscalCode}}; break;
    // No code column is named for these two; their checks come from the cells alone.
    case Q::FN:
    case Q::SE: break;
  }
  // The forms follow the cells the file writes.
  for (const CellRule& rule : layout.cells) {
    // A cell with this condition adds no check here, whatever its kind.
    if (rule.when == CellCondition::AboveMillion) continue;
    if (rule.kind == CellValueKind::Date) columns.push_back({rule.column, K::Date});
    if (rule.kind == CellValueKind::Amount) columns.push_back({rule.column, K::Amount});
    if (rule.kind == CellValueKind::Code) columns.push_back({rule.column, K::RentalKind});
  }
  return columns;
}

// An empty result means the text is accepted. `text` must not be empty, as the rental kind reads
// its first character; checkSpesometroRow passes over blank columns before calling.
QString motivoOf(ColumnCheck check, const QString& text) {
  switch (check) {
    case ColumnCheck::FiscalCode: return telematicFiscalCodeMotivo(text);
    case ColumnCheck::VatNumber:
      // This word, in exactly these letters, may stand where a VAT number is expected.
      return text == u"RIEPILOGATIVO" ? QString() : telematicVatNumberMotivo(text);
    case ColumnCheck::Date: return telematicDateMotivo(text);
    case ColumnCheck::Amount: return wholeEurosOf(text) ? QString() : QStringLiteral("importo errato");
    case ColumnCheck::RentalKind:
      // The first character alone is judged: A to E pass.
      return text.front() >= u'A' && text.front() <= u'E' ? QString() : QStringLiteral("tipo noleggio errato");
  }
  return {};
}

// What names a row in a refusal: its first column that holds anything, as the list shows it.
QString rowName(const WorkingRow& row) {
  // Goes up to cells.size() itself, since the columns number one more than the cells: with 3
  // cells, columns 0 to 3.
  for (int column = 0; column <= int(row.cells.size()); ++column) {
    QString text = columnText(row, column);
    if (text.isEmpty()) continue;
    // A doubled && becomes a single one for the message, so "ALFA && BETA" is named "ALFA & BETA".
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
  }
  return QStringLiteral("senza nome");
}

Outcome rowRefusal(Quadro quadro, int n, const WorkingRow& row, int column, const QString& motivo) {
  // The last three texts go in with one arg call, which fills their places together, so a percent
  // sign and digit in the row's name is not taken for a place to fill.
  return refuse(QStringLiteral("Quadro %1, riga %2 (%3): il campo \"%4\" non è valido (%5).")
                    .arg(quadroName(quadro))
                    .arg(n)
                    .arg(rowName(row), workingColumns(quadro)[size_t(column)].heading, motivo));
}

Outcome checkRows(const SpesometroInput& in) {
  // The quadro's value is its index in lists, which must hold a list for each of AllQuadri. Rows
  // are numbered from 1 within their list.
  for (Quadro quadro : AllQuadri) {
    const std::vector<WorkingRow>& rows = in.lists[size_t(quadro)];
    for (size_t i = 0; i < rows.size(); ++i)
      if (Outcome o = checkSpesometroRow(quadro, int(i) + 1, rows[i]); !o.done())
        return refuse(o.message + QStringLiteral(" Il file non viene generato."));
  }
  return Outcome::success();
}

} // namespace

Outcome checkSpesometroRow(Quadro quadro, int n, const WorkingRow& row) {
  const QuadroLayout& layout = quadroLayout(quadro);
  // The form of the values comes first, then the characters of the cells, then whether the row
  // writes anything. The first fault met is the one reported.
  for (const CheckedColumn& column : checkedColumns(layout)) {
    const QString text = columnText(row, column.column);
    // Blank columns pass here; a row with nothing to write is refused at the end.
    if (text.isEmpty()) continue;
    if (QString m = motivoOf(column.check, text); !m.isEmpty()) return rowRefusal(quadro, n, row, column.column, m);
  }
  for (const CellRule& rule : layout.cells)
    if (QString m = telematicTextMotivo(columnText(row, rule.column)); !m.isEmpty())
      return rowRefusal(quadro, n, row, rule.column, m);
  // E counts every row: one that writes nothing would be counted with nothing behind it.
  if (rowCells(layout, 1, row).empty()) return rowRefusal(quadro, n, row, 0, QStringLiteral("riga senza dati"));
  return Outcome::success();
}

// The order matters: checkCover counts on the required fields being there, and the rows are looked
// at only once the cover is accepted.
Outcome checkSpesometroInput(const SpesometroInput& input) {
  if (Outcome o = checkRequired(input.cover, input.commitment); !o.done()) return o;
  if (Outcome o = checkCover(input); !o.done()) return o;
  return checkRows(input);
}

} // namespace zenfo
