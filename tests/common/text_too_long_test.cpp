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

class RichTextCharacters : public GuiTest {};

TEST_F(RichTextCharacters, AreTheCharactersTheEditorShows) {
  for (const char* plain : {"", "Cliente puntuale", "Città & dintorni <sud>\nseconda riga\n\nquarta", "\n\n"}) {
    QTextDocument document;
    document.setPlainText(QString::fromUtf8(plain));
    QTextCursor bold(&document);
    bold.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    bold.mergeCharFormat(format);
    EXPECT_EQ(richTextCharacters(document.toHtml()), document.toPlainText().size()) << plain;
  }
}

} // namespace
} // namespace zenfo::test
