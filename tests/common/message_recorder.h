// Records every message box and beep while it lives, answering "OK" to each box.
#pragma once

#include "common/message.h"

#include <QString>
#include <vector>

namespace zenfo::test {

struct ShownMessage {
  QString prompt;
  int style = 0;
  QString title;
  bool operator==(const ShownMessage&) const = default;
};

class MessageRecorder {
public:
  MessageRecorder()
      : previousMessage_(SetMessageHandler([this](const QString& prompt, int style, const QString& title) {
          shown.push_back({prompt, style, title});
          return int(AnswerOk);
        })),
        previousBeep_(SetBeepHandler([this] { ++beeps; })) {}
  ~MessageRecorder() {
    SetMessageHandler(previousMessage_);
    SetBeepHandler(previousBeep_);
  }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  void clear() {
    shown.clear();
    beeps = 0;
  }

  std::vector<ShownMessage> shown;
  int beeps = 0;

private:
  MessageHandler previousMessage_;
  BeepHandler previousBeep_;
};

} // namespace zenfo::test
