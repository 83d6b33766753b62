/*
 * Shows a message modally and hands back the button pressed, passing both ways through the shared
 * Msg variables. runMessageWindow fills them and opens the window, load reads them, and answer
 * writes MsgResult before the window goes, for runMessageWindow to return. Within load the order
 * matters: the text is set first, applyStyle then picks buttons, focus and icon, and applyWidth
 * measures the text already in the labels and places everything, turning the layout's twips into
 * pixels.
 */
#include "common/ui/MESSAGG.h"

#include "common/forms/twips.h"
#include "common/ui/forms/windows.h"
#include "common/message.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

#include <algorithm>

namespace zenfo {

namespace {

FormSpec windowSpec() {
  FormSpec spec;
  spec.name = QStringLiteral("MESSAGG");
  spec.width = 4665;
  // The least height the window has: applyWidth only ever adds to it.
  spec.height = 2145;
  spec.placement = Placement::Centred;
  spec.closeBox = false;
  spec.defaultButton = QStringLiteral("command1");
  spec.background = QColor(237, 237, 232);  // &H00E8EDED
  spec.fontSize = 9.75;
  return spec;
}

// The pictures share one place, and OK (1665 to 3000) overlaps both SI (1050 to 2280) and NO (2385
// to 3600), so OK must not be visible together with them. What is visible here, Image1 and OK, is
// what a style unknown to applyStyle shows.
ControlTable controlTable() {
  return {
      ctl::label("Label1", {}, 960, 480, 3375, 1335),
      ctl::label("Label2", {}, 960, 0, 0, 240).hidden(),
      ctl::picture("Image1", 240, 360, 540, 540),
      ctl::picture("Image2", 240, 360, 540, 540).hidden(),
      ctl::picture("Image3", 240, 360, 540, 540).hidden(),
      ctl::picture("Image4", 240, 360, 540, 540).hidden(),
      ctl::button("command1", QStringLiteral("OK"), 1665, 1560, 1335, 375).tabIndex(0),
      ctl::button("Command2", QStringLiteral("SI"), 1050, 1560, 1230, 375).tabIndex(1).hidden(),
      ctl::button("Command3", QStringLiteral("NO"), 2385, 1560, 1215, 375).tabIndex(2).hidden(),
  };
}

// Room kept between the text and the window's right edge, and between the text and the buttons.
constexpr int MessageTextRightMargin = 240;
constexpr int MessageTextGap = 60;

// Whole values are compared, not bits: 36 is a question, 32 is not and keeps the OK button.
bool isQuestion(int style) { return style == 4 || style == 36 || style == 292 || style == 308; }

} // namespace

QString messageLines(QString prompt) {
  // The pair goes first; otherwise "a\r\nb" would become two line breaks and show an empty line.
  prompt.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  prompt.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return prompt;
}

// Each limit belongs to the wider step: 6749 gives a window of 4785, 6750 one of 6795.
MessageLayout messageLayoutFor(int textWidth) {
  MessageLayout layout;
  if (textWidth < 6750) {
    layout = {4785, 960, 3375, 480, 1665, 1050, 2385, false};
  } else if (textWidth < 18000) {
    layout = {6795, 960, 5295, 300, 2670, 2062, 3397, false};
  } else if (textWidth < 27000) {
    layout = {9015, 960, 7575, 360, 3780, 3172, 4507, false};
  } else {
    layout = {11235, 960, 9855, 240, 4890, 4282, 5617, false};
  }
  // Only the narrowest step can get here, as 2800 lies below 6750; the label then takes what 4785
  // leaves after the border, the icon's side and the right margin.
  if (textWidth < 2800) {
    // A short text is centred in the room beside the icon, never under it or past the edge.
    layout.labelWidth = layout.windowWidth - FixedBorderTwips - layout.labelLeft - MessageTextRightMargin;
    layout.centred = true;
  }
  return layout;
}

MESSAGG::MESSAGG() : Form(windowSpec(), controlTable()) {
  onClick("command1", [this] { answer(AnswerOk); });
  onClick("Command2", [this] { answer(AnswerYes); });
  onClick("Command3", [this] { answer(AnswerNo); });

  const QSize icon(36, 36);
  QStyle* style = QApplication::style();
  control<QLabel>("Image1")->setPixmap(style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(icon));
  control<QLabel>("Image2")->setPixmap(style->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(icon));
  control<QLabel>("Image3")->setPixmap(style->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(icon));
  control<QLabel>("Image4")->setPixmap(style->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(icon));
}

// Override cursors are stacked, so they are taken off until none is left; a single restore could
// leave a wait cursor over the buttons.
void MESSAGG::load() {
  beep();
  MsgResult = 0;
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  const QString shown = messageLines(MsgPrompt);
  setText("Label1", shown);
  setText("Label2", shown);
  setWindowTitle(MsgTitle.isEmpty() ? ProgramTitle : MsgTitle);
  applyStyle(MsgStyle);
  applyWidth();
}

void MESSAGG::applyStyle(int style) {
  const bool question = isQuestion(style);
  if (question || style == 16 || style == 48 || style == 64) {
    control("command1")->setVisible(!question);
    control("Command2")->setVisible(question);
    control("Command3")->setVisible(question);
  }
  // The focus starts on the preset answer: "NO" for 292 and 308, "SI" for 4 and 36.
  QWidget* first = control("command1");
  // NO is also put before SI in the tab order, so that Tab leads from the preset answer to the
  // other one.
  if (style == 292 || style == 308) {
    setTabOrder(control("Command3"), control("Command2"));
    first = control("Command3");
  } else if (question) {
    first = control("Command2");
  }
  first->setFocus();

  const char* icon = nullptr;
  switch (style) {
    // 308 is a question that carries the warning icon; its buttons and preset answer are still
    // those of 292.
    case 48: case 308: icon = "Image1"; break;
    case 64: icon = "Image2"; break;
    case 4: case 36: case 292: icon = "Image3"; break;
    case 16: icon = "Image4"; break;
    default: break;  // the design state: the warning icon
  }
  if (icon) {
    for (const char* image : {"Image1", "Image2", "Image3", "Image4"})
      control(QString::fromLatin1(image))->setVisible(qstrcmp(image, icon) == 0);
  }
}

void MESSAGG::applyWidth() {
  // Label2 measures the text on one line, as the designer's auto-sizing label did.
  auto* measure = control<QLabel>("Label2");
  const QFontMetrics metrics(measure->font());
  // Without flags nothing wraps but line breaks still count, so the longest line decides the width
  // step, not the whole text.
  const int textWidth = pixelsToTwips(metrics.boundingRect(QRect(), 0, measure->text()).width());
  measure->resize(twipsToPixels(textWidth), measure->height());

  const MessageLayout layout = messageLayoutFor(textWidth);
  auto* label = control<QLabel>("Label1");
  // The text ends above the buttons; a text that needs more lines than the designed room (a
  // failure's reason and what to do) makes the window taller, the buttons going down with it.
  const int buttonTop = controlSpec("command1")->top;
  const int labelWidth = twipsToPixels(layout.labelWidth);
  // With the top at 480 the room is 1560 - 60 - 480 = 1020 twips; the label's designed height of
  // 1335 would run under the buttons.
  const int room = twipsToPixels(buttonTop - MessageTextGap - layout.labelTop);
  label->setWordWrap(true);
  const int needed =
      QFontMetrics(label->font()).boundingRect(QRect(0, 0, labelWidth, 100000), Qt::TextWordWrap, label->text()).height();
  const int grow = std::max(needed - room, 0);
  // The growth is added to the present height and button positions, so a second call on the same
  // window would add it again.
  setFixedSize(twipsToPixels(layout.windowWidth - FixedBorderTwips), height() + grow);
  label->setGeometry(twipsToPixels(layout.labelLeft), twipsToPixels(layout.labelTop), labelWidth, room + grow);
  label->setAlignment((layout.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
  control("command1")->move(twipsToPixels(layout.okLeft), control("command1")->y() + grow);
  control("Command2")->move(twipsToPixels(layout.yesLeft), control("Command2")->y() + grow);
  control("Command3")->move(twipsToPixels(layout.noLeft), control("Command3")->y() + grow);
}

void MESSAGG::answer(int result) {
  MsgResult = result;
  unload();
}

int runMessageWindow(const QString& prompt, int style, const QString& title) {
  // Cleared here as well as in load: if the window fails before load runs, the caller gets 0 and
  // not the answer to the previous message.
  MsgResult = 0;
  MsgPrompt = prompt;
  MsgStyle = static_cast<int16_t>(style);
  MsgTitle = title;
  try {
    showModal(new MESSAGG);
  } catch (...) {
    // A message box never takes the program down; the caller gets what MsgResult holds.
  }
  return MsgResult;
}

void installMessageWindow() { setMessageHandler(runMessageWindow); }

} // namespace zenfo
