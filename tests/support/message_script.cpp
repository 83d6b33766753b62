/*
 * Stands in for the message box and the beep while it lives, recording each message before
 * answering it from the queue, or with the preset answer when the queue is empty.
 */
#include "support/message_script.h"

#include <QStringList>

namespace zenfo::test {

int presetAnswer(int style) {
  switch (style) {
    case 4: case 36: return AnswerYes;
    case 292: case 308: return AnswerNo;
    default: return AnswerOk;
  }
}

MessageScript::MessageScript()
    : message_(setMessageHandler,
               [this](const QString& prompt, int style, const QString& title) {
                 shown_.push_back({prompt, style, title});
                 if (answers_.empty()) return presetAnswer(style);
                 const int answer = answers_.front();
                 answers_.pop_front();
                 return answer;
               }),
      beep_(setBeepHandler, [this] { ++beeps_; }) {}

void MessageScript::answerNext(int answer) { answers_.push_back(answer); }

QStringList MessageScript::prompts() const {
  QStringList list;
  for (const ShownMessage& m : shown_) list << m.prompt;
  return list;
}

// Answers still queued stay, so a test can clear the record between steps without losing its
// script.
void MessageScript::clear() {
  shown_.clear();
  beeps_ = 0;
}

} // namespace zenfo::test
