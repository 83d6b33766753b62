// Answers ShowMessage from a script and records every message and beep, for as long as it
// lives. Questions without a scripted answer get the box's preset answer ("NO" for styles 292
// and 308, "SI" for 4 and 36); everything else gets "OK".
#pragma once

#include "common/message.h"
#include "support/scoped_handler.h"

#include <QString>
#include <QStringList>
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

class MessageScript {
 public:
  MessageScript();
  MessageScript(const MessageScript&) = delete;
  MessageScript& operator=(const MessageScript&) = delete;

  void answerNext(int answer);  // queued: the next message gets it
  const std::vector<ShownMessage>& shown() const { return shown_; }
  QStringList prompts() const;
  int beeps() const { return beeps_; }
  void clear();  // forgets what was shown and beeped

 private:
  std::deque<int> answers_;
  std::vector<ShownMessage> shown_;
  int beeps_ = 0;
  ScopedHandler<MessageHandler> message_;
  ScopedHandler<BeepHandler> beep_;
};

inline void PrintTo(const ShownMessage& m, std::ostream* os) {
  *os << '"' << m.prompt.toStdString() << "\", " << m.style << ", \"" << m.title.toStdString() << '"';
}

// The answer the message box itself presets for `style`.
int presetAnswer(int style);

} // namespace zenfo::test
