// A Spesometro file printed on the model pages: the pages of telematic files against their
// expected placed texts, every text inside a box of its picture, the pages and their order, the
// cell walk, the spreading and print rules, and the files refused.
//
// complete.spe and replacing.spe, in print_inputs/, are hand-laid print inputs, not writer
// output: their counts, contacts and check digits are what the print must cope with, not what
// the writer produces. The writer's own files are the spe_*.spe of expected/.
#include "common/report/ruled_page.h"
#include "common/telematic/model_pages.h"
#include "common/telematic/model_values.h"
#include "common/ui/report/ruled_page_painter.h"
#include "spesometro/spesometro_page_pictures.h"
#include "spesometro/spesometro_print.h"
#include "spesometro_file_fixture.h"
#include "support/expected_text.h"
#include "support/gui_test.h"
#include "support/model_page_checks.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

// Composes the printed pages of a Spesometro file in memory and checks them at several depths:
// whole files against recorded page texts, single page routines on records built here, then the
// spreading, number and print rules by themselves. The helpers cut a file into records, build
// records and cells of fixed width and join them again, and the columns the tests touch rely on
// those widths. The geometry tests tie together the tables of places, the ruled pictures and the
// texts placed, so a change to one has to be matched in the others.
QByteArray printExpectedBytes(const QString& name) { return test::expectedBytes(__FILE__, name); }

// The name given here comes back in the messages about incomplete files, which the refusal test
// expects to name prova.spe.
ModelPagesComposition compose(const QByteArray& bytes) { return composeSpesometroPrint(bytes, QStringLiteral("prova.spe")); }

QStringList pictures(const ModelPages& pages) {
  QStringList out;
  for (const ModelPage& page : pages.pages()) out << page.picture.mid(QStringLiteral("Spesometro/").size());
  return out;
}

// The records of a file, each line without its end.
QStringList recordsOf(const QByteArray& bytes) {
  // The split leaves an empty string after the final CR LF, and removeLast drops that one. A file
  // that did not end in CR LF would lose its last record instead.
  QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
  lines.removeLast();
  return lines;
}

QByteArray fileOf(const QStringList& records, const char* end = "\r\n") {
  QByteArray bytes;
  for (const QString& record : records) bytes += record.toLatin1() + end;
  return bytes;
}

// A D or E record of the taxpayer, module `module`, with these 24-character cells from column 90.
QString recordOf(char type, int module, const QStringList& cells) {
  // Type letter, 16-character code and eight-figure module number fill columns 1 to 25, and blanks
  // run to column 89. The closing A falls in column 1898, so with CR LF a record is 1900 bytes.
  // Columns 90 to 1897 hold 75 cells of 24; more would push the A out of its column, since
  // leftJustified does not cut.
  const QString head = QString(QChar::fromLatin1(type)) + QStringLiteral("RSSMRA75C12F205K") +
                       QStringLiteral("%1").arg(module, 8, 10, QChar(u'0'));
  return (head.leftJustified(89, u' ') + cells.join(QString())).leftJustified(1897, u' ') + u'A';
}

// The code has eight characters, two for the quadro, three for the row and three for the field;
// the value is padded to 16. NE010006 with 1000 on the right is the code, 12 blanks and 1000. A
// longer value is not cut and would shift the cells after it.
QString cell(const char* code, const char* value, bool right = false) {
  const QString v = QString::fromLatin1(value);
  return QString::fromLatin1(code) + (right ? v.rightJustified(16, u' ') : v.leftJustified(16, u' '));
}

