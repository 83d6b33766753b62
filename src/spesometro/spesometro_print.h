// A Spesometro telematic file printed on the pages of the agency's paper model: the title page,
// the cover from the B record, a page for each D record by its quadro (two for an NE module with
// a tenth row) and the summary from the E record, each a page picture with the record's values
// placed over it. Composed as model pages (model_pages.h), apart from any printer.
#pragma once

#include "common/telematic/model_page_place.h"
#include "common/telematic/model_pages.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace zenfo {

// The value spread over the row of 16 boxes of a code (characters 1 to 16).
QString SpreadSixteenBoxes(const QString& text);
// The value spread over a row of 8 boxes, the first eight of the row of 16 (the module number).
QString SpreadEightBoxes(const QString& text);
// Day, 4 blanks, month, 4 blanks, year.
QString SpreadDateWide(const QString& text);
// Day, 3 blanks, month, 3 blanks, year (the dates of quadro DF).
QString SpreadDateNarrow(const QString& text);
// The taxpayer's fiscal code over the boxes of the cover's heading.
QString spreadCoverHeadingCode(const QString& text);

// How a value is printed.
enum class SpesometroRule {
  Mark,          // "X" when the value is the place's mark ("1", "M", "F"), else nothing
  AsIs,          // the value as it stands
  Trimmed,       // without leading and trailing blanks
  SixteenBoxes,  // SpreadSixteenBoxes
  ElevenBoxes,   // the first eleven of those boxes: a VAT number
  HeadingBoxes,  // spreadCoverHeadingCode
  Date,          // SpreadDateWide
  NarrowDate,    // SpreadDateNarrow
  Amount,        // "###,###,###" right-aligned in 18 characters
  AmountIn13,    // the same right-aligned in 13
  Count,         // "#########" right-aligned in 16
  LongText,      // as it stands after its continuation is joined
};

// The text printed for a value under `rule` (`mark` for Mark); blank when nothing shows. The
// right-aligned rules never cut a wider value: it comes back whole, longer than its width.
QString formatSpesometroValue(SpesometroRule rule, const QString& value, const QString& mark = QStringLiteral("1"));
// The characters a right-aligned rule fills; 0 for the others.
int spesometroRuleWidth(SpesometroRule rule);
// A code's rule (SixteenBoxes, ElevenBoxes, HeadingBoxes): the code at its longest spread over
// its boxes, as the page draws its comb (combBox) and the print puts one character in each cell.
// Empty for the other rules.
QString spesometroCombSpread(SpesometroRule rule);
// The heading of a quadro page: the taxpayer's fiscal code, then the module number in a comb.
inline constexpr double QuadroHeadingCodeXMm = 40;
inline constexpr double QuadroHeadingModuleXMm = 153;
inline constexpr double QuadroHeadingYMm = 10;
QString spesometroModuleCombSpread();

// One place of a page table: the cover's places are slices of record B, the quadro pages' the
// cells of a row (`section`) and field.
using SpesometroPlace = ModelPagePlace<SpesometroRule>;

// Where the box of the place's value begins: a right-aligned value shows at the right of its width.
double boxLeftMm(const SpesometroPlace& place);

// A band of the page picture: a row of a quadro or a section of the cover.
struct SpesometroBand {
  double topMm = 0;
  double bottomMm = 0;
  QString caption;
};

struct SpesometroPageTable {
  QString picture;  // the id of the page's picture
  QString title;    // the model's page or quadro name, on the picture
  QString subtitle;
  QList<SpesometroPlace> places;
  QList<SpesometroBand> bands;
};

// The pages of the printout, each with its picture (the model's page members 1, 2, 6 to 13, 15).
enum class SpesometroPage { Title, Cover, FE, FR, NE, NE010, NR, DF, FN, SE, Summary };
inline constexpr SpesometroPage AllSpesometroPages[] = {
    SpesometroPage::Title, SpesometroPage::Cover, SpesometroPage::FE, SpesometroPage::FR,
    SpesometroPage::NE,    SpesometroPage::NE010, SpesometroPage::NR, SpesometroPage::DF,
    SpesometroPage::FN,    SpesometroPage::SE,    SpesometroPage::Summary};
const SpesometroPageTable& spesometroPageTable(SpesometroPage page);

// The page routines: each adds its page (PrintQuadroNE one or two) to `pages` from its record
// line; the heading is the first thing written on every quadro and summary page.
void PrintSpesometroCover(ModelPages& pages, const QString& line);
void PrintQuadroHeader(ModelPages& pages, const QString& line);
void PrintQuadroFE(ModelPages& pages, const QString& line);
void PrintQuadroFR(ModelPages& pages, const QString& line);
void PrintQuadroNE(ModelPages& pages, const QString& line);
void PrintQuadroNR(ModelPages& pages, const QString& line);
void PrintQuadroDF(ModelPages& pages, const QString& line);
void PrintQuadroFN(ModelPages& pages, const QString& line);
void PrintQuadroSE(ModelPages& pages, const QString& line);
void PrintSpesometroSummary(ModelPages& pages, const QString& line);

// The whole file: done with its pages, or the refusal to show (no page then). `fileName` names
// the file in the message of a file empty or cut short; `keepGoing` is asked before each record
// and false drops everything.
ModelPagesComposition composeSpesometroPrint(const QByteArray& bytes, const QString& fileName,
                                             const std::function<bool(int done, int total)>& keepGoing = {});

} // namespace zenfo
