// The Windows-1252 codec of the files that leave the program, and the field rule that keeps
// out what the code page cannot hold, typed or pasted.
#include "common/ansi_text.h"
#include "common/ui/forms/ansi_input.h"
#include "common/ui/forms/windows.h"
#include "support/gui_test.h"

#include <QApplication>
#include <QClipboard>

namespace zenfo::test {
namespace {

// The five codes of 0x80-0x9F that the code page leaves unassigned.
bool unassigned(int code) { return code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D; }

// Sends the 251 assigned codes through both directions in a single string. The size is asserted
// first, because each byte must give exactly one character.
TEST(AnsiTextTest, EveryCharacterOfTheCodePageRoundTrips) {
  QByteArray all;
  for (int code = 0; code < 256; ++code)
    if (!unassigned(code)) all.append(char(code));
  const QString text = fromAnsi(all);
  ASSERT_EQ(text.size(), all.size());
  for (QChar c : text) EXPECT_TRUE(isAnsiChar(c)) << int(c.unicode());
  EXPECT_EQ(toAnsi(text), all);
}

// The last two rows, à and the degree sign, keep their Latin-1 codes and guard against a table
// that shifts too much.
TEST(AnsiTextTest, TheCharactersThatDifferFromLatin1TakeTheirCodes) {
  const struct {
    char16_t character;
    unsigned char code;
  } cases[] = {{0x20AC, 0x80}, {0x2019, 0x92}, {0x2018, 0x91}, {0x201C, 0x93}, {0x2013, 0x96},
               {0x0160, 0x8A}, {0x0178, 0x9F}, {0x00E0, 0xE0}, {0x00B0, 0xB0}};
  // Each direction is held to a fixed code, since a round trip alone would also pass if both
  // shared the same wrong table.
  for (const auto& c : cases) {
    EXPECT_EQ(toAnsi(QString(QChar(c.character))), QByteArray(1, char(c.code))) << int(c.character);
    EXPECT_EQ(fromAnsi(QByteArray(1, char(c.code))), QString(QChar(c.character))) << int(c.character);
  }
  EXPECT_EQ(fromAnsi(toAnsi(QStringLiteral("d’appalto 10 € à"))), QStringLiteral("d’appalto 10 € à"));
}

TEST(AnsiTextTest, ACharacterOutsideThePageIsReported) {
  // U+0080 fits in a byte but is still outside the page, because code 0x80 belongs to the euro
  // sign. The others would turn into a different character if cut to their low byte: U+4E2D would
  // become 0x2D, a hyphen.
  for (char16_t c : {u'\u0100', u'\u20AD', u'\u4E2D', u'\u0080', u'\u2028'}) {
    EXPECT_FALSE(isAnsiChar(QChar(c))) << int(c);
    EXPECT_EQ(toAnsi(QString(QChar(c))), "?") << int(c);
  }
}

class AnsiInputTest : public GuiTest {
 protected:
  Form* makeWindow() {
    auto* form = new Form(FormSpec{"PROVA", "Prova", 4500, 1800},
                          {ctl::text("text1", 120, 120, 2000, 285), ctl::text("text2", 120, 600, 2000, 285)});
    // Only text1 gets the rule; text2 stays without it for comparison.
    useAnsiOnlyInput(*form, "text1");
    showChild(form);
    activateWindow(form);
    return form;
  }
  // Pastes through the context menu, so the clipboard must be filled before the menu item is
  // chosen.
  void paste(Form& form, const QString& field, const QString& text) {
    QApplication::clipboard()->setText(text);
    rightClick(form, field);
    choosePopupItem("Incolla");
  }
};

// Typing loses just the character refused, while a paste holding one is refused whole. The beep
// count runs on through the test, so an unchanged 2 means that the step made no sound.
TEST_F(AnsiInputTest, ACharacterOutsideThePageIsRefusedTypedOrPasted) {
  Form* window = makeWindow();
  typeText(*window, "text1", QStringLiteral("Caffè ĀB €"));
  EXPECT_EQ(window->text("text1"), QStringLiteral("Caffè B €"));
  EXPECT_EQ(messages.beeps(), 1);

  paste(*window, "text1", QStringLiteral("x Ā y"));
  EXPECT_EQ(window->text("text1"), QStringLiteral("Caffè B €"));
  EXPECT_EQ(messages.beeps(), 2);

  // The curly apostrophe is in the code page, so this paste goes in, after the text already there.
  paste(*window, "text1", QStringLiteral(" d’arte"));
  EXPECT_EQ(window->text("text1"), QStringLiteral("Caffè B € d’arte"));
  EXPECT_EQ(messages.beeps(), 2);

  // A field without the rule takes anything.
  paste(*window, "text2", QStringLiteral("Ā"));
  EXPECT_EQ(window->text("text2"), QStringLiteral("Ā"));
  EXPECT_EQ(messages.beeps(), 2);
  EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace zenfo::test