// Two files laid out by hand (every quadro, NE with and without its tenth row, long texts joined,
// a replacing communication of a company) and the writer's own expected files.
TEST(SpesometroPrint, PagesOfTheExpectedFilesAndTheirPictures) {
  for (const char* name : {"complete", "replacing", "spe_empty", "spe_legal", "spe_natural"}) {
    SCOPED_TRACE(name);
    const QString file = QString::fromLatin1(name) + QStringLiteral(".spe");
    const bool handLaid = file == u"complete.spe" || file == u"replacing.spe";
    const ModelPagesComposition run = compose(handLaid ? spesometroPrintInput(file) : printExpectedBytes(file));
    ASSERT_TRUE(run.outcome.done());
    EXPECT_EQ(modelPagesText(run.pages), expectedText(__FILE__, QString::fromLatin1(name) + "_pages.txt"));
    for (const ModelPage& page : run.pages.pages()) {
      // The recorded texts could hold a wrong position just as faithfully, so each text is checked
      // again, against the boxes of the picture it is printed on.
      const RuledPage ruled = spesometroRuledPageById(page.picture);
      EXPECT_FALSE(ruled.title.isEmpty()) << page.picture.toStdString();
      for (const ModelPageText& text : page.texts)
        EXPECT_TRUE(ruled.holdsText(text.xMm, text.yMm, text.text))
            << page.picture.toStdString() << " " << text.xMm << " " << text.yMm << " |" << text.text.toStdString() << "|";
    }
  }
}

// A box for each place, none over another, and each caption whole: painted at a size that fits
// its width, and over no other caption.
TEST(SpesometroPrint, EveryPictureHasABoxForEachPlaceAndNoBoxOverlapsAnother) {
  ensureApplication();  // the captions are measured in the painter's font
  for (SpesometroPage page : AllSpesometroPages) {
    const RuledPage ruled = spesometroRuledPage(page);
    SCOPED_TRACE(ruled.id.toStdString());
    const SpesometroPageTable& table = spesometroPageTable(page);
    // The two boxes beyond the table are the heading's, for the taxpayer's code and the module
    // number. The cover adds none to its table, and a picture without places has no boxes at all.
    EXPECT_EQ(ruled.boxes.size(), table.places.size() + (table.places.isEmpty() || page == SpesometroPage::Cover ? 0 : 2));
    for (int i = 0; i < ruled.boxes.size(); ++i) {
      const RuledBox& box = ruled.boxes[i];
      const std::string name = box.caption.toStdString();
      EXPECT_TRUE(QRectF(0, 0, 210, 286).contains(box.rectMm)) << name;
      const QRectF caption = ruled.captionRectMm(box);
      EXPECT_GT(captionPixelSize(ruled, box), 0) << name << " is cut";
      for (int j = 0; j < ruled.boxes.size(); ++j) {
        if (j == i) continue;
        const std::string other = ruled.boxes[j].caption.toStdString();
        // A pair is compared once, from its lower index. QRectF::intersects is false for
        // rectangles that merely share an edge, so boxes may stand side by side.
        if (j > i) {
          EXPECT_FALSE(box.rectMm.intersects(ruled.boxes[j].rectMm)) << name << " / " << other;
          EXPECT_FALSE(caption.intersects(ruled.captionRectMm(ruled.boxes[j]))) << name << " / " << other;
        }
      }
    }
  }
}

// The widest value a place takes: `width` characters of the record or a cell's 16.
QString widestValue(const SpesometroPlace& p, int width) {
  // The filler has to survive the print rule, or the place would come out blank and prove nothing:
  // a mark prints for its own letter alone, and amounts and counts need figures. A place with a
  // condition gets 9s, which are neither blank nor zero, the values the cover's conditions leave
  // out; the wide letter W goes where the text prints unconditionally.
  switch (p.form) {
    case SpesometroRule::Mark: return p.mark.leftJustified(width, u' ');
    case SpesometroRule::Date:
    case SpesometroRule::NarrowDate: return QStringLiteral("31122015").leftJustified(width, u' ');
    case SpesometroRule::ElevenBoxes: return QString(11, u'9').leftJustified(width, u' ');
    case SpesometroRule::Amount:
    case SpesometroRule::AmountIn13:
    case SpesometroRule::Count: return QString(width, u'9');
    default: return QString(width, p.condition == PlaceCondition::Always ? u'W' : u'9');
  }
}

