/*
 * Converts a payee between the window's fields and the 44 text cells of a list row. One table
 * gives each column's source, and both directions switch on it, so a new kind of source needs a
 * branch in each. The column number is the index into the table, the cells, the texts, the amounts
 * and the list entries alike, which makes the table's order the layout of a row. Building a row
 * checks nothing; the refusals are a separate call. After a row command the same table decides how
 * each field is emptied.
 */
#include "cu/cu_payee_rows.h"

#include "common/numbers.h"
#include "cu/cu_code_tables.h"

namespace zenfo {

namespace {

constexpr int kDateColumn = 4;
constexpr int kCausaleColumn = 20;
constexpr int kMarkColumn = 22;
const QString kBlankDate = QStringLiteral("__/__/____");
const QString kMark = QStringLiteral("X");

// A column's number is its position in this list, so an entry added or moved renumbers the ones
// after it and breaks the numbers written out elsewhere (3, 20, 22).
CuPayeeColumns makeColumns(const CuEdition& edition) {
  using enum CuColumnSource;
  auto c = [](const char* title, int width, const char* control, CuColumnSource source) {
    return CuPayeeColumn{QString::fromUtf8(title), width, QString::fromLatin1(control), source};
  };
  CuPayeeColumns columns{
      c("Cod. fiscale", 90, "Text701", TrimmedText),
      c("Cognome", 90, "Text702", TrimmedText),
      c("Nome", 90, "Text703", TrimmedText),
      c("Sesso", 40, "Combo700", List),
      c("Data nasc.", 80, "Text704", Date),
      c("Comune", 80, "Text705", Text),
      c("Prov.", 70, "Text706", Text),
      c("Categ.", 0, "Combo707", List),
      c("Eventi", 0, "Combo708", List),
      c("", 0, "Text709", Text),
      c("Prov.", 0, "Text710", Text),
      c("Codice", 0, "Text711", Text),
      c("", 0, "Text712", Text),
      c("Prov.", 0, "Text713", Text),
      c("Codice", 0, "Text714", Text),
      c("C.F. rappresentante", 0, "Text715", Text),
      c("Codice identif. estero", 80, "Text716", Text),
      c("Residenza estera", 80, "Text717", Text),
      c("Via e numero civico", 80, "Text718", Text),
      c("Cod. stato", 80, "Text719", Text),
      c("Causale", 65, "Combo801", Causale),
      c("Anno", 0, "Combo802", TrimmedList),
      c("Anticipaz.", 0, "Check803", Mark),
      c("Ammontare lordo corrisposto", 130, "Text804", Amount),
      c("Somme non soggette per regime convenz.", 130, "Text805", Amount),
      c("Cod.", 40, "Combo806", TrimmedList),
      c("Altre somme non soggette", 130, "Text807", Amount),
      c("Imponibile", 130, "Text808", Amount),
      c("Ritenute a titolo di acconto", 130, "Text809", Amount),
      c("Ritenute a titolo di imposta", 0, "Text810", Amount),
      c("Ritenute sospese", 0, "Text811", Amount),
      c("Addiz. regionale a titolo d'acconto", 0, "Text812", Amount),
      c("Addiz. regionale a titolo d'imposta", 0, "Text813", Amount),
      c("Addizionale regionale sospesa", 0, "Text814", Amount),
      c("Addiz. comunale a titolo d'acconto", 0, "Text815", Amount),
      c("Addiz. comunale a titolo d'imposta", 0, "Text816", Amount),
      c("Addizionale comunale sospesa", 0, "Text817", Amount),
      c("Imponibile anni precedenti", 0, "Text818", Amount),
      c("Ritenute operate anni precedenti", 0, "Text819", Amount),
      c("Contrib. prev. a carico soggetto erogante", 0, "Text820", Amount),
      c("Contr. prev. a carico del percepiente", 0, "Text821", Amount),
      c("Spese rimborsate", 0, "Text822", Amount),
      c("Ritenute rimborsate", 0, "Text823", Amount),
      c("", 30, "", Spacer),
  };
  // The only two values that depend on the edition. Widths and sources are the same for both, so
  // the conversions below can use the 2015 table for a row of either edition.
  columns[9].title = edition.domicileTitle1;
  columns[12].title = edition.domicileTitle2;
  return columns;
}

bool isList(CuColumnSource source) {
  return source == CuColumnSource::List || source == CuColumnSource::TrimmedList || source == CuColumnSource::Causale;
}

// Identity columns: what "Non azzerare dati anagrafici" keeps (the sex and the causale are never
// cleared; the year and the code of the other sums go with the amounts).
bool isIdentity(int column) { return (column <= 19 && column != 3) && column >= 0; }

QString cuPayeeRowsAmountCell(Currency value) { return value.isZero() ? QString() : formatNumber(value, u"###0.00"); }

} // namespace

// Both tables are built on the first call and live until the program ends, so the reference can be
// kept. An id other than Cu2015 gets the 2016 table.
const CuPayeeColumns& cuPayeeColumns(const CuEdition& edition) {
  static const CuPayeeColumns cu2015 = makeColumns(cuEdition(CuEditionId::Cu2015));
  static const CuPayeeColumns cu2016 = makeColumns(cuEdition(CuEditionId::Cu2016));
  return edition.id == CuEditionId::Cu2015 ? cu2015 : cu2016;
}

// Columns without a list keep an empty one, for which value(0) gives an empty text.
PayeeLists cuPayeeLists(const CuEdition& edition) {
  PayeeLists lists;
  lists.entries[3] = cuSexEntries();
  lists.entries[7] = cuCategoryEntries();
  lists.entries[8] = cuEventEntries();
  lists.entries[kCausaleColumn] = cuCausaleListEntries(edition);
  lists.entries[21] = edition.yearItems;
  lists.entries[25] = cuOtherCodeEntries();
  return lists;
}

void alignPayeeRow(CuPayeeRow& row) {
  row.alignment.fill(CuCellAlignment::Left);
  row.alignment[kMarkColumn] = CuCellAlignment::Centre;
}

CuPayeeRow buildPayeeRow(const PayeeFields& fields) {
  using enum CuColumnSource;
  const CuPayeeColumns& columns = cuPayeeColumns(cuEdition(CuEditionId::Cu2015));  // sources are the same
  CuPayeeRow row;
  for (int column = 0; column < CuPayeeRow::kColumns; ++column) {
    const QString& text = fields.text[size_t(column)];
    QString& cell = row.cell(column);
    switch (columns[size_t(column)].source) {
      case TrimmedText: cell = text.trimmed().toUpper(); break;
      case Text:
      case List: cell = text.toUpper(); break;
      case Date: cell = text == kBlankDate ? QString() : text; break;
      case TrimmedList: cell = text.trimmed(); break;
      // The two characters are kept as they are: an entry that starts with one letter and a blank
      // leaves that blank in the cell. Reading back trims both sides before comparing.
      case Causale: cell = text.left(2); break;
      case Mark: cell = fields.advance ? kMark : QString(); break;
      // An amount comes from its own array; a text at the same column number is ignored.
      case Amount: cell = cuPayeeRowsAmountCell(fields.amount[size_t(column)]); break;
      case Spacer: break;
    }
  }
  alignPayeeRow(row);
  return row;
}

PayeeFields payeeFieldsFromRow(const CuPayeeRow& row, const PayeeLists& lists, const PayeeFields& current) {
  using enum CuColumnSource;
  const CuPayeeColumns& columns = cuPayeeColumns(cuEdition(CuEditionId::Cu2015));
  // Starting from the current fields is what lets an unmatched list keep its text: its branch
  // simply assigns nothing.
  PayeeFields fields = current;
  for (int column = 0; column < CuPayeeRow::kColumns; ++column) {
    // Trimming here means that blanks kept at the ends of a Text cell by buildPayeeRow do not come
    // back into the field.
    const QString cell = row.cell(column).trimmed();
    QString& text = fields.text[size_t(column)];
    const QStringList& entries = lists.entries[size_t(column)];
    switch (columns[size_t(column)].source) {
      case TrimmedText:
      case Text:
      case Date: text = cell; break;
      case List:
      case TrimmedList:
        // Sex does not follow the rule of the other lists: a cell that is neither "M" nor "F"
        // selects the first entry instead of leaving the current one.
        if (column == 3) {
          // The blank first, then "M" or "F" exactly as written.
          text = entries.value(0);
          if (cell == u"M" || cell == u"F") text = cell;
        } else if (cell.isEmpty()) {
          text = entries.value(0);
        } else if (entries.contains(cell)) {
          text = cell;
        }
        break;
      case Causale:
        // The first entry with the code wins. An empty cell matches an entry whose first two
        // characters are blank, if the list has one.
        for (const QString& entry : entries)
          if (entry.left(2).trimmed() == cell) {
            text = entry;
            break;
          }
        break;
      // Compared untrimmed, so exactly "X" ticks the box and any other content unticks it.
      case Mark: fields.advance = row.cell(column) == kMark; break;
      case Amount: {
        Currency value;
        // A text that does not parse becomes zero, not the amount that was in the field before.
        fields.amount[size_t(column)] = parseAmount(cell, value) ? value : Currency();
        break;
      }
      case Spacer: break;
    }
  }
  return fields;
}

Outcome checkPayeeFields(const PayeeFields& fields) {
  auto refuse = [](const char* message) { return Outcome::refusal(QString::fromUtf8(message), QString()).withoutBeep(); };
  if (fields.text[0].isEmpty()) return refuse("Non è stata inserito il codice fiscale");
  if (fields.text[1].isEmpty()) return refuse("Non è stato inserito il cognome");
  if (fields.text[kCausaleColumn].isEmpty()) return refuse("Non è stata inserita la causale");
  return Outcome::success();
}

PayeeFields clearedPayeeFields(const PayeeFields& fields, const PayeeLists& lists, CuRowCommand command,
                               bool keepIdentity) {
  // For "Inserisci" with the identity kept, columns 0 to 2 and 4 to 19 stay and those from 21 on
  // are emptied. A deletion ignores the flag.
  const bool clearIdentity = command == CuRowCommand::Delete || !keepIdentity;
  const CuPayeeColumns& columns = cuPayeeColumns(cuEdition(CuEditionId::Cu2015));
  PayeeFields cleared = fields;
  for (int column = 0; column < CuPayeeRow::kColumns; ++column) {
    if (column == 3 || column == kCausaleColumn) continue;
    if (isIdentity(column) && !clearIdentity) continue;
    const CuPayeeColumn& spec = columns[size_t(column)];
    // A list goes back to its first entry, which need not be an empty text.
    cleared.text[size_t(column)] = isList(spec.source) ? lists.entries[size_t(column)].value(0) : QString();
    cleared.amount[size_t(column)] = Currency();
  }
  // The advance box is held outside the arrays, so the loop does not reach it.
  cleared.advance = false;
  return cleared;
}

QString payeeFocusAfter(CuRowCommand command, bool keepIdentity) {
  if (command == CuRowCommand::Delete) return QString();
  // With the identity kept, typing resumes at the causale (column 20), the first field after the
  // identity; otherwise at the fiscal code (column 0).
  return keepIdentity ? QStringLiteral("Combo801") : QStringLiteral("Text701");
}

} // namespace zenfo
