// The certification printed from its telematic file on the model pages: the cover page from the
// B record, a personal-data page per D record, a self-employment page per H record, each a page
// picture with the record's values placed over it. Composed as model pages (model_pages.h),
// apart from any printer.
#pragma once

#include "common/telematic/fixed_record.h"
#include "common/telematic/model_page_place.h"
#include "common/telematic/model_pages.h"
#include "cu/cu_edition_id.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace zenfo {

// The 2016 window prints on the ordinary model (with its cover page) or the synthetic one.
enum class CuModel { Ordinary, Synthetic };

// How a value is printed.
enum class CuValueForm {
  Plain,          // as it is
  Mark,           // "X" for "1", else nothing
  Number,         // the leading digits' value without leading zeros, after one blank
  Amount,         // right-aligned in 18 characters
  CodeBoxes16,    // the agent's fiscal code spaced into the heading's 16 boxes
  CompanyBoxes,   // SpaceCodeIntoBoxes
  DateBoxes,      // SpaceDateIntoBoxes
};

// Characters 1-2, three blanks, 3-4, three blanks, the last four.
QString SpaceDateIntoBoxes(const QString& text);
// Characters 1 to 16 of a company code, each followed by its gap to the next box.
QString SpaceCodeIntoBoxes(const QString& text);
// The value as printed in `form`; empty when nothing prints.
QString formatCuValue(CuValueForm form, const QString& text);
// A comb's form (a date, a code spread into boxes) with every box filled: where its cells stand.
QString cuCombSpread(CuValueForm form);

// A value of the pairs area as the print reads it.
using CuPrintPair = JoinedPair;

// The 24-character pieces from column 90 to column 1890; for the fields `joined` names, a next
// piece of the same field whose value begins with "+" is appended (at most 15 characters after
// the "+") and passed over.
QList<CuPrintPair> walkCuPairs(QStringView line,
                               const std::function<bool(const QString& section, const QString& field)>& joined);

// One place of a page table: a fixed slice of the record (cover page, page headers) or a pair.
using CuPagePlace = ModelPagePlace<CuValueForm>;

struct CuPageTable {
  QString picture;           // id of the page's picture, edition and model included
  QString title;             // the page's name on the picture
  QList<CuPagePlace> fixed;  // slices, in print order
  QList<CuPagePlace> pairs;  // pair fields
  QString fixedText;         // printed first ("2015", the income year), at fixedTextX/Y
  double fixedTextX = 0;
  double fixedTextY = 0;
  int fixedTextCharacters = 4;  // the width of its box
};

enum class CuPage { Cover, PersonalData, SelfEmployment };
const CuPageTable& cuPageTable(CuEditionId edition, CuPage page, CuModel model);

// The page procedures: each adds its page to `pages` from its record line.
void PrintCuCoverPage(ModelPages& pages, CuEditionId edition, QStringView line);
// `cover` is the file's record B: the agent's name and e-mail address print whole from it where
// the D record carries their first 31 characters.
void PrintCuPersonalDataPage(ModelPages& pages, CuEditionId edition, CuModel model, QStringView line,
                             QStringView cover = {});
void PrintCuSelfEmploymentPage(ModelPages& pages, CuEditionId edition, CuModel model, QStringView line);

// The whole file: Done with its pages, or the refusal or failure to show (no page then).
// `fileName` names the file in the message of a file cut short. `keepGoing` is asked before each
// record (the progress of a long file); false drops everything.
using CuPrintComposition = ModelPagesComposition;
CuPrintComposition composeCuPrint(CuEditionId edition, CuModel model, const QByteArray& bytes,
                                  const QString& fileName, const std::function<bool(int done, int total)>& keepGoing = {});

} // namespace zenfo
