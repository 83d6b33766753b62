// The certification printed from its telematic file: pages composed from the expected files,
// the pair walk and the value forms, the refusals, and the document through the preview.
#include "common/telematic/model_pages.h"
#include "cu/cu_page_pictures.h"
#include "cu/cu_print.h"
#include "cu_file_fixture.h"
#include "support/expected_text.h"
#include "support/model_page_checks.h"

#include <gtest/gtest.h>

#include <map>

namespace zenfo::test {
namespace {

QByteArray golden(const char* name) { return cuExpectedBytes(QString::fromLatin1(name) + QStringLiteral(".cur")); }

CuPrintComposition compose(CuEditionId edition, CuModel model, const QByteArray& bytes) {
  return composeCuPrint(edition, model, bytes, QStringLiteral("prova.cur"));
}

TEST(CuPrint, PagesOfTheExpectedFilesAndTheirPictures) {
  struct Case {
    const char* file;
    CuEditionId edition;
    CuModel model;
    const char* expected;
  };
  const Case cases[] = {
      {"cu2015_ordinary", CuEditionId::Cu2015, CuModel::Ordinary, "cu2015_ordinary_pages.txt"},
      {"cu2016_substitution", CuEditionId::Cu2016, CuModel::Ordinary, "cu2016_substitution_ordinary_pages.txt"},
      {"cu2016_substitution", CuEditionId::Cu2016, CuModel::Synthetic, "cu2016_substitution_synthetic_pages.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const CuPrintComposition run = compose(c.edition, c.model, golden(c.file));
    ASSERT_TRUE(run.outcome.done());
    EXPECT_EQ(modelPagesText(run.pages), expectedText(__FILE__, QString::fromLatin1(c.expected)));
    // Every value lands in a box of its page's picture, as drawn.
    for (const ModelPage& page : run.pages.pages()) {
      const RuledPage ruled = cuRuledPageById(page.picture);
      EXPECT_FALSE(ruled.boxes.isEmpty()) << page.picture.toStdString();
      for (const ModelPageText& text : page.texts)
        EXPECT_TRUE(ruled.holdsText(text.xMm, text.yMm, asDrawn(text)))
            << page.picture.toStdString() << " " << text.xMm << " " << text.yMm << " |" << text.text.toStdString() << "|";
    }
  }
}

// A D or H record of pieces laid from column 90.
QString recordOf(const char* type, const QStringList& pieces) {
  QString line = QString::fromLatin1(type).leftJustified(89, u' ') + pieces.join(QString());
  return line.leftJustified(1897, u' ') + QStringLiteral("A");
}

// The widest value a place of `form` takes, `width` characters of the record or a pair's 16.
QString widestValue(const CuPagePlace& p, int width) {
  switch (p.form) {
    case CuValueForm::Mark: return QStringLiteral("1").rightJustified(width, u' ');
    case CuValueForm::DateBoxes: return QStringLiteral("31122016").rightJustified(width, u' ');
    case CuValueForm::Amount: return QStringLiteral("9999999999999,99");
    case CuValueForm::CompanyBoxes: return QString(11, u'9').leftJustified(width, u' ');
    case CuValueForm::Number: return QString(width, u'9');
    default: return QString(width, p.condition == PlaceCondition::Always ? u'W' : u'9');
  }
}

// `golden` with its B, D and H lines holding the widest value of every place of their pages: a
// 60-character company name, a 100-character e-mail address, 16 characters in a province's place,
// every long text with its continuation.
QByteArray widestFile(CuEditionId edition, CuModel model, const QByteArray& golden) {
  const QList<QByteArray> lines = golden.trimmed().split('\n');
  QString b = QString::fromLatin1(lines[1].trimmed());
  for (const CuPagePlace& p : cuPageTable(edition, CuPage::Cover, model).fixed)
    b.replace(p.column - 1, p.width, widestValue(p, p.width));
  const auto pieces = [](const QList<CuPagePlace>& places, const char* kind) {
    QStringList all;
    for (const CuPagePlace& p : places) {
      const QString code = QString::fromLatin1(kind) + p.section + p.field;
      all << code + widestValue(p, 16);
      if (p.joined) all << code + u'+' + QString(15, u'V');
    }
    return all;
  };
  const QString d = recordOf("D", pieces(cuPageTable(edition, CuPage::PersonalData, model).pairs, "DA"));
  QString h = recordOf("H", pieces(cuPageTable(edition, CuPage::SelfEmployment, model).pairs, "AU"));
  for (const CuPagePlace& p : cuPageTable(edition, CuPage::SelfEmployment, model).fixed)
    h.replace(p.column - 1, p.width, widestValue(p, p.width));
  QByteArray file;
  for (const QByteArray& line : {lines[0].trimmed(), b.toLatin1(), d.toLatin1(), h.toLatin1(), lines.last().trimmed()})
    file += line + "\r\n";
  return file;
}

// The certification as the program writes it with the agent's texts at their widest.
QByteArray widestWrittenFile(CuEditionId edition) { return composeCuFile(edition, widestCompanyCuInput()).value(); }

// Every page of both editions and models, as drawn and as printed: everything within what a
// printer prints of the sheet (5 mm from each edge); the title over no section and no box; no
// box, caption or section name over another's, no box across or against a section's line, no
// two sections' lines within 1 mm; a fiscal-code box holds 16 characters, a long text's box 31,
// a code's comb has its cells at one pitch; and as printed, from the expected files and from
// one with every value at its widest, every value inside its box as drawn, a comb's one
// character (a date's part) per cell, a code's character in the middle of its cell, and no two
// values meeting; a value longer than its box is drawn smaller, never cut.
TEST(CuPrint, NoTextOfAPageRunsOverAnotherBox) {
  const QByteArray files[] = {golden("cu2015_ordinary"), golden("cu2016_substitution")};
  for (CuEditionId edition : {CuEditionId::Cu2015, CuEditionId::Cu2016}) {
    for (CuModel model : {CuModel::Ordinary, CuModel::Synthetic}) {
      for (CuPage page : {CuPage::Cover, CuPage::PersonalData, CuPage::SelfEmployment}) {
        const RuledPage ruled = cuRuledPage(edition, page, model);
        SCOPED_TRACE(ruled.id.toStdString());
        for (const QList<RuledBox>* boxes : {&ruled.frames, &ruled.boxes})
          for (const RuledBox& box : *boxes)
            EXPECT_FALSE(ruled.titleBandMm().intersects(box.rectMm)) << "the title runs over " << box.caption.toStdString();
        // What is drawn, each with what it is called in a failure.
        struct Drawn {
          QRectF rect;
          std::string what;
          int box;  // the value box it belongs to, -1 for a section's name
        };
        QList<Drawn> drawn;
        for (qsizetype i = 0; i < ruled.boxes.size(); ++i) {
          const RuledBox& box = ruled.boxes[i];
          drawn.append({box.rectMm, "the box of " + box.caption.toStdString(), int(i)});
          drawn.append({ruled.captionRectMm(box), "the caption " + box.caption.toStdString(), int(i)});
        }
        for (const RuledBox& frame : ruled.frames)
          drawn.append({RuledPage::frameCaptionRectMm(frame), "the section name " + frame.caption.toStdString(), -1});
        // The title is centred across the page: its band must be between the top and bottom margins.
        EXPECT_GE(ruled.titleBandMm().top(), PrintableAreaMm.top()) << "the title";
        for (const RuledBox& frame : ruled.frames)
          EXPECT_TRUE(PrintableAreaMm.contains(frame.rectMm)) << "the section " << frame.caption.toStdString();
        for (const Drawn& d : drawn) EXPECT_TRUE(PrintableAreaMm.contains(d.rect)) << d.what << " past the margin";
        for (qsizetype i = 0; i < drawn.size(); ++i)
          for (qsizetype j = i + 1; j < drawn.size(); ++j)
            if (drawn[i].box != drawn[j].box || drawn[i].box < 0) {
              EXPECT_FALSE(drawn[i].rect.intersects(drawn[j].rect)) << drawn[i].what << " over " << drawn[j].what;
            }
        for (qsizetype i = 0; i < ruled.frames.size(); ++i) {
          const QRectF section = ruled.frames[i].rectMm;
          // Two sections' lines apart, not read as one.
          for (qsizetype j = i + 1; j < ruled.frames.size(); ++j)
            EXPECT_FALSE(section.adjusted(-1, -1, 1, 1).intersects(ruled.frames[j].rectMm))
                << ruled.frames[i].caption.toStdString() << " against " << ruled.frames[j].caption.toStdString();
          for (const Drawn& d : drawn)
            if (d.rect.intersects(section)) {
              EXPECT_TRUE(section.contains(d.rect)) << d.what << " across the line of " << ruled.frames[i].caption.toStdString();
            }
          // A box standing on a section's line reads as crossing it.
          for (const RuledBox& box : ruled.boxes)
            if (box.rectMm.intersects(section)) {
              EXPECT_TRUE(section.contains(box.rectMm.adjusted(-1, -1, 1, 1)))
                  << "the box of " << box.caption.toStdString() << " against the line of " << ruled.frames[i].caption.toStdString();
            }
        }
        const CuPageTable& table = cuPageTable(edition, page, model);
        for (const QList<CuPagePlace>* places : {&table.fixed, &table.pairs})
          for (const CuPagePlace& p : *places)
            if (p.caption.startsWith(QStringLiteral("Codice fiscale")) && p.form == CuValueForm::Plain) {
              EXPECT_TRUE(ruled.holdsText(p.xMm, p.yMm, QString(16, u'W'))) << p.caption.toStdString();
            } else if (p.joined) {  // a long text whole, with its continuation
              EXPECT_TRUE(ruled.holdsText(p.xMm, p.yMm, QString(31, u'W'))) << p.caption.toStdString();
            } else if (p.form == CuValueForm::CodeBoxes16 || p.form == CuValueForm::CompanyBoxes) {
              // A code's comb: its cells at one pitch, as the paper's boxes.
              for (const RuledBox& box : ruled.boxes) {
                if (!box.rectMm.contains(QPointF(p.xMm + 0.1, p.yMm + 0.1))) continue;
                QList<double> edges = box.cellEdgesMm;
                edges.prepend(box.rectMm.left());
                edges.append(box.rectMm.right());
                ASSERT_EQ(edges.size(), box.cells + 1) << p.caption.toStdString();
                const double pitch = box.rectMm.width() / box.cells;
                for (qsizetype e = 1; e < edges.size(); ++e)
                  EXPECT_NEAR(edges[e] - edges[e - 1], pitch, 0.01) << p.caption.toStdString() << " cell " << e;
              }
            }
      }
    }
    // As printed: the expected file, and every place at its widest on both models.
    const QByteArray file = files[edition == CuEditionId::Cu2016];
    struct Printed {
      const char* what;
      CuModel model;
      QByteArray bytes;
    };
    const Printed prints[] = {{"expected", CuModel::Ordinary, file},
                              {"widest", CuModel::Ordinary, widestFile(edition, CuModel::Ordinary, file)},
                              {"widest, synthetic", CuModel::Synthetic, widestFile(edition, CuModel::Synthetic, file)},
                              {"written at its widest", CuModel::Ordinary, widestWrittenFile(edition)},
                              {"written at its widest, synthetic", CuModel::Synthetic, widestWrittenFile(edition)}};
    for (const Printed& print : prints) {
      SCOPED_TRACE(print.what);
      const CuPrintComposition run = compose(edition, print.model, print.bytes);
      ASSERT_TRUE(run.outcome.done()) << run.outcome.message.toStdString();
      for (const std::string& fault : modelPageFaults(run.pages, cuRuledPageById)) ADD_FAILURE() << fault;
    }
    // Written at its widest: the agent's name and e-mail address whole on the cover and on every
    // personal-data page, where the D record carries their first 31 characters.
    const CuFileInput widest = widestCompanyCuInput();
    ASSERT_EQ(widest.cover.name.size(), 60);
    ASSERT_EQ(widest.cover.email.size(), 50);
    for (CuModel model : {CuModel::Ordinary, CuModel::Synthetic}) {
      const CuPrintComposition run = compose(edition, model, widestWrittenFile(edition));
      for (const ModelPage& page : run.pages.pages()) {
        if (page.picture.contains(QStringLiteral("Image7"))) continue;
        SCOPED_TRACE(page.picture.toStdString());
        QStringList texts;
        for (const ModelPageText& text : page.texts) texts << text.text.trimmed();
        EXPECT_TRUE(texts.contains(widest.cover.name)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(widest.cover.email)) << texts.join(u'|').toStdString();
      }
    }
  }
}

TEST(CuPrint, PageCountsAndPictures) {
  QByteArray abOnly = golden("cu2016_cancellation").left(2 * 1900);
  QByteArray others = golden("cu2016_substitution");
  others.insert(2 * 1900, QByteArray("Q other line\r\n\r\n"));
  others.replace("\r\n", "\n");  // lines ending in LF alone read the same
  struct Case {
    const char* what;
    QByteArray bytes;
    CuEditionId edition;
    CuModel model;
    QStringList pictures;
  };
  const Case cases[] = {
      {"2015 ordinary", golden("cu2015_ordinary"), CuEditionId::Cu2015, CuModel::Ordinary,
       {"CU2015/Image1", "CU2015/Image3", "CU2015/Image7", "CU2015/Image3", "CU2015/Image7", "CU2015/Image3", "CU2015/Image7"}},
      {"2016 cancellation", golden("cu2016_cancellation"), CuEditionId::Cu2016, CuModel::Ordinary,
       {"CU2016/Image1", "CU2016/Image3"}},
      {"2016 synthetic", golden("cu2016_substitution"), CuEditionId::Cu2016, CuModel::Synthetic,
       {"CU2016/Image3X", "CU2016/Image7X", "CU2016/Image3X", "CU2016/Image7X"}},
      {"A and B only", abOnly, CuEditionId::Cu2016, CuModel::Ordinary, {"CU2016/Image1"}},
      {"other lines passed over", others, CuEditionId::Cu2016, CuModel::Ordinary,
       {"CU2016/Image1", "CU2016/Image3", "CU2016/Image7", "CU2016/Image3", "CU2016/Image7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CuPrintComposition run = compose(c.edition, c.model, c.bytes);
    ASSERT_TRUE(run.outcome.done());
    QStringList pictures;
    for (const ModelPage& page : run.pages.pages()) pictures << page.picture;
    EXPECT_EQ(pictures, c.pictures);
  }
  // The cancellation's cover page marks it.
  const ModelPage cover = compose(CuEditionId::Cu2016, CuModel::Ordinary, golden("cu2016_cancellation")).pages.pages().at(0);
  EXPECT_TRUE(cover.texts.contains(ModelPageText{60, 47, QStringLiteral("X")}));
}

TEST(CuPrint, RefusedFilesComposeNothing) {
  const QByteArray file2016 = golden("cu2016_substitution");
  QByteArray noB = file2016;
  noB[1900] = 'D';
  struct Case {
    const char* what;
    QByteArray bytes;
    CuModel model;
    QString message;
    QString title;
    bool beep;
  };
  const QString invalid = QStringLiteral("Il file non è valido");
  const QString incomplete = QStringLiteral("Il file \"prova.cur\" è incompleto");
  const Case cases[] = {
      {"the other edition", golden("cu2015_ordinary"), CuModel::Ordinary, invalid, QString(), false},
      {"a short line 1", QByteArray("A    CUR1\r\n") + file2016.mid(1900), CuModel::Ordinary, invalid, QString(), false},
      {"line 2 not B", noB, CuModel::Ordinary, invalid + QStringLiteral(", manca record B"), QString(), false},
      {"line 2 not B, synthetic", noB, CuModel::Synthetic, invalid + QStringLiteral(", manca record B"), QString(), false},
      {"only line 1", file2016.left(1900), CuModel::Ordinary, incomplete, QStringLiteral("Errore"), true},
      {"cut inside a D record", file2016.left(2 * 1900 + 700), CuModel::Ordinary, incomplete, QStringLiteral("Errore"), true},
      {"cut before the last line end", file2016.chopped(2), CuModel::Synthetic, incomplete, QStringLiteral("Errore"), true},
      {"an empty file", QByteArray(), CuModel::Ordinary, incomplete, QStringLiteral("Errore"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CuPrintComposition run = compose(CuEditionId::Cu2016, c.model, c.bytes);
    EXPECT_FALSE(run.outcome.done());
    EXPECT_EQ(run.outcome.message, c.message);
    EXPECT_EQ(run.outcome.style, 48);
    EXPECT_EQ(run.outcome.title, c.title);
    EXPECT_EQ(run.outcome.beep, c.beep);
    EXPECT_TRUE(run.pages.isEmpty());
  }
}

TEST(CuPrint, PairWalkAndValueForms) {
  const auto joinedNames = [](const QString& section, const QString& field) { return section == u"002" && field == u"002"; };
  const QString blank16(16, u' ');
  struct Case {
    const char* what;
    QStringList pieces;
    QList<CuPrintPair> walked;  // only the pieces with a code
  };
  const Case cases[] = {
      {"a long text joined once",
       {"DA002002VERDI DE LA CRUZ", "DA002002+ MONTENEGRO    ", "DA002002+AGAIN          "},
       {{"002", "002", "VERDI DE LA CRUZ MONTENEGRO"}, {"002", "002", "+AGAIN"}}},
      {"a continuation of another field is not joined",
       {"DA002002BIANCHI         ", "DA002003+ANNA           "},
       {{"002", "002", "BIANCHI"}, {"002", "003", "+ANNA"}}},
      {"a field not joined keeps its continuation apart",
       {"DA002006ROMA CAPITALE DI", "DA002006+ ITALIA        "},
       {{"002", "006", "ROMA CAPITALE DI"}, {"002", "006", "+ ITALIA"}}},
      {"at most 15 characters after the +",
       {"DA002002ABCDEFGHIJKLMNOP", "DA002002+QRSTUVWXYZ01234"},
       {{"002", "002", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QList<CuPrintPair> walked;
    for (const CuPrintPair& p : walkCuPairs(recordOf("D", c.pieces), joinedNames))
      if (!p.section.trimmed().isEmpty()) walked << p;
    EXPECT_EQ(walked, c.walked);
  }
  EXPECT_EQ(walkCuPairs(recordOf("D", {}), joinedNames).size(), 76);

  // Two pairs of one code print at one place, in turn; blank pieces, unknown codes and the
  // signature print nothing.
  ModelPages pages;
  PrintCuPersonalDataPage(pages, CuEditionId::Cu2016, CuModel::Ordinary,
                          recordOf("D", {"DA001002ALFA SRL        ", "DA001002ROSSI           ", "DA009999NOTHING         ",
                                         "DA003002               1", QStringLiteral("        ") + blank16,
                                         "DA002043069             "}));
  EXPECT_EQ(modelPagesText(pages),
            QStringLiteral("[CU2016/Image3]\n162 24 |2015|\n76 48 |ALFA SRL|\n76 48 |ROSSI|\n"));

  struct Form {
    CuValueForm form;
    const char* text;
    const char* printed;
  };
  const Form forms[] = {
      {CuValueForm::Plain, "AB  ", "AB  "},
      {CuValueForm::Mark, "1", "X"},
      {CuValueForm::Mark, "0", ""},
      {CuValueForm::Number, "00000012", " 12"},
      {CuValueForm::Number, "00000001", " 1"},
      {CuValueForm::Amount, "1234,56", "           1234,56"},
      {CuValueForm::Amount, "1234567890123,56", "  1234567890123,56"},
      {CuValueForm::DateBoxes, "05031970", "05   03   1970"},
      {CuValueForm::DateBoxes, "0503", "05   03   0503"},
      {CuValueForm::DateBoxes, "", "      "},
      {CuValueForm::CompanyBoxes, "00743110157", "0  0  7 4 3  1 1  0  1  5 7        "},
      {CuValueForm::CompanyBoxes, "123", "1  2  3                    "},
      {CuValueForm::CodeBoxes16, "RSSMRA85T10A562S", "R  S  S M  R  A 8  5  T 1  0 A 5  6  2 S"},
  };
  for (const Form& f : forms)
    EXPECT_EQ(formatCuValue(f.form, QString::fromLatin1(f.text)), QString::fromLatin1(f.printed)) << f.text;

  // Zeros print nothing where the cover says so.
  QString b = QStringLiteral("B").leftJustified(1897, u' ') + u'A';
  b.replace(90, 2, QStringLiteral("00"));
  b.replace(382, 11, QStringLiteral("00000000000"));
  b.replace(401, 8, QStringLiteral("00000012"));
  b.replace(427, 9, QStringLiteral("000000000"));
  ModelPages cover;
  PrintCuCoverPage(cover, CuEditionId::Cu2015, b);
  EXPECT_EQ(modelPagesText(cover), QStringLiteral("[CU2015/Image1]\n75 123 | 12|\n"));
}

} // namespace
} // namespace zenfo::test
