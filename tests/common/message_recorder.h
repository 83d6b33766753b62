// Records every message box and beep while it lives. Each box takes the next of `answers`, and
// "OK" once they run out.
#pragma once

#include "common/message.h"

#include <QString>
#include <deque>
#include <ostream>
#include <vector>

namespace zenfo::test {

struct ShownMessage {
  QString prompt;
  int style = 0;
  QString title;
  bool operator==(const ShownMessage&) const = default;
};

inline void PrintTo(const ShownMessage& m, std::ostream* os) {
  *os << '{' << m.prompt.toStdString() << " | " << m.style << " | " << m.title.toStdString() << '}';
}

class MessageRecorder {
public:
  // The members initialise in the order they are declared, so shown, answers and beeps exist
  // before the handlers that write to them are installed.
  MessageRecorder()
      : previousMessage_(SetMessageHandler([this](const QString& prompt, int style, const QString& title) {
          shown.push_back({prompt, style, title});
          // The cast makes both returns int, as a lambda without a stated return type requires.
          if (answers.empty()) return int(AnswerOk);
          const int answer = answers.front();
          answers.pop_front();
          return answer;
        })),
        previousBeep_(SetBeepHandler([this] { ++beeps; })) {}
  // Recorders that overlap must end in the reverse order of their creation, or an ended one's
  // handler is put back.
  ~MessageRecorder() {
    SetMessageHandler(previousMessage_);
    SetBeepHandler(previousBeep_);
  }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  // Answers still queued are kept for the next boxes.
  void clear() {
    shown.clear();
    beeps = 0;
  }

  std::vector<ShownMessage> shown;
  std::deque<int> answers;
  int beeps = 0;

private:
  MessageHandler previousMessage_;
  BeepHandler previousBeep_;
};

} // namespace zenfo::test
