// The message box: buttons, preset answer, icons, width steps, and that only its buttons
// close it.
#include "common/ui/MESSAGG.h"
#include "common/forms/twips.h"
#include "support/gui_test.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

namespace zenfo::test {
namespace {

class MessaggTest : public GuiTest {
 protected:
  // ShowMessage goes through the real window; the script still counts the beeps.
  MessaggTest() { setMessageHandler(runMessageWindow); }

  // isHidden looks at the control's own flag, whether or not its parents are on screen. The names
  // come back in the order asked, so the expected lists must follow that order.
  static QStringList visible(Form& box, const QStringList& names) {
    QStringList shown;
    for (const QString& name : names)
      if (!box.control(name)->isHidden()) shown << name;
    return shown;
  }
};

struct StyleCase {
  // A sum of parts. 292 is 36 plus 256: buttons and icon stay as for 36, but the focus moves from
  // Command2 to Command3. 308 adds 16 more, and the icon becomes Image1.
  int style;
  QStringList buttons;
  QString focus;
  QString icon;
  QString press;
  // The number goes with the button pressed: 1 for command1, 6 for Command2, 7 for Command3.
  int answer;
};

TEST_F(MessaggTest, EachStyleShowsItsButtonsIconAndPresetFocus) {
  // Styles 0 and 3 both give the lone command1 with Image1, while 4, which names no icon either,
  // gets Image3.
  const std::vector<StyleCase> cases = {
      {16, {"command1"}, "command1", "Image4", "command1", 1},
      {48, {"command1"}, "command1", "Image1", "command1", 1},
      {64, {"command1"}, "command1", "Image2", "command1", 1},
      {4, {"Command2", "Command3"}, "Command2", "Image3", "Command3", 7},
      {36, {"Command2", "Command3"}, "Command2", "Image3", "Command2", 6},
      {292, {"Command2", "Command3"}, "Command3", "Image3", "Command2", 6},
      {308, {"Command2", "Command3"}, "Command3", "Image1", "Command3", 7},
      {0, {"command1"}, "command1", "Image1", "command1", 1},
      {3, {"command1"}, "command1", "Image1", "command1", 1},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.style);
    // The script must be set before ShowMessage, which gives its answer only once the box is
    // closed. The callback runs in between, so it may capture the loop's locals by reference, and
    // its click is what lets the call return.
    modals.expect("MESSAGG", [&](Form& box) {
      EXPECT_EQ(visible(box, {"command1", "Command2", "Command3"}), c.buttons);
      EXPECT_EQ(visible(box, {"Image1", "Image2", "Image3", "Image4"}), QStringList{c.icon});
      EXPECT_EQ(focusedControl(box), c.focus);
      EXPECT_EQ(box.text("Label1"), "Vuoi continuare?");
      click(box, c.press);
    });
    EXPECT_EQ(ShowMessage("Vuoi continuare?", c.style, "Prova"), c.answer);
    // The answer is also left in MsgResult, and must agree with the returned one.
    EXPECT_EQ(MsgResult, c.answer);
  }
}

TEST_F(MessaggTest, EnterAnswersWithThePresetButton) {
  for (const auto& [style, answer] : std::vector<std::pair<int, int>>{{4, 6}, {36, 6}, {292, 7}, {308, 7}, {48, 1}}) {
    SCOPED_TRACE(style);
    // The key goes to whichever control has the focus, so the answer follows from the preset
    // button: 4 gives 6 through Command2, 292 gives 7 through Command3.
    modals.expect("MESSAGG", [](Form& box) { pressKey(box, focusedControl(box), Qt::Key_Return); });
    EXPECT_EQ(ShowMessage("Cancellare la registrazione?", style, ""), answer);
  }
}

TEST_F(MessaggTest, EscapeAndCloseRequestsLeaveTheBoxOpen) {
  bool stillOpen = false;
  modals.expect("MESSAGG", [&](Form& box) {
    pressKey(box, focusedControl(box), Qt::Key_Escape);
    box.close();
    // Lets any close still waiting in the event queue happen before the state is read.
    processEvents();
    // Read inside the callback, because by the time ShowMessage returns the click has closed the
    // box.
    stillOpen = !box.isClosed() && box.isVisible();
    // A real button has to end the box here, otherwise ShowMessage would go on waiting.
    click(box, "Command3");
  });
  EXPECT_EQ(ShowMessage("Terminare?", 292, ""), 7);
  EXPECT_TRUE(stillOpen);
}

TEST_F(MessaggTest, EmptyTitleShowsTheProgramTitle) {
  QString title;
  modals.expect("MESSAGG", [&](Form& box) {
    // Copied while the box is open; the assertion after the call works on the copy.
    title = box.windowTitle();
    click(box, "command1");
  });
  ShowMessage("Codice azienda: AB", 64, "");
  EXPECT_EQ(title, "Zenfo 9 Cont.Redidaduzodi");

  modals.expect("MESSAGG", [&](Form& box) {
    title = box.windowTitle();
    click(box, "command1");
  });
  ShowMessage("La data inserita non è valida", 48, "Errore");
  EXPECT_EQ(title, "Errore");
}

TEST_F(MessaggTest, EveryBoxBeepsOnceAsItOpensAndRestoresTheArrowPointer) {
  // Stands for a caller that is busy when the warning comes. The test does not take this pointer
  // off itself, so the null override after the first box shows that the box did.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Both scripts are queued in advance, one for each ShowMessage below.
  modals.expect("MESSAGG", [](Form& box) { click(box, "command1"); });
  modals.expect("MESSAGG", [](Form& box) { click(box, "command1"); });
  beep();  // as callers do before a warning
  ShowMessage("Primo", 48, "");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ShowMessage("Secondo", 48, "");
  // One beep from the explicit call and one from each of the two boxes.
  EXPECT_EQ(messages.beeps(), 3);
}

// A plain TEST is enough, as the layout is worked out from a number and opens no window.
TEST(MessageLayout, WidthStepsAtTheirBoundaries) {
  struct Case {
    int textWidth;
    int windowWidth;
    int labelWidth;
    int labelTop;
    bool centred;
  };
  // Each row of the table holds both ends of a step. At 2800 the window keeps its 4785, but the
  // label narrows from 3465 to 3375 and is no longer centred; from 6750 on, the window widens too.
  // labelTop does not follow the width in one direction: 480, 300, 360, 240.
  const std::vector<Case> cases = {
      {0, 4785, 3465, 480, true},        {2799, 4785, 3465, 480, true},
      {2800, 4785, 3375, 480, false},    {6749, 4785, 3375, 480, false},
      {6750, 6795, 5295, 300, false},    {17999, 6795, 5295, 300, false},
      {18000, 9015, 7575, 360, false},   {26999, 9015, 7575, 360, false},
      {27000, 11235, 9855, 240, false},  {90000, 11235, 9855, 240, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.textWidth);
    const MessageLayout layout = messageLayoutFor(c.textWidth);
    EXPECT_EQ(layout.windowWidth, c.windowWidth);
    EXPECT_EQ(layout.labelWidth, c.labelWidth);
    EXPECT_EQ(layout.labelTop, c.labelTop);
    EXPECT_EQ(layout.centred, c.centred);
    EXPECT_EQ(layout.labelLeft, 960);  // never over the icon
  }
  // Each button position is sampled at the first width of a different step.
  EXPECT_EQ(messageLayoutFor(6750).okLeft, 2670);
  EXPECT_EQ(messageLayoutFor(18000).yesLeft, 3172);
  EXPECT_EQ(messageLayoutFor(27000).noLeft, 5617);
}

TEST_F(MessaggTest, TheWindowTakesTheWidthOfItsTextAndStaysCentred) {
  struct Seen {
    int width = 0;
    // A place no correct layout gives, so a callback that did not run shows up as a failure.
    int labelLeft = -1;
    Qt::Alignment alignment;
    QPoint place;
    QPoint centred;
  };
  // Opens one box and returns what was measured while it was up. The callback fills seen before
  // ShowMessage returns.
  auto show = [&](const QString& text) {
    Seen seen;
    modals.expect("MESSAGG", [&](Form& box) {
      seen.width = box.width();
      auto* label = box.control<QLabel>("Label1");
      seen.labelLeft = label->x();
      // The mask drops the vertical flags, so the value can be compared with a horizontal one
      // alone.
      seen.alignment = label->alignment() & Qt::AlignHorizontal_Mask;
      const QRect screen = QGuiApplication::primaryScreen()->geometry();
      // The frame's corner is taken, not the client area's, because the window is centred with its
      // border and title bar.
      seen.place = box.frameGeometry().topLeft();
      seen.centred = QPoint((screen.width() - box.frameGeometry().width()) / 2,
                            (screen.height() - box.frameGeometry().height()) / 2);
      click(box, "command1");
    });
    ShowMessage(text, 64, "");
    return seen;
  };
  const Seen shortText = show("Fatto");
  // The layout width includes the window border, while width() does not, so the border comes off
  // before the change to pixels.
  EXPECT_EQ(shortText.width, twipsToPixels(4785 - FixedBorderTwips));
  EXPECT_EQ(shortText.labelLeft, twipsToPixels(960));
  EXPECT_EQ(shortText.alignment, Qt::AlignHCenter);

  // Long enough to reach the last step, the one for text widths from 27000.
  const Seen longText = show(QString(400, QLatin1Char('M')));
  EXPECT_EQ(longText.width, twipsToPixels(11235 - FixedBorderTwips));
  EXPECT_EQ(longText.labelLeft, twipsToPixels(960));
  EXPECT_EQ(longText.alignment, Qt::AlignLeft);
  EXPECT_EQ(longText.place, longText.centred);
}

// The archive-error report joins its four lines with carriage returns; the box breaks the lines
// on each form of line end, and the four lines stand apart from the icon and the button.
TEST_F(MessaggTest, EachLineEndBreaksTheLineAndTheTextKeepsClearOfIconAndButtons) {
  for (const QString& end : {QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n")}) {
    // Names the line end in the trace, as the raw characters could not be read there.
    SCOPED_TRACE(end.toStdString() == "\r" ? "CR" : end.size() == 2 ? "CRLF" : "LF");
    const QString prompt = QStringList{"Errore: 11 - Disco pieno", "Operazione: scrittura", "Archivio: pc",
                                       "Posizione: 00001"}.join(end);
    modals.expect("MESSAGG", [&](Form& box) {
      auto* label = box.control<QLabel>("Label1");
      // Whatever end came in, the label must hold single line feeds. A CRLF turned into two breaks
      // would add empty entries, and a carriage return left over would stay in the pieces.
      EXPECT_EQ(label->text().split(QLatin1Char('\n')),
                (QStringList{"Errore: 11 - Disco pieno", "Operazione: scrittura", "Archivio: pc", "Posizione: 00001"}));
      const QFontMetrics metrics(label->font());
      // Measures the text wrapped at the label's width, in a rectangle too tall to limit it, so
      // the height tells the number of lines.
      const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text());
      EXPECT_GE(needed.height(), 4 * metrics.height());  // four lines, none wrapped
      EXPECT_LT(needed.height(), 5 * metrics.height());
      EXPECT_LE(needed.height(), label->height());       // and none cut
      EXPECT_LE(label->x() + label->width(), box.width());
      EXPECT_FALSE(label->geometry().intersects(box.control("Image1")->geometry()));
      EXPECT_FALSE(label->geometry().intersects(box.control("command1")->geometry()));
      click(box, "command1");
    });
    ShowMessage(prompt, 16, "Errore archivio");
  }
  // MsgPrompt still holds the prompt of the last round, joined with CRLF: four lines have three
  // joints, hence three carriage returns.
  EXPECT_EQ(MsgPrompt.count(QLatin1Char('\r')), 3);  // what the caller gave is kept as it came
}

} // namespace
} // namespace zenfo::test