// A file with every place of every page at its widest: a 50-character e-mail address, codes of
// 16 characters, figures of 16 digits, every long text with its continuation.
QByteArray widestFile() {
  const QStringList complete = recordsOf(spesometroPrintInput(QStringLiteral("complete.spe")));
  QString b = complete[1];
  // Columns count from 1 and string offsets from 0, hence the minus 1. The value is padded to the
  // width of the place, so later columns do not move.
  for (const SpesometroPlace& p : spesometroPageTable(SpesometroPage::Cover).places)
    b.replace(p.column - 1, p.width, widestValue(p, p.width));
  const auto cellsOf = [](SpesometroPage page, const char* quadro) {
    QStringList cells;
    for (const SpesometroPlace& p : spesometroPageTable(page).places) {
      const QString code = QString::fromLatin1(quadro) + p.section + p.field;
      cells << code + widestValue(p, 16);
      // The plus sign takes one of the 16 characters, so a joined text comes to 16 + 15 = 31, the
      // longest possible with a single continuation.
      if (p.form == SpesometroRule::LongText) cells << code + u'+' + QString(15, u'V');
    }
    return cells;
  };
  QStringList records = {complete[0], b};
  const std::pair<SpesometroPage, const char*> quadri[] = {
      {SpesometroPage::FE, "FE"}, {SpesometroPage::FR, "FR"}, {SpesometroPage::NR, "NR"},
      {SpesometroPage::DF, "DF"}, {SpesometroPage::FN, "FN"}, {SpesometroPage::SE, "SE"}};
  for (const auto& [page, quadro] : quadri) records << recordOf('D', 99999999, cellsOf(page, quadro));
  // One D record feeds both pages of NE, so the cells of the tenth row have to stand in it with
  // the others; that is why NE is not in the loop above.
  records << recordOf('D', 99999999, cellsOf(SpesometroPage::NE, "NE") + cellsOf(SpesometroPage::NE010, "NE"));
  records << recordOf('E', 1, cellsOf(SpesometroPage::Summary, "TA")) << complete.last();
  return fileOf(records);
}

// Every page as printed, from the files laid by hand and the writer's own and from one with
// every place at its widest: every value inside its box as drawn, a code one character to a
// cell of its comb and in its middle, no two values meeting; the e-mail address of 50
// characters drawn whole and smaller, in its box before the phone's.
TEST(SpesometroPrint, EveryValueKeepsToItsBox) {
  for (const char* name : {"complete.spe", "replacing.spe", "widest"}) {
    SCOPED_TRACE(name);
    const QByteArray bytes = qstrcmp(name, "widest") == 0 ? widestFile() : spesometroPrintInput(QString::fromLatin1(name));
    const ModelPagesComposition run = compose(bytes);
    ASSERT_TRUE(run.outcome.done()) << run.outcome.message.toStdString();
    for (const std::string& fault : modelPageFaults(run.pages, spesometroRuledPageById)) ADD_FAILURE() << fault;
  }
  const ModelPagesComposition run = compose(widestFile());
  // Page 0 is the title and page 1 the cover. The address is then found by its content, the 50 Ws
  // that widestValue puts into a place of that width.
  ASSERT_GE(run.pages.pageCount(), 2);
  const QString email(50, u'W');
  const QList<ModelPageText>& cover = run.pages.pages()[1].texts;
  const auto placed = std::find_if(cover.begin(), cover.end(), [&](const ModelPageText& t) { return t.text == email; });
  ASSERT_NE(placed, cover.end());
  EXPECT_LT(placed->drawnScale(), 1);
  EXPECT_LE(placed->xMm + placed->room * ModelFontCharWidthMm, 96);  // where the phone's box is
}

