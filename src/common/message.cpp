#include "common/message.h"

#include "platform/seam.h"

namespace zenfo {

namespace {
Seam<MessageHandler> messageHandler;
Seam<BeepHandler> beepHandler;
int messagesUp = 0;

// Counts a box as up for as long as its handler runs, however it ends.
class MessageUp {
 public:
  MessageUp() { ++messagesUp; }
  ~MessageUp() { --messagesUp; }
  MessageUp(const MessageUp&) = delete;
  MessageUp& operator=(const MessageUp&) = delete;
};
} // namespace

bool messageShowing() { return messagesUp > 0; }

int ShowMessage(const QString& prompt, int style, const QString& title) {
  if (messageHandler) {
    const MessageUp up;
    return messageHandler.get()(prompt, style, title);
  }
  // No window is installed (a tool without the message window): a question gets "NO", the
  // cautious answer, everything else "OK".
  const bool question = style == 4 || style == 36 || style == 292 || style == 308;
  return question ? AnswerNo : AnswerOk;
}

void beep() {
  // Without the program's own beep installed (a tool, a test without a display) there is
  // nothing to sound.
  if (beepHandler) beepHandler.get()();
}

MessageHandler setMessageHandler(MessageHandler handler) { return messageHandler.set(std::move(handler)); }

BeepHandler setBeepHandler(BeepHandler handler) { return beepHandler.set(std::move(handler)); }

} // namespace zenfo
