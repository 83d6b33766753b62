// Texts as they are typed, pasted or imported: made one line, cut at whole characters, told the
// same as another name, and put in the order a reader expects.
#include "common/typed_text.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

namespace zenfo {
namespace {

TEST(TypedText, ALineBreakOrTabIsOneBlank) {
  const struct {
    const char* typed;
    const char* line;
  } cases[] = {
      {"Rossi\nMario", "Rossi Mario"}, {"Rossi\r\nMario", "Rossi Mario"}, {"Rossi\rMario", "Rossi Mario"},
      {"Rossi\tMario", "Rossi Mario"}, {"Rossi\n\nMario", "Rossi  Mario"}, {"Rossi\xe2\x80\xa8Mario", "Rossi Mario"},
      {"Città\x01", "Città "},         {"Città Srl", "Città Srl"},        {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(oneLineText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.line));
  }
}

TEST(TypedText, ATextIsCutOnlyBetweenWholeCharacters) {
  const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");  // two UTF-16 units
  const QString decomposed = QString::fromUtf8("a\xcc\x80");    // "a" and a separate grave accent
  const struct {
    QString text;
    qsizetype length;
    QString cut;
  } cases[] = {
      {QString(29, u'x') + emoji, 30, QString(29, u'x')},
      {QString(28, u'x') + emoji, 30, QString(28, u'x') + emoji},
      {QString(29, u'x') + decomposed, 30, QString(29, u'x')},
      {QStringLiteral("Rossi"), 30, QStringLiteral("Rossi")},
      {QStringLiteral("Rossi Mario"), 5, QStringLiteral("Rossi")},
      // Half a pair left by a cut made elsewhere is no character either.
      {QString(29, u'x') + emoji.left(1), 30, QString(29, u'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(leftWhole(c.text, c.length), c.cut);
  }
}

TEST(TypedText, AStoredLineIsOneLineTrimmedComposedAndCutWhole) {
  EXPECT_EQ(storedLineText(QStringLiteral(" Verdi Spa "), 30), "Verdi Spa");
  EXPECT_EQ(storedLineText(QStringLiteral("Rossi\nMario Srl"), 30), "Rossi Mario Srl");
  EXPECT_EQ(storedLineText(QString::fromUtf8("Citta\xcc\x80 Srl"), 30), QString::fromUtf8("Città Srl"));
  // Cut to 30, the blank the cut leaves at the end goes too.
  EXPECT_EQ(storedLineText(QString(29, u'x') + QStringLiteral(" Srl"), 30), QString(29, u'x'));
  EXPECT_EQ(storedLineText(QStringLiteral("\r\n\t"), 30), "");
}

TEST(TypedText, NamesAreTheSameButForCaseBlanksApostrophesAndComposition) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"ROSSI MARIO SRL", "Rossi Mario Srl", true},
      {"ROSSI MARIO SRL", "rossi mario srl", true},
      {"Città Srl", "CITTÀ SRL", true},
      {"Città Srl", "Citta\xcc\x80 Srl", true},
      {"Verdi Spa ", "Verdi Spa", true},
      {" Bianchi Srl", "Bianchi Srl", true},
      {"Città Srl", "Citta Srl", false},  // an accent is a letter of its own
      // Blanks and apostrophes that show the same are the same.
      {"Rossi  Mario", "Rossi Mario", true},
      {"Rossi\xc2\xa0Mario Srl", "Rossi Mario Srl", true},
      {"Rossi\xe2\x80\xafMario Srl", "Rossi Mario Srl", true},
      {"d'Angelo", "D’Angelo", true},
      {"Bar D’Oro", "Bar D'Oro", true},
      {"RossiMario", "Rossi Mario", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(sameName(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same);
  }
}

TEST(TypedText, NamesSortAsAReaderOrdersThem) {
  QStringList chart = QString::fromUtf8(
                          "ROSSI MARIO SRL|Rossi Maria|Città Srl|d'Angelo Nicola|D’Amico Luca|Zucchi Spa|Èlite Srl|"
                          "770|004512|3|Weiß Gmbh|Weiss Ag|Rossi Mario Srl")
                          .split(u'|');
  std::sort(chart.begin(), chart.end(), [](const QString& a, const QString& b) { return compareNames(a, b) < 0; });
  const QStringList expected = QString::fromUtf8(
                                   "3|770|004512|Città Srl|D’Amico Luca|d'Angelo Nicola|Èlite Srl|Rossi Maria|"
                                   "ROSSI MARIO SRL|Rossi Mario Srl|Weiss Ag|Weiß Gmbh|Zucchi Spa")
                                   .split(u'|');
  EXPECT_EQ(chart, expected);
  // Equal but for their characters: a total order, the same both ways.
  EXPECT_LT(compareNames(u"ROSSI", u"Rossi"), 0);
  EXPECT_GT(compareNames(u"Rossi", u"ROSSI"), 0);
  EXPECT_EQ(compareNames(u"Rossi", u"Rossi"), 0);
}

TEST(TypedText, ANameBeginsWithWhatIsTypedInAnyCaseAndAccent) {
  const struct {
    const char* name;
    const char* typed;
    bool begins;
  } cases[] = {
      {"Rossi Maria", "rossi", true}, {"ROSSI MARIO SRL", "ros", true}, {"Città Srl", "citt", true},
      {"Città Srl", "CITTA", true},   {"d'Angelo Nicola", "d'a", true}, {"D’Amico Luca", "d'a", true},
      {"Èlite Srl", "eli", true},     {"770", "77", true},              {"004512", "0045", true},
      {"Rossi Maria", "rosa", false}, {"Zucchi Spa", "ros", false},     {"770", "70", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.typed);
    EXPECT_EQ(nameBeginsWith(QString::fromUtf8(c.name), QString::fromUtf8(c.typed)), c.begins);
  }
}

} // namespace
} // namespace zenfo
