#include "common/message.h"

#include <QApplication>

namespace zenfo {

namespace {
MessageHandler messageHandler;
BeepHandler beepHandler;
} // namespace

int ShowMessage(const QString& prompt, int style, const QString& title) {
  if (messageHandler) return messageHandler(prompt, style, title);
  // No window is installed (a tool without the message window): a question gets "NO", the
  // cautious answer, everything else "OK".
  const bool question = style == 4 || style == 36 || style == 292 || style == 308;
  return question ? AnswerNo : AnswerOk;
}

void Beep() {
  if (beepHandler) {
    beepHandler();
    return;
  }
  QApplication::beep();
}

MessageHandler SetMessageHandler(MessageHandler handler) {
  std::swap(handler, messageHandler);
  return handler;
}

BeepHandler SetBeepHandler(BeepHandler handler) {
  std::swap(handler, beepHandler);
  return handler;
}

} // namespace zenfo
