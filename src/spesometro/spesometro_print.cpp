/*
 * Prints records of fixed columns onto the pages of a tax form, with the position, size and
 * caption of the boxes held in one table per page. spesometroPageTable builds the tables once, and
 * the drawn page pictures read the same places as the printing, so a box and its value move
 * together. composeSpesometroPrint sends the first record to the title page and cover, D records
 * to a quadro page by their code and E records to the summary. The cover cuts its values from
 * fixed columns, while the other pages walk row and field pairs and find the place through
 * cellPlaces. Both ways end in place, which formats the value by its rule and keeps it to its box.
 */
#include "spesometro/spesometro_print.h"

#include "common/numbers.h"
#include "common/report/ruled_page.h"
#include "common/telematic/fixed_record.h"
#include "common/telematic/model_values.h"
#include "common/telematic/telematic_print.h"

#include <QHash>

#include <map>
#include <optional>

namespace zenfo {

namespace {

using R = SpesometroRule;
using Shown = PlaceCondition;

// Widest values a box shows: amounts up to hundreds of millions, counts up to nine digits.
constexpr int AmountDigitsShown = 11;  // "999.999.999"
// Goes with the nine # of the Count picture in formatValue. The text itself is 16 characters wide,
// so boxLeftMm starts the box 16 - 9 = 7 characters to the right of the place's x.
constexpr int CountDigitsShown = 9;
// The printable edge of the paper and the room kept between two boxes of a line.
constexpr double RightEdgeMm = 198;
constexpr double BoxGapMm = 2;

// The id is handed to beginPage when printing and compared by spesometroRuledPageById when the
// picture is wanted, so two tables must not share a member number.
QString pictureId(int member) { return QStringLiteral("Spesometro/Image%1").arg(member); }

// A width above zero is what marks a figure: Amount, AmountIn13 and Count. A new figure rule needs
// its width in spesometroRuleWidth, or it is placed as left-aligned text.
bool isRightAligned(R rule) { return spesometroRuleWidth(rule) > 0; }

// A rule listed here is written cell by cell and is left alone by fitToRoom. It also needs its
// number of cells in codeCells and its gaps in formatValue, because spesometroCombSpread builds
// the comb from both.
bool isComb(R rule) { return rule == R::SixteenBoxes || rule == R::ElevenBoxes || rule == R::HeadingBoxes; }

// The cells a code's comb has.
int codeCells(R rule) { return rule == R::ElevenBoxes ? 11 : 16; }

// The blanks after the last box print nothing and take no room.
int usedCharacters(const QString& spread) {
  qsizetype used = spread.size();
  while (used > 0 && spread.at(used - 1) == u' ') --used;
  return int(used);
}

// The characters a value under `rule` shows at most, a slice of `width` on the cover.
int shownCharacters(R rule, int width) {
  // For the three code rules the count includes the blanks between the groups of cells, since it
  // is taken from the spread comb and not from the number of characters in the code.
  switch (rule) {
    case R::Mark: return 1;
    case R::SixteenBoxes:
    case R::ElevenBoxes:
    case R::HeadingBoxes: return usedCharacters(spesometroCombSpread(rule));
    // Measured on a sample date instead of written as a number, so the box follows whatever width
    // spreadDate gives.
    case R::Date: return int(SpreadDateWide(QStringLiteral("31122015")).size());
    case R::NarrowDate: return int(SpreadDateNarrow(QStringLiteral("31122015")).size());
    case R::Amount:
    case R::AmountIn13: return AmountDigitsShown;
    case R::Count: return CountDigitsShown;
    // A starting size: fitToRoom lowers it where the next box or the paper's edge comes sooner.
    case R::LongText: return 31;
    // The width is the column count of a cover slice; quadroTable passes 16 for its fields.
    case R::AsIs:
    case R::Trimmed: return width;
  }
  return width;
}

// A box never runs into the next one on its line nor past the paper's printable edge: a long
// text gets the room the model leaves it. A code's comb has a cell for each of its characters.
void fitToRoom(QList<SpesometroPlace>& places) {
  // Characters are changed while the list is still being compared, yet the order of the places has
  // no effect. Only left-aligned places are shrunk, and their left edge is their x whatever their
  // size, so boxLeftMm gives the same answer before and after.
  for (SpesometroPlace& p : places) {
    if (isRightAligned(p.form) || isComb(p.form)) continue;
    double limit = RightEdgeMm;
    // Places less than 3 mm apart in height count as one line, as the surname boxes at 215 and the
    // M and F boxes at 216 on the cover. The neighbour's drawn left edge is used, not its x, so
    // the blank room in front of a figure can be taken by the text before it.
    for (const SpesometroPlace& other : places)
      if (&other != &p && qAbs(other.yMm - p.yMm) < 3 && boxLeftMm(other) > p.xMm)
        limit = qMin(limit, boxLeftMm(other) - BoxGapMm);
    // Whole characters only, rounded down, and at least one, so that a crowded place still has a
    // box.
    p.characters = qMax(1, qMin(p.characters, int((limit - p.xMm) / ModelFontCharWidthMm)));
  }
}

// A place of the cover, found by its columns in the record; section and field stay unset, unlike
// the places of quadroTable. The caption is read as UTF-8 because some literals carry accented
// letters.
SpesometroPlace slice(int column, int width, double x, double y, R rule, const char* caption, Shown condition = Shown::Always) {
  SpesometroPlace p;
  p.column = column;
  p.width = width;
  p.xMm = x;
  p.yMm = y;
  p.form = rule;
  p.condition = condition;
  p.caption = QString::fromUtf8(caption);
  p.characters = shownCharacters(rule, width);
  return p;
}

// Prints an X when the column holds exactly `mark`, and nothing otherwise. Two places may read the
// same column with different marks: column 265 has one for M and one for F, so at most one of them
// is crossed.
SpesometroPlace markWhen(int column, const char* mark, double x, double y, const char* caption) {
  SpesometroPlace p = slice(column, 1, x, y, R::Mark, caption);
  p.mark = QString::fromLatin1(mark);
  return p;
}

// A field of a quadro: its number, the line of its row it lies on, its x and rule.
struct FieldSpec {
  // Three digits, as cellKey demands. The caption drops the leading zeros: "007" with "Imposta" is
  // shown as "7 Imposta".
  const char* field;
  // A letter that indexes RowSpec::lines, 'A' being 0. Each row of the quadro must therefore list
  // a y for the highest letter its fields use: SE goes up to 'G' and gives seven per row.
  char line;
  double x;
  R rule;
  const char* caption;
};

// A row of a quadro: the y of each of its lines, A first.
struct RowSpec {
  const char* row;
  QList<double> lines;
};

// A field of one row lying off its line.
struct Offset {
  const char* row;
  const char* field;
  // The y on the page in millimetres, which replaces that of the line; it is not added to it.
  double y;
};

// Crosses the rows with the fields, giving a place for each pair: the six rows and eleven fields
// of FE make 66 places. All rows share the x, rule and caption of a field and differ in the y of
// their lines, with `offsets` for the exceptions.
SpesometroPageTable quadroTable(int member, const char* title, const QList<FieldSpec>& fields,
                                const QList<RowSpec>& rows, const QList<Offset>& offsets, const char* quadro) {
  SpesometroPageTable t;
  t.picture = pictureId(member);
  t.title = QString::fromUtf8(title);
  for (const RowSpec& row : rows) {
    // Start values beyond any page position, so the first place of the row sets both.
    double top = 1e9, bottom = 0;
    for (const FieldSpec& f : fields) {
      SpesometroPlace p;
      p.section = QString::fromLatin1(row.row);
      p.field = QString::fromLatin1(f.field);
      p.xMm = f.x;
      p.yMm = row.lines.at(f.line - 'A');
      // Applied before top and bottom are taken, so the band of the row also takes in a field that
      // lies off its line.
      for (const Offset& o : offsets)
        if (p.section == QLatin1String(o.row) && p.field == QLatin1String(o.field)) p.yMm = o.y;
      p.form = f.rule;
      p.caption = QStringLiteral("%1 %2").arg(p.field.toInt()).arg(QString::fromUtf8(f.caption));
      p.characters = shownCharacters(f.rule, 16);
      top = qMin(top, p.yMm);
      bottom = qMax(bottom, p.yMm);
      t.places.append(p);
    }
    // The band reaches 3 mm above the highest place and 5 mm below the lowest: FE row 001, with
    // lines from 21 to 40, gets 18 to 45.
    t.bands.append({top - 3, bottom + 5, QString::fromLatin1(quadro) + QString::fromLatin1(row.row)});
  }
  // Needs the bands of all rows, listed from the top down, because each is cut at the start of the
  // next. FE row 002 ends at 70 + 5 = 75, just where row 003 begins at 78 - 3, so rows set any
  // closer would be trimmed here.
  for (int i = 1; i < t.bands.size(); ++i) t.bands[i - 1].bottomMm = qMin(t.bands[i - 1].bottomMm, t.bands[i].topMm);
  // Comes last because the room of a place depends on its neighbours, which must all be in the
  // list with their final y.
  fitToRoom(t.places);
  return t;
}

// Bands without places: no value of the record is printed on this page, and composeSpesometroPrint
// just begins it before the cover.
SpesometroPageTable titleTable() {
  SpesometroPageTable t;
  t.picture = pictureId(1);
  t.title = QStringLiteral("Comunicazione polivalente");
  t.subtitle = QStringLiteral("Informativa sul trattamento dei dati personali");
  t.bands = {{20, 95, QStringLiteral("Finalità del trattamento")},
             {100, 175, QStringLiteral("Dati personali")},
             {180, 255, QStringLiteral("Modalità del trattamento")}};
  return t;
}

// The places name their own columns, so their order in the list is free and a column may be
// printed more than once: the 16 characters from column 2 go both into the heading comb at the top
// and into the taxpayer's data. The conditions hold back values such as an empty date, which would
// otherwise be formatted.
SpesometroPageTable coverTable() {
  SpesometroPageTable t;
  t.picture = pictureId(2);
  t.title = QStringLiteral("Comunicazione polivalente");
  t.subtitle = QStringLiteral("Frontespizio");
  t.places = {
      slice(2, 16, 113, 20, R::HeadingBoxes, "Codice fiscale"),
      markWhen(90, "1", 50, 52, "Ordinaria"),
      markWhen(91, "1", 70, 52, "Sostitutiva"),
      markWhen(92, "1", 90, 52, "Annullamento"),
      slice(93, 17, 117, 52, R::AsIs, "Protocollo comunicazione", Shown::IfNotZero),
      slice(110, 6, 168, 52, R::AsIs, "Protocollo documento", Shown::IfNotZero),
      markWhen(116, "1", 75, 60, "Dati aggregati"),
      markWhen(117, "1", 168, 60, "Dati analitici"),
      markWhen(118, "1", 75, 77, "FA"),
      markWhen(119, "1", 120, 77, "SA"),
      markWhen(120, "1", 166, 77, "BL"),
      markWhen(121, "1", 75, 95, "FE"),
      markWhen(122, "1", 120, 95, "FR"),
      markWhen(123, "1", 166, 95, "NE"),
      markWhen(124, "1", 75, 102, "NR"),
      markWhen(125, "1", 120, 102, "DF"),
      markWhen(126, "1", 166, 102, "FN"),
      markWhen(128, "1", 75, 114, "TU"),
      markWhen(127, "1", 166, 114, "SE"),
      slice(130, 11, 40, 130, R::ElevenBoxes, "Partita IVA"),
      slice(2, 16, 96, 130, R::SixteenBoxes, "Codice fiscale"),
      slice(141, 6, 176, 130, R::AsIs, "Codice attività"),
      slice(147, 12, 96, 138, R::Trimmed, "Telefono"),
      slice(171, 50, 40, 138, R::Trimmed, "Indirizzo di posta elettronica"),
      slice(221, 24, 40, 150, R::Trimmed, "Cognome"),
      slice(245, 20, 100, 150, R::Trimmed, "Nome"),
      markWhen(265, "M", 176, 150, "M"),
      markWhen(265, "F", 185, 150, "F"),
      slice(266, 8, 40, 159, R::Date, "Data di nascita", Shown::IfAboveZero),
      slice(274, 40, 81, 159, R::Trimmed, "Comune o Stato estero di nascita"),
      slice(314, 2, 180, 159, R::Trimmed, "Prov."),
      slice(316, 60, 40, 170, R::Trimmed, "Denominazione"),
      slice(376, 4, 120, 45, R::Trimmed, "Anno di riferimento"),
      slice(380, 2, 175, 45, R::Trimmed, "Mese/trimestre"),
      slice(382, 16, 40, 192, R::SixteenBoxes, "Codice fiscale"),
      slice(398, 2, 179, 192, R::AsIs, "Codice carica", Shown::IfAboveZero),
      slice(400, 8, 80, 204, R::Date, "Data inizio procedura", Shown::IfAboveZero),
      slice(408, 8, 152, 204, R::Date, "Data fine procedura", Shown::IfAboveZero),
      slice(416, 24, 40, 215, R::Trimmed, "Cognome"),
      slice(440, 20, 100, 215, R::Trimmed, "Nome"),
      markWhen(460, "M", 177, 216, "M"),
      markWhen(460, "F", 186, 216, "F"),
      slice(461, 8, 40, 224, R::Date, "Data di nascita", Shown::IfAboveZero),
      slice(469, 40, 81, 224, R::Trimmed, "Comune o Stato estero di nascita"),
      slice(509, 2, 179, 224, R::Trimmed, "Prov."),
      slice(511, 60, 40, 235, R::Trimmed, "Denominazione"),
      slice(571, 16, 40, 252, R::SixteenBoxes, "Codice fiscale dell'intermediario"),
      slice(587, 5, 165, 252, R::Trimmed, "N. iscrizione albo C.A.F.", Shown::IfAboveZero),
      slice(592, 1, 135, 252, R::Trimmed, "Impegno", Shown::IfAboveZero),
      slice(594, 8, 65, 260, R::Date, "Data dell'impegno", Shown::IfAboveZero),
  };
  // Written by hand, since the cover has no rows to derive them from. A place moved to another y
  // may need its band moved too.
  t.bands = {{14, 26, QStringLiteral("Contribuente")},
             {39, 66, QStringLiteral("Tipo di comunicazione")},
             {71, 120, QStringLiteral("Quadri compilati")},
             {124, 176, QStringLiteral("Dati del contribuente")},
             {186, 241, QStringLiteral("Dati relativi al soggetto tenuto alla comunicazione, se diverso dal contribuente")},
             {246, 266, QStringLiteral("Impegno alla presentazione telematica")}};
  // The e-mail address has 50 columns in the record but starts at 40 with the telephone box at 96
  // on the same line, so its box must end by 94.
  fitToRoom(t.places);
  return t;
}

// In row 002 the two amounts are printed at 69, one millimetre above the rest of their line. They
// still count as neighbours of the invoice number at 70, because fitToRoom allows for less than 3
// mm.
SpesometroPageTable feTable() {
  return quadroTable(6, "Quadro FE - Fatture emesse e documenti riepilogativi",
                     {{"001", 'A', 47, R::ElevenBoxes, "Partita IVA"},
                      {"002", 'A', 113, R::SixteenBoxes, "Codice fiscale"},
                      {"003", 'B', 48, R::Mark, "Riepilog."},
                      {"004", 'B', 64, R::Mark, "IVA non esp."},
                      {"005", 'B', 80, R::AsIs, "Noleggio"},
                      {"006", 'B', 95, R::Mark, "Autofattura"},
                      {"007", 'B', 110, R::Date, "Data del documento"},
                      {"008", 'B', 153, R::Date, "Data di registrazione"},
                      {"009", 'C', 46, R::AsIs, "Numero fattura"},
                      {"010", 'C', 105, R::Amount, "Imponibile"},
                      {"011", 'C', 150, R::Amount, "Imposta"}},
                     {{"001", {21, 33, 40}},
                      {"002", {50, 62, 70}},
                      {"003", {78, 90, 98}},
                      {"004", {106, 119, 125}},
                      {"005", {135, 147, 155}},
                      {"006", {163, 175, 182}}},
                     {{"002", "010", 69}, {"002", "011", 69}}, "FE");
}

SpesometroPageTable frTable() {
  return quadroTable(7, "Quadro FR - Fatture ricevute e documenti riepilogativi",
                     {{"001", 'A', 47, R::ElevenBoxes, "Partita IVA"},
                      {"002", 'A', 103, R::Mark, "Riepil."},
                      {"003", 'A', 112, R::Date, "Data del documento"},
                      {"004", 'A', 152, R::Date, "Data di registrazione"},
                      {"005", 'B', 52, R::Mark, "IVA non esposta"},
                      {"006", 'B', 75, R::Mark, "Reverse charge"},
                      {"007", 'B', 95, R::Mark, "Autofattura"},
                      {"008", 'B', 110, R::Amount, "Imponibile"},
                      {"009", 'B', 152, R::Amount, "Imposta"}},
                     {{"001", {25, 36}},
                      {"002", {50, 61}},
                      {"003", {74, 86}},
                      {"004", {98, 110}},
                      {"005", {122, 134}},
                      {"006", {147, 159}}},
                     {}, "FR");
}

// Shared by the two NE pages, so that the tenth row keeps the same columns, rules and captions as
// the first nine.
const QList<FieldSpec>& neFields() {
  static const QList<FieldSpec> fields = {{"001", 'A', 47, R::ElevenBoxes, "Partita IVA"},
                                          {"002", 'A', 113, R::SixteenBoxes, "Codice fiscale"},
                                          {"003", 'B', 48, R::Date, "Data di emissione"},
                                          {"004", 'B', 91, R::Date, "Data di registrazione"},
                                          {"005", 'B', 140, R::AsIs, "Numero della nota"},
                                          {"006", 'C', 48, R::Amount, "Imponibile"},
                                          {"007", 'C', 91, R::Amount, "Imposta"}};
  return fields;
}

// Stops at row 009, whose last line lies at 269. Row 010 comes from ne010Table, and cellPlaces
// puts both under NE for the lookup.
SpesometroPageTable neTable() {
  return quadroTable(8, "Quadro NE - Note di variazione emesse", neFields(),
                     {{"001", {25, 33, 40}},
                      {"002", {53, 61, 70}},
                      {"003", {82, 90, 98}},
                      {"004", {110, 119, 126}},
                      {"005", {139, 147, 155}},
                      {"006", {167, 176, 183}},
                      {"007", {196, 204, 211}},
                      {"008", {225, 233, 240}},
                      {"009", {253, 261, 269}}},
                     {}, "NE");
}

// The tenth row of NE has a page of its own, at the places of the first.
SpesometroPageTable ne010Table() {
  return quadroTable(9, "Quadro NE - Note di variazione emesse", neFields(), {{"010", {25, 33, 40}}}, {}, "NE");
}

// Two lines a row let all ten rows stand on one page, so no second page is needed as for NE.
SpesometroPageTable nrTable() {
  return quadroTable(10, "Quadro NR - Note di variazione ricevute",
                     {{"001", 'A', 47, R::ElevenBoxes, "Partita IVA"},
                      {"002", 'A', 105, R::Date, "Data del documento"},
                      {"003", 'A', 152, R::Date, "Data di registrazione"},
                      {"004", 'B', 47, R::Amount, "Imponibile"},
                      {"005", 'B', 91, R::Amount, "Imposta"}},
                     {{"001", {25, 32}},
                      {"002", {45, 52}},
                      {"003", {66, 73}},
                      {"004", {86, 93}},
                      {"005", {107, 113}},
                      {"006", {127, 135}},
                      {"007", {148, 155}},
                      {"008", {167, 175}},
                      {"009", {188, 195}},
                      {"010", {208, 215}}},
                     {}, "NR");
}

// The narrower rules make room on a single line. With AmountIn13 the box starts 13 - 11 = 2
// characters after x 155; with Amount it would start 18 - 11 = 7 after it, nearer to field 004 at
// 185.
SpesometroPageTable dfTable() {
  return quadroTable(11, "Quadro DF - Operazioni senza fattura",
                     {{"001", 'A', 47, R::SixteenBoxes, "Codice fiscale"},
                      {"002", 'A', 127, R::NarrowDate, "Data dell'operazione"},
                      {"003", 'A', 155, R::AmountIn13, "Importo"},
                      {"004", 'A', 185, R::AsIs, "Noleggio/Leasing"}},
                     {{"001", {25}},
                      {"002", {36}},
                      {"003", {49}},
                      {"004", {61}},
                      {"005", {73}},
                      {"006", {85}},
                      {"007", {98}},
                      {"008", {110}},
                      {"009", {122}},
                      {"010", {134}}},
                     {}, "DF");
}

// LongText does more than set a size: printCells lets a value run on into continuation cells just
// for fields under this rule. Changing a name or address to AsIs would stop the joining.
SpesometroPageTable fnTable() {
  return quadroTable(12, "Quadro FN - Operazioni con soggetti non residenti",
                     {{"001", 'A', 47, R::LongText, "Cognome"},
                      {"002", 'A', 100, R::LongText, "Nome"},
                      {"003", 'A', 152, R::Date, "Data di nascita"},
                      {"004", 'B', 47, R::LongText, "Comune o Stato estero di nascita"},
                      {"005", 'B', 150, R::AsIs, "Prov."},
                      {"006", 'B', 172, R::AsIs, "Codice Stato estero"},
                      {"007", 'C', 46, R::LongText, "Denominazione o ragione sociale"},
                      {"008", 'C', 115, R::LongText, "Città estera della sede legale"},
                      {"009", 'D', 50, R::AsIs, "Codice Stato"},
                      {"010", 'D', 70, R::LongText, "Indirizzo estero della sede legale"},
                      {"011", 'E', 47, R::Date, "Data di emissione"},
                      {"012", 'E', 91, R::Date, "Data di registrazione"},
                      {"013", 'E', 131, R::AsIs, "Numero fattura"},
                      {"014", 'E', 184, R::AsIs, "Noleggio"},
                      {"015", 'F', 45, R::Amount, "Imponibile"},
                      {"016", 'F', 78, R::Amount, "Imposta"}},
                     {{"001", {25, 32, 45, 52, 65, 77}},
                      {"002", {90, 98, 110, 119, 130, 142}},
                      {"003", {154, 162, 174, 182, 195, 208}}},
                     {}, "FN");
}

// Seven lines a row, the VAT identifier having line E to itself. Field 013 of row 002 is printed
// at 144, one millimetre below its line; the band does not change, as line G lies lower at 150.
SpesometroPageTable seTable() {
  return quadroTable(13, "Quadro SE - Acquisti di servizi da non residenti",
                     {{"001", 'A', 47, R::LongText, "Cognome"},
                      {"002", 'A', 100, R::LongText, "Nome"},
                      {"003", 'A', 152, R::Date, "Data di nascita"},
                      {"004", 'B', 47, R::LongText, "Comune o Stato estero di nascita"},
                      {"005", 'B', 145, R::AsIs, "Prov."},
                      {"006", 'B', 160, R::AsIs, "Codice Stato estero"},
                      {"007", 'C', 46, R::LongText, "Denominazione o ragione sociale"},
                      {"008", 'C', 115, R::LongText, "Città estera della sede legale"},
                      {"009", 'D', 50, R::AsIs, "Codice Stato"},
                      {"010", 'D', 70, R::LongText, "Indirizzo estero della sede legale"},
                      {"011", 'E', 47, R::AsIs, "Codice identificativo IVA"},
                      {"012", 'F', 47, R::Date, "Data di emissione"},
                      {"013", 'F', 93, R::Date, "Data di registrazione"},
                      {"014", 'F', 140, R::AsIs, "Numero fattura"},
                      {"015", 'G', 45, R::Amount, "Imponibile"},
                      {"016", 'G', 92, R::Amount, "Imposta"}},
                     {{"001", {25, 32, 45, 52, 63, 74, 81}},
                      {"002", {93, 101, 112, 121, 132, 143, 150}},
                      {"003", {162, 171, 182, 191, 201, 212, 220}}},
                     {{"002", "013", 144}}, "SE");
}

// Laid out cell by cell, because the rows have different numbers of fields and quadroTable would
// give them all the same. There is no call to fitToRoom, which would pass over these places anyway
// since Count is right-aligned.
SpesometroPageTable summaryTable() {
  struct Cell {
    const char* row;
    const char* field;
    double x, y;
    const char* caption;
  };
  static const Cell cells[] = {
      {"001", "001", 50, 28, "Operazioni con fattura: righe compilate"},
      {"002", "001", 50, 45, "Operazioni senza fattura: righe compilate"},
      {"003", "001", 50, 61, "Controparti black-list"},
      {"003", "002", 101, 61, "Non residenti: righe"},
      {"003", "003", 152, 61, "Acquisti di servizi: controparti"},
      {"004", "001", 50, 78, "Numero fatture emesse"},
      {"004", "002", 101, 78, "Documenti riepilogativi emessi"},
      {"005", "001", 50, 93, "Numero fatture ricevute"},
      {"005", "002", 101, 93, "Documenti riepilogativi ricevuti"},
      {"006", "001", 50, 110, "Numero note di variazione emesse"},
      {"007", "001", 50, 125, "Numero note di variazione ricevute"},
      {"008", "001", 50, 142, "Operazioni senza fattura: righe compilate"},
      {"009", "001", 50, 159, "Operazioni con non residenti: righe compilate"},
      {"010", "001", 50, 175, "Acquisti da non residenti: righe compilate"},
      {"011", "001", 50, 191, "Operazioni legate al turismo: numero clienti"},
  };
  SpesometroPageTable t;
  t.picture = pictureId(15);
  t.title = QStringLiteral("Quadro TA - Riepilogo");
  for (const Cell& c : cells) {
    SpesometroPlace p;
    p.section = QString::fromLatin1(c.row);
    p.field = QString::fromLatin1(c.field);
    p.xMm = c.x;
    p.yMm = c.y;
    p.form = R::Count;
    p.caption = QString::fromUtf8(c.caption);
    p.characters = shownCharacters(R::Count, 16);
    t.places.append(p);
    // One band per row, opened at its first cell: the three cells of row 003 share TA003. This
    // compares with the last band alone, so the cells of a row must stay together in the list.
    if (t.bands.isEmpty() || t.bands.last().caption != QStringLiteral("TA") + p.section)
      t.bands.append({c.y - 3, c.y + 5, QStringLiteral("TA") + p.section});
  }
  return t;
}

// Builds the table anew at each call. Printing goes through spesometroPageTable, which keeps one
// copy whose places can be pointed to.
SpesometroPageTable pageTable(SpesometroPage page) {
  switch (page) {
    case SpesometroPage::Title: return titleTable();
    case SpesometroPage::Cover: return coverTable();
    case SpesometroPage::FE: return feTable();
    case SpesometroPage::FR: return frTable();
    case SpesometroPage::NE: return neTable();
    case SpesometroPage::NE010: return ne010Table();
    case SpesometroPage::NR: return nrTable();
    case SpesometroPage::DF: return dfTable();
    case SpesometroPage::FN: return fnTable();
    case SpesometroPage::SE: return seTable();
    case SpesometroPage::Summary: return summaryTable();
  }
  return {};
}

// A cell's row and field as one number (1009 for row 001, field 009); -1 unless both are digits.
int cellKey(QStringView row, QStringView field) {
  // The places of quadro and summary pages all have three-digit rows and fields, so a malformed
  // cell with key -1 finds none of them and prints nothing.
  if (row.size() != 3 || field.size() != 3) return -1;
  int key = 0;
  for (QStringView part : {row, field})
    for (const QChar c : part) {
      if (c < u'0' || c > u'9') return -1;
      key = key * 10 + (c.unicode() - u'0');
    }
  return key;
}

// The places of a page's cells by their key.
using CellPlaces = QHash<int, const SpesometroPlace*>;

// Stores pointers into the tables kept by spesometroPageTable. They hold because those tables are
// not changed once built; a table returned by value would leave them dangling.
void addCells(CellPlaces& cells, SpesometroPage page) {
  for (const SpesometroPlace& p : spesometroPageTable(page).places) cells.insert(cellKey(p.section, p.field), &p);
}

const CellPlaces& cellPlaces(SpesometroPage page) {
  static const std::map<SpesometroPage, CellPlaces> all = [] {
    std::map<SpesometroPage, CellPlaces> out;
    for (SpesometroPage p : AllSpesometroPages) addCells(out[p], p);
    // The keys cannot clash, as neTable ends at row 009 and ne010Table has row 010 alone.
    addCells(out[SpesometroPage::NE], SpesometroPage::NE010);  // the walk of an NE record meets both
    return out;
  }();
  return all.at(page);
}

// The text printed for a value under `rule`, from a view into the record: only the text that
// shows is made.
QString formatValue(R rule, QStringView value, QStringView mark) {
  switch (rule) {
    // The whole slice must equal the mark. Anything else gives an empty text, which place then
    // leaves out.
    case R::Mark: return value == mark ? QStringLiteral("X") : QString();
    case R::AsIs:
    case R::LongText: return value.toString();
    case R::Trimmed: return value.trimmed().toString();
    case R::SixteenBoxes: return spreadOverBoxes(value, CodeBoxGaps);
    // Eleven cells have ten gaps between them, so the tax number uses the first ten of the gaps of
    // the sixteen-character code.
    case R::ElevenBoxes: return spreadOverBoxes(value, std::span(CodeBoxGaps).first(10));
    case R::HeadingBoxes: return spreadOverBoxes(value, HeadingCodeBoxGaps);
    case R::Date: return spreadDate(value, 4);
    case R::NarrowDate: return spreadDate(value, 3);
    case R::Amount:
    case R::AmountIn13:
      // Padded on the left to the rule's width, so that figures of different lengths printed from
      // the same x end at the same right edge.
      return formatInteger(wholeNumericValueOf(value), u"###,###,###").rightJustified(spesometroRuleWidth(rule), u' ');
    // The 16 must stay equal to spesometroRuleWidth for Count: place passes that width along with
    // this text, and boxLeftMm derives the box from it.
    case R::Count: return formatInteger(wholeNumericValueOf(value), u"#########").rightJustified(16, u' ');
  }
  return value.toString();
}

// Every value keeps to the box the page draws for it: a code one character to a cell of its
// comb, a figure at the right of its box, a longer value drawn smaller rather than cut or run
// over the next box.
void place(ModelPages& pages, const SpesometroPlace& p, QStringView value) {
  // The place's condition is tested on the raw value, before formatting can pad or change it.
  if (!p.printsValue(value)) return;
  // The comb receives the value as it stands in the record, not the spread text: the cells come
  // from the same spread that spesometroRuledPage draws, so the gaps are already in them.
  if (isComb(p.form)) {
    pages.placeInCells(combBox(p.xMm, p.yMm, spesometroCombSpread(p.form)), p.yMm, value);
    return;
  }
  const QString printed = formatValue(p.form, value, p.mark);
  if (QStringView(printed).trimmed().isEmpty()) return;
  if (!isRightAligned(p.form)) {
    pages.placeText(p.xMm, p.yMm, printed, p.characters);
    return;
  }
  // A figure within its box keeps its place in the rule's width; a wider one fills the box.
  const QString figure = printed.trimmed();
  // Both branches end at the same right edge. For Amount, x plus 18 characters is the box's left,
  // 7 characters further on, plus its 11. The padded text is used while the figure fits; a longer
  // one starts at the box's left with the box as its room.
  if (figure.size() <= p.characters)
    pages.placeText(p.xMm, p.yMm, printed, spesometroRuleWidth(p.form));
  else
    pages.placeText(boxLeftMm(p), p.yMm, figure, p.characters);
}

// Goes from the places to the record, the reverse of printCells: each place fetches its own
// columns. There is no printHeading here, because the fiscal code in the heading is one of the
// cover's places.
void printCover(ModelPages& pages, QStringView line) {
  const SpesometroPageTable& table = spesometroPageTable(SpesometroPage::Cover);
  pages.beginPage(table.picture);
  for (const SpesometroPlace& p : table.places) place(pages, p, recordColumnsView(line, p.column, p.width));
}

void printHeading(ModelPages& pages, QStringView line) {
  const QStringView fiscalCode = recordColumnsView(line, 2, 16);
  // A blank code is left out. It is written as plain text of 16 characters, matching the value box
  // in the picture, while the module number from columns 18 to 25 goes into a comb of eight cells.
  if (!fiscalCode.trimmed().isEmpty()) pages.placeText(QuadroHeadingCodeXMm, QuadroHeadingYMm, fiscalCode.toString(), 16);
  pages.placeInCells(combBox(QuadroHeadingModuleXMm, QuadroHeadingYMm, spesometroModuleCombSpread()), QuadroHeadingYMm,
                     recordColumnsView(line, 18, 8));
}

// A page sized for all of its places and the heading, with the heading written.
void beginQuadroPage(ModelPages& pages, SpesometroPage page, QStringView line) {
  const SpesometroPageTable& table = spesometroPageTable(page);
  // The 2 stands for the heading's values, the fiscal code and the module number. The page must be
  // begun before printHeading, which writes on the current one.
  pages.beginPage(table.picture, table.places.size() + 2);
  printHeading(pages, line);
}

// A quadro or summary page: its picture, the heading, then each cell at the place of its row and
// field (its quadro code is not compared). The walk of an NE record turns to the page of the
// tenth row at the first cell of that row. Only the cells with a place become texts.
void printCells(ModelPages& pages, SpesometroPage page, QStringView line) {
  beginQuadroPage(pages, page, line);
  const CellPlaces& cells = cellPlaces(page);
  // Gives a null pointer for a cell without a place, which both users of it test for.
  const auto find = [&](QStringView row, QStringView field) { return cells.value(cellKey(row, field)); };
  bool tenthRowPage = false;
  const auto joined = [&](QStringView row, QStringView field) {
    const SpesometroPlace* p = find(row, field);
    return p && p->form == R::LongText;
  };
  walkJoinedPairs(line, joined, [&](const JoinedPairView& cell) {
    // Tested before the lookup, so the page turns even if the first cell of row 010 has no place.
    // The flag keeps the other cells of that row from starting more pages. Nothing turns back, so
    // cells of rows 001 to 009 must come before those of row 010 to land on their own page.
    if (page == SpesometroPage::NE && !tenthRowPage && cell.section == u"010") {
      tenthRowPage = true;
      beginQuadroPage(pages, SpesometroPage::NE010, line);
    }
    if (const SpesometroPlace* p = find(cell.section, cell.field)) {
      // Without a continuation the value stays a view into the record; a text is put together just
      // for cells that run on.
      if (cell.continuation.isEmpty())
        place(pages, *p, cell.value);
      else
        place(pages, *p, cell.text());
    }
  });
}

// The page of a D record by its quadro's code in columns 90-91; none for another code.
[[nodiscard]] std::optional<SpesometroPage> quadroPage(QStringView code) {
  struct Quadro {
    const char16_t* code;
    SpesometroPage page;
  };
  // NE010 is not listed because no record carries it as a code; printCells reaches it from NE.
  static constexpr Quadro quadri[] = {
      {u"FE", SpesometroPage::FE}, {u"FR", SpesometroPage::FR}, {u"NE", SpesometroPage::NE},
      {u"NR", SpesometroPage::NR}, {u"DF", SpesometroPage::DF}, {u"FN", SpesometroPage::FN},
      {u"SE", SpesometroPage::SE}};
  for (const Quadro& q : quadri)
    if (code == QStringView(q.code)) return q.page;
  return std::nullopt;
}

} // namespace

QString SpreadSixteenBoxes(const QString& text) { return formatValue(R::SixteenBoxes, text, {}); }

// Eight cells have seven gaps between them.
QString SpreadEightBoxes(const QString& text) { return spreadOverBoxes(text, std::span(CodeBoxGaps).first(7)); }

QString SpreadDateWide(const QString& text) { return formatValue(R::Date, text, {}); }

QString SpreadDateNarrow(const QString& text) { return formatValue(R::NarrowDate, text, {}); }

QString spreadCoverHeadingCode(const QString& text) { return formatValue(R::HeadingBoxes, text, {}); }

// Spreads a full-length sample code through the same gaps as a real one, so the letters stand for
// cells and the blanks for the gaps. Other rules give an empty text, by which spesometroRuledPage
// decides between a comb and a plain value box.
QString spesometroCombSpread(SpesometroRule rule) {
  return isComb(rule) ? formatValue(rule, QString(codeCells(rule), u'W'), {}) : QString();
}

// Used both to draw the module number's comb and to print into it, which keeps the two aligned.
QString spesometroModuleCombSpread() { return SpreadEightBoxes(QString(8, u'W')); }

// Widths are in characters, not millimetres. Zero means left-aligned, which isRightAligned relies
// on.
int spesometroRuleWidth(SpesometroRule rule) {
  switch (rule) {
    case R::Amount: return 18;
    case R::AmountIn13: return 13;
    case R::Count: return 16;
    default: return 0;
  }
}

QString formatSpesometroValue(SpesometroRule rule, const QString& value, const QString& mark) {
  // A value shown as it stands is handed back, not copied.
  if (rule == R::AsIs || rule == R::LongText) return value;
  return formatValue(rule, value, mark);
}

// Where the drawn box starts, as against the x where the padded text starts. An Amount shifts by
// 18 - 11 = 7 characters; for a text the width is 0, the difference is negative and qMax keeps the
// box at x.
double boxLeftMm(const SpesometroPlace& place) {
  return place.xMm + qMax(0, spesometroRuleWidth(place.form) - place.characters) * ModelFontCharWidthMm;
}

const SpesometroPageTable& spesometroPageTable(SpesometroPage page) {
  // Built on first use and then kept, so references to a table and pointers to its places stay
  // valid between calls. The builders must not call this function for a page, as it would be
  // entered again while still initialising.
  static const std::map<SpesometroPage, SpesometroPageTable> tables = [] {
    std::map<SpesometroPage, SpesometroPageTable> all;
    for (SpesometroPage p : AllSpesometroPages) all[p] = pageTable(p);
    return all;
  }();
  // A page must be listed in AllSpesometroPages to be found; for one left out, at throws
  // std::out_of_range.
  return tables.at(page);
}

void PrintSpesometroCover(ModelPages& pages, const QString& line) { printCover(pages, line); }

void PrintQuadroHeader(ModelPages& pages, const QString& line) { printHeading(pages, line); }

void PrintQuadroFE(ModelPages& pages, const QString& line) { printCells(pages, SpesometroPage::FE, line); }
void PrintQuadroFR(ModelPages& pages, const QString& line) { printCells(pages, SpesometroPage::FR, line); }
void PrintQuadroNE(ModelPages& pages, const QString& line) { printCells(pages, SpesometroPage::NE, line); }
void PrintQuadroNR(ModelPages& pages, const QString& line) { printCells(pages, SpesometroPage::NR, line); }
void PrintQuadroDF(ModelPages& pages, const QString& line) { printCells(pages, SpesometroPage::DF, line); }
void PrintQuadroFN(ModelPages& pages, const QString& line) { printCells(pages, SpesometroPage::FN, line); }
void PrintQuadroSE(ModelPages& pages, const QString& line) { printCells(pages, SpesometroPage::SE, line); }
void PrintSpesometroSummary(ModelPages& pages, const QString& line) {
  printCells(pages, SpesometroPage::Summary, line);
}

ModelPagesComposition composeSpesometroPrint(const QByteArray& bytes, const QString& fileName,
                                             const std::function<bool(int, int)>& keepGoing) {
  TelematicPrint print;
  print.incompleteMessage = QStringLiteral("Il file \"%1\" è vuoto o incompleto").arg(fileName);
  // A file is recognised by two marks that must both match, at columns 16 to 20 and 530 to 532.
  print.markedFile = [](QStringView line) {
    return recordColumnsView(line, 16, 5) == u"NSP00" && recordColumnsView(line, 530, 3) == u"F10";
  };
  print.printRecord = [](ModelPages& pages, int index, QStringView line) {
    // The first record is taken by its position, whatever its letter, and yields two pages: the
    // title, with no values, and the cover. Later records are told apart by their first letter,
    // and those with neither D nor E print nothing.
    if (index == 1) {
      pages.beginPage(spesometroPageTable(SpesometroPage::Title).picture);
      printCover(pages, line);
    } else if (line.startsWith(u'D')) {
      // A D record whose quadro code has no page is passed over without beginning one.
      if (const std::optional<SpesometroPage> page = quadroPage(recordColumnsView(line, 90, 2))) printCells(pages, *page, line);
    } else if (line.startsWith(u'E')) {
      printCells(pages, SpesometroPage::Summary, line);
    }
  };
  return composeTelematicPrint(bytes, print, keepGoing);
}

} // namespace zenfo