TEST(SpesometroPrint, PagesFollowTheRecordsOfTheFile) {
  const QStringList complete = recordsOf(spesometroPrintInput(QStringLiteral("complete.spe")));
  const QString a = complete[0], b = complete[1], fe = complete[2], nr = complete[6], e = complete[10], z = complete[11];
  // Offset 89 is column 90, where the first cell starts; changing its quadro letters there is
  // enough to make the whole module print nothing.
  const QString fa = QString(fe).replace(89, 2, QStringLiteral("FA"));
  // Six cells of row 010 make one second page, not six, and a module without that row makes none:
  // the three NE modules below give Image8 and Image9, Image8, then Image8 and Image9.
  const QStringList tenthRowCells = {cell("NE010001", "99988877766"), cell("NE010004", "30062014", true),
                                     cell("NE010005", "8"),           cell("NE010006", "1000", true),
                                     cell("NE010007", "220", true),   cell("NE010008", "1", true)};
  const QString ne = recordOf('D', 9, QStringList{cell("NE001001", "12345678901")} + tenthRowCells);
  const QString neWithoutTenth = recordOf('D', 10, {cell("NE009001", "12345678901")});
  struct Case {
    const char* what;
    QByteArray bytes;
    QStringList pictures;
  };
  // A and B give the first two pictures; after them the pages keep the order of the records,
  // without sorting or grouping, so an E before a D puts Image15 before Image6.
  const Case cases[] = {
      {"two FE modules, one NR, the summary", fileOf({a, b, fe, fe, nr, e, z}),
       {"Image1", "Image2", "Image6", "Image6", "Image10", "Image15"}},
      {"a quadro of another code prints nothing", fileOf({a, b, fe, fa, nr, e, z}),
       {"Image1", "Image2", "Image6", "Image10", "Image15"}},
      {"one page for the tenth row of each NE module, however many cells", fileOf({a, b, ne, neWithoutTenth, ne, e}),
       {"Image1", "Image2", "Image8", "Image9", "Image8", "Image8", "Image9", "Image15"}},
      {"A and B alone", fileOf({a, b}), {"Image1", "Image2"}},
      {"line feeds alone, blank lines, a second B and the trailer print nothing", fileOf({a, b, "", b, fe, z}, "\n"),
       {"Image1", "Image2", "Image6"}},
      {"a module after the summary has a page of its own", fileOf({a, b, e, fe}),
       {"Image1", "Image2", "Image15", "Image6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ModelPagesComposition run = compose(c.bytes);
    ASSERT_TRUE(run.outcome.done());
    EXPECT_EQ(pictures(run.pages), c.pictures);
  }

  // The second page of NE carries the heading again and the tenth row at the places of the first.
  const ModelPagesComposition run = compose(fileOf({a, b, ne}));
  // Pages are parted by a form feed, so the last part is the tenth row's page. Module 9 fills its
  // cells as seven zeros and a 9, and 1000 becomes 1.000 behind 13 blanks, 18 characters in all.
  // The cell NE010008 given above leaves no text.
  EXPECT_EQ(modelPagesText(run.pages).split(QStringLiteral("\f\n")).last(),
            QStringLiteral("[Spesometro/Image9]\n40 10 |RSSMRA75C12F205K|\n153.408 10 |0|\n158.307 10 |0|\n"
                           "163.205 10 |0|\n168.104 10 |0|\n173.002 10 |0|\n177.901 10 |0|\n182.8 10 |0|\n"
                           "187.698 10 |9|\n47.1905 25 |9|\n52.1435 25 |9|\n57.0965 25 |9|\n62.0495 25 |8|\n"
                           "67.0025 25 |8|\n71.9555 25 |8|\n76.9085 25 |7|\n81.8615 25 |7|\n86.8145 25 |7|\n"
                           "91.7675 25 |6|\n96.7205 25 |6|\n91 33 |30    06    2014|\n140 33 |8|\n"
                           "48 40 |             1.000|\n91 40 |               220|\n"));
}

TEST(SpesometroPrint, TheWalkPlacesCellsByRowAndFieldAndJoinsLongTexts) {
  struct Case {
    const char* what;
    void (*routine)(ModelPages&, const QString&);
    QStringList cells;
    QString texts;  // the texts placed after the heading
  };
  // A long-text cell looks at the next one: if that value begins with a plus and has the same
  // field, the rest is added and that cell is used up. ALFA, +BETA, +GAMMA in field 007 give
  // ALFABETA and then +GAMMA, plus sign included; ROSSI in 001 and +MARIO in 002 stay apart. The
  // first half loses its closing blanks before the joint, so a blank wanted between the halves has
  // to open the second, as in NEW and + YORK.
  const Case cases[] = {
      {"another quadro's code prints at its row and field; row 007 and field 012 print nothing", PrintQuadroFE,
       {cell("FR002009", "N.5"), cell("FE007009", "N.6"), cell("FE001012", "1", true)}, "46 70 |N.5|\n"},
      {"a blank cell and one of another field print nothing", PrintQuadroNR,
       {QString(24, u' '), cell("NR001999", "X")}, ""},
      {"a surname over two cells", PrintQuadroFN,
       {cell("FN003001", "ABCDEFGHIJKLMNOP"), cell("FN003001", "+QRSTUVWXYZ01234"), cell("FN003002", "ANNA")},
       "47 154 |ABCDEFGHIJKLMNOPQRSTUVWXYZ01234|\n100 154 |ANNA|\n"},
      {"a blank ending the first 16 characters is lost at the joint", PrintQuadroSE,
       {cell("SE001010", "VIA DEI MILLE 1 "), cell("SE001010", "+2/B")}, "70 52 |VIA DEI MILLE 12/B|\n"},
      {"one continuation at most; a further one is an ordinary cell of its field", PrintQuadroFN,
       {cell("FN001007", "ALFA"), cell("FN001007", "+BETA"), cell("FN001007", "+GAMMA")},
       "46 45 |ALFABETA|\n46 45 |+GAMMA|\n"},
      {"the continuation's row and quadro are not compared", PrintQuadroSE,
       {cell("SE001008", "NEW"), cell("XX009008", "+ YORK")}, "115 45 |NEW YORK|\n"},
      {"a continuation of another field is a cell of its own", PrintQuadroFN,
       {cell("FN001001", "ROSSI"), cell("FN001002", "+MARIO")}, "47 25 |ROSSI|\n100 25 |+MARIO|\n"},
      {"a field that does not join leaves its continuation apart", PrintQuadroSE,
       {cell("SE002014", "FATT"), cell("SE002014", "+2014")}, "140 143 |FATT|\n140 143 |+2014|\n"},
      {"a long text of a row past the last does not join", PrintQuadroFN,
       {cell("FN004001", "ROSSI"), cell("FN004001", "+MARIO"), cell("FN001001", "+VERDI")},
       "47 25 |+VERDI|\n"},
      {"DF: the narrow date and the amount in 13 of row 010", PrintQuadroDF,
       {cell("DF010002", "31122015", true), cell("DF010003", "1234567", true)},
       "127 134 |31   12   2015|\n155 134 |    1.234.567|\n"},
      {"the summary by row and field together, whatever its quadro code", PrintSpesometroSummary,
       {cell("XX003002", "7", true), cell("TA001002", "5", true), cell("TA011001", "0", true),
        cell("TA003003", "123456789", true)},
       "101 61 |               7|\n152 61 |       123456789|\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelPages pages;
    c.routine(pages, recordOf('D', 1, c.cells));
    // One page is begun even when no cell prints anything, as in the NR case.
    ASSERT_EQ(pages.pageCount(), 1);
    // The module number one figure to a cell of its comb.
    const QString heading = QStringLiteral(
        "40 10 |RSSMRA75C12F205K|\n153.408 10 |0|\n158.307 10 |0|\n163.205 10 |0|\n168.104 10 |0|\n"
        "173.002 10 |0|\n177.901 10 |0|\n182.8 10 |0|\n187.698 10 |1|\n");
    EXPECT_EQ(modelPagesText(pages).section(u'\n', 1), heading + c.texts);
  }
}

TEST(SpesometroPrint, SpreadingRoutines) {
  struct Case {
    QString (*spread)(const QString&);
    const char* text;
    const char* printed;
  };
  // Missing characters leave just the gaps between boxes: eleven figures in sixteen boxes end in 8
  // blanks, the last five gaps of 1 + 2 + 2 + 1 + 2. Characters beyond the boxes are dropped.
  // Dates take the first two characters, the next two and the last four, whatever the length, so
  // 3112 gives 31, 12 and 3112.
  const Case cases[] = {
      {SpreadSixteenBoxes, "ABCDEFGHIJKLMNOP", "A  B  C D E  F G  H  I  J K L  M  N O  P"},
      {SpreadSixteenBoxes, "12345678901", "1  2  3 4 5  6 7  8  9  0 1        "},
      {SpreadSixteenBoxes, "", "                        "},
      {SpreadSixteenBoxes, "ABCDEFGHIJKLMNOPQR", "A  B  C D E  F G  H  I  J K L  M  N O  P"},
      {SpreadEightBoxes, "00000001", "0  0  0 0 0  0 0  1"},
      {SpreadEightBoxes, "12", "1  2         "},
      {SpreadEightBoxes, "123456789", "1  2  3 4 5  6 7  8"},
      {SpreadDateWide, "31122015", "31    12    2015"},
      {SpreadDateWide, "3112", "31    12    3112"},
      {SpreadDateWide, "", "        "},
      {SpreadDateWide, "311220159", "31    12    0159"},
      {SpreadDateNarrow, "31122015", "31   12   2015"},
      {SpreadDateNarrow, "31", "31      31"},
      {spreadCoverHeadingCode, "ABCDEFGHIJKLMNOP", "A  B  C D  E  F G  H  I J  K L M  N  O P"},
      {spreadCoverHeadingCode, "0074311015", "0  0  7 4  3  1 1  0  1 5         "},
      {spreadCoverHeadingCode, "ABCDEFGHIJKLMNOPQ", "A  B  C D  E  F G  H  I J  K L M  N  O P"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.spread(QString::fromLatin1(c.text)), QString::fromLatin1(c.printed)) << c.text;
}

TEST(SpesometroPrint, NumericValueOfAText) {
  struct Case {
    const char* text;
    double value;
  };
  // Blanks are skipped wherever they stand, and reading stops at the first character that cannot
  // continue the number: a letter, a comma, a second point or a sign after a figure. So 1 2 3 is
  // 123, 12A34 is 12 and 5-3 is 5. A text that does not start with a number is 0, not an error.
  const Case cases[] = {
      {"00000001", 1},   {"   1500", 1500}, {"1 2 3", 123},  {"-12", -12},     {"+7", 7},
      {" - 4", -4},      {"12.5", 12.5},    {"1.2.3", 1.2},  {"12A34", 12},    {"1,5", 1},
      {"", 0},           {"    ", 0},       {"ABC", 0},      {"-", 0},         {"5-3", 5},
      {".5", 0.5},       {"00000000", 0},   {"1234567890123456", 1234567890123456.0},
  };
  for (const Case& c : cases) EXPECT_EQ(numericValueOf(QString::fromLatin1(c.text)), c.value) << c.text;

  // Whole, for amounts and counts: rounded half away from zero, exact to the 16th digit.
  struct Whole {
    const char* text;
    qint64 value;
  };
  // 9999999999999999 is odd and lies above 2^53, where a double can no longer hold odd numbers, so
  // it would come out changed if it passed through one. Twenty figures would overflow qint64; the
  // result stops at eighteen nines.
  const Whole wholes[] = {{"12.5", 13},  {"12.49", 12}, {"-2.5", -3},   {".5", 1},        {"ABC", 0},
                          {"  7 ", 7},   {"-", 0},      {"9999999999999999", 9999999999999999},
                          {"12345678901234567890", 999'999'999'999'999'999}};
  for (const Whole& w : wholes) EXPECT_EQ(wholeNumericValueOf(QString::fromLatin1(w.text)), w.value) << w.text;
}

TEST(SpesometroPrint, PrintRules) {
  using R = SpesometroRule;
  struct Case {
    R rule;
    const char* value;
    const char* printed;
    // Read by the Mark rule, which prints X when value and mark agree and an empty text otherwise;
    // cases of other rules leave the default.
    const char* mark = "1";
  };
  // Zero, blank and non-numeric figures print as blanks of the rule's full width, 18 for Amount,
  // 13 for AmountIn13 and 16 for Count. A figure too wide for its rule is kept whole: sixteen
  // digits and five points make 21 characters, and the excess is dealt with when the text is
  // placed, as checked below.
  const Case cases[] = {
      {R::Mark, "1", "X"},
      {R::Mark, "0", ""},
      {R::Mark, " ", ""},
      {R::Mark, "M", "X", "M"},
      {R::Mark, "F", "", "M"},
      {R::AsIs, " 12 ", " 12 "},
      {R::Trimmed, " 12 ", "12"},
      {R::LongText, "ROSSI", "ROSSI"},
      {R::SixteenBoxes, "123", "1  2  3                    "},
      {R::Date, "01012014", "01    01    2014"},
      {R::NarrowDate, "01012014", "01   01   2014"},
      {R::Amount, "1234567", "         1.234.567"},
      {R::Amount, "0", "                  "},
      {R::Amount, "", "                  "},
      {R::Amount, "ABC", "                  "},
      {R::Amount, "-2500", "            -2.500"},
      {R::Amount, "12.6", "                13"},
      {R::Amount, "1234567890123456", "1.234.567.890.123.456"},
      {R::Amount, "9999999999999999", "9.999.999.999.999.999"},
      {R::AmountIn13, "1234567", "    1.234.567"},
      {R::AmountIn13, "0", "             "},
      {R::AmountIn13, "12345678901", "12.345.678.901"},
      {R::Count, "1250", "            1250"},
      {R::Count, "0", "                "},
      {R::Count, "  ", "                "},
      {R::Count, "X1", "                "},
      {R::Count, "1234567", "         1234567"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatSpesometroValue(c.rule, QString::fromLatin1(c.value), QString::fromLatin1(c.mark)),
              QString::fromLatin1(c.printed))
        << int(c.rule) << " " << c.value;

  // An amount wider than its box of 11 characters is drawn smaller within it, whole; one that
  // fits keeps its place in the 18 of the rule.
  ModelPages pages;
  PrintQuadroFE(pages, recordOf('D', 1, {cell("FE001010", "1234567890123456", true), cell("FE001011", "1", true)}));
  const QList<ModelPageText>& texts = pages.pages().at(0).texts;
  ASSERT_EQ(texts.size(), 11);  // after the heading's code and the module number's eight cells
  const ModelPageText& wide = texts[9];
  EXPECT_EQ(wide.text, QStringLiteral("1.234.567.890.123.456"));
  // The 18 characters of an amount start at 105 mm and the box covers the last 11, so skipping 18
  // - 11 = 7 character widths gives the left edge of the box, where the shrunken text begins.
  EXPECT_NEAR(wide.xMm, 105 + 7 * ModelFontCharWidthMm, 1e-9);
  EXPECT_EQ(wide.room, 11);
  EXPECT_LT(wide.drawnScale(), 1);
  EXPECT_EQ(texts[10], (ModelPageText{150, 40, QString(17, u' ') + u'1', 18}));
}

TEST(SpesometroPrint, TheCoverPrintsByItsColumnsAndTheirConditions) {
  const QString b = recordsOf(spesometroPrintInput(QStringLiteral("complete.spe")))[1];
  struct Case {
    const char* what;
    int column;
    const char* value;
    QStringList placed;  // the texts of the cover placed at these columns' position
    // The position picks out the place under test among the cover's texts, so the two cases for
    // the sex look at different boxes, at 185 and at 176.
    double x, y;
  };
  const Case cases[] = {
      {"sex F marks the second box", 265, "F", {"X"}, 185, 150},
      {"sex blank marks nothing", 265, " ", {}, 176, 150},
      {"a birth date of zeros prints nothing", 266, "00000000", {}, 40, 159},
      {"a charge code of blanks prints nothing", 398, "  ", {}, 179, 192},
      {"a protocol not zero prints as it stands", 93, "00000000000000012", {"00000000000000012"}, 117, 52},
      {"a commitment of 0 prints nothing", 592, "0", {}, 135, 252},
      {"the end date when given", 408, "31122014", {"31    12    2014"}, 152, 204},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString line = b;
    line.replace(c.column - 1, int(qstrlen(c.value)), QString::fromLatin1(c.value));
    ModelPages pages;
    PrintSpesometroCover(pages, line);
    QStringList placed;
    for (const ModelPageText& text : pages.pages().at(0).texts)
      if (text.xMm == c.x && text.yMm == c.y) placed << text.text;
    EXPECT_EQ(placed, c.placed);
  }
  // A record cut short prints what it holds: the code a character to a cell in the heading and
  // among the taxpayer's data, the mark.
  ModelPages pages;
  PrintSpesometroCover(pages, b.left(100));
  const QList<ModelPageText>& texts = pages.pages().at(0).texts;
  // At 100 characters, 33 texts are left: the heading's code in 16 cells, the mark at index 16,
  // and the code again in 16 cells from index 17. Places whose columns lie past the end give no
  // text at all.
  ASSERT_EQ(texts.size(), 33);
  QString heading, data;
  for (qsizetype i = 0; i < 16; ++i) {
    heading += texts[i].text;
    data += texts[17 + i].text;
  }
  EXPECT_EQ(heading, QStringLiteral("RSSMRA75C12F205K"));
  EXPECT_EQ(data, QStringLiteral("RSSMRA75C12F205K"));
  EXPECT_EQ(texts[16], (ModelPageText{50, 52, QStringLiteral("X"), 1}));
}

TEST(SpesometroPrint, RefusedFilesComposeNothing) {
  const QByteArray good = spesometroPrintInput(QStringLiteral("complete.spe"));
  QByteArray otherSupply = good;
  otherSupply.replace(15, 5, "CUR16");
  QByteArray noF10 = good;
  noF10.replace(529, 3, "F11");
  QByteArray dSecond = good;
  dSecond[1900] = 'D';
  struct Case {
    const char* what;
    QByteArray bytes;
    QString message;
    QString title;
    bool beep;
  };
  const QString invalid = QStringLiteral("Il file non è valido");
  const QString incomplete = QStringLiteral("Il file \"prova.spe\" è vuoto o incompleto");
  const Case cases[] = {
      {"another supply", otherSupply, invalid, QString(), false},
      {"NSP00 without F10", noF10, invalid, QString(), false},
      {"a line 1 cut short", good.left(100) + "\r\n" + good.mid(1900), invalid, QString(), false},
      {"a D record in second place", dSecond, invalid + QStringLiteral(", manca record B"), QString(), false},
      {"an empty file", QByteArray(), incomplete, QStringLiteral("Errore"), true},
      {"line 1 alone", good.left(1900), incomplete, QStringLiteral("Errore"), true},
      {"cut inside a record", good.left(2 * 1900 + 700), incomplete, QStringLiteral("Errore"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ModelPagesComposition run = compose(c.bytes);
    EXPECT_FALSE(run.outcome.done());
    EXPECT_EQ(run.outcome.message, c.message);
    EXPECT_EQ(run.outcome.style, 48);
    EXPECT_EQ(run.outcome.title, c.title);
    EXPECT_EQ(run.outcome.beep, c.beep);
    EXPECT_TRUE(run.pages.isEmpty());
  }
}

TEST(SpesometroPrint, ACancelledCompositionDropsItsPages) {
  int asked = 0;
  const ModelPagesComposition run = composeSpesometroPrint(spesometroPrintInput(QStringLiteral("complete.spe")),
                                                           QStringLiteral("a.spe"), [&](int done, int total) {
                                                             ++asked;
                                                             EXPECT_EQ(total, 12);
                                                             // Lets the work go on while done is below 5. The
                                                             // count of 4 below fixes that asking ends with the
                                                             // answer that cancels.
                                                             return done < 5;
                                                           });
  EXPECT_TRUE(run.cancelled);
  // Not done, yet without a message: a caller has to look at cancelled to tell this from a
  // refusal, which brings one.
  EXPECT_FALSE(run.outcome.done());
  EXPECT_TRUE(run.outcome.message.isEmpty());
  EXPECT_TRUE(run.pages.isEmpty());
  EXPECT_EQ(asked, 4);
}

} // namespace
} // namespace zenfo::test
