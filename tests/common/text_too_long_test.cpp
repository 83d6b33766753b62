// A text too long for its record: when it is, the figures its box gives, and the characters of a
// rich text counted as the operator reads them.
#include "common/text_too_long.h"
#include "isam/isam.h"
#include "support/gui_test.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

TEST(TextTooLong, ARecordPastTheLongestIsRefusedWithARoundFigureThatFits) {
  EXPECT_FALSE(textTooLong(isam::kLongestRecord, 2'000'000));
  const std::optional<TextTooLong> over = textTooLong(isam::kLongestRecord + 1, 2'000'000);
  ASSERT_TRUE(over);
  EXPECT_EQ(over->characters, 2'000'000);
  EXPECT_EQ(over->mostCharacters, 1'999'000);
  // Twice the bytes a character: half the characters, to the thousand below.
  EXPECT_EQ(textTooLong(2 * isam::kLongestRecord, 3'000'000)->mostCharacters, 1'500'000);
  EXPECT_EQ(textTooLongMessage(*over),
            "Il testo è troppo lungo per essere conservato: ha 2.000.000 caratteri e ne può avere fino a circa "
            "1.999.000.\nAccorciarlo, poi continuare: finché è troppo lungo non viene salvato.");
}

// What the operator sees as one character may take several units of a QString.
TEST(TextTooLong, CharactersAreCountedAsTheOperatorSeesThem) {
  const struct {
    const char* text;
    qsizetype characters;
  } cases[] = {
      {"", 0},
      {"Città", 5},
      {"Citta\xCC\x80", 5},                      // the accent written apart
      {"\xF0\x9F\x98\x80", 1},                   // an emoji
      {"\xF0\x9F\x87\xAE\xF0\x9F\x87\xB9", 1},   // a flag
      {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB al lavoro", 11}, // joined emoji
      {"due\nrighe", 9},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(perceivedCharacters(text), c.characters) << c.text;
    const std::optional<TextTooLong> over = plainTextTooLong(isam::kLongestRecord + 1, text);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->characters, c.characters) << c.text;
  }
  EXPECT_FALSE(plainTextTooLong(isam::kLongestRecord, "testo"));
}

class RichTextCharacters : public GuiTest {};

TEST_F(RichTextCharacters, AreTheCharactersTheEditorShows) {
  for (const char* plain : {"", "Cliente puntuale", "Città & dintorni <sud>\nseconda riga\n\nquarta", "\n\n",
                            "Caff\xC3\xA8 \xF0\x9F\x98\x80 & \xF0\x9F\x87\xAE\xF0\x9F\x87\xB9"}) {
    QTextDocument document;
    document.setPlainText(QString::fromUtf8(plain));
    QTextCursor bold(&document);
    bold.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    bold.mergeCharFormat(format);
    EXPECT_EQ(richTextCharacters(document.toHtml()), perceivedCharacters(document.toPlainText())) << plain;
  }
}

} // namespace
} // namespace zenfo::test
