/*
 * Installs a handler that splits the style number into icon, buttons and preset answer, runs the
 * box and returns the answer code.
 */
#include "common/ui/platform_message_box.h"

#include "common/message.h"

#include <QMessageBox>

namespace zenfo {

void installPlatformMessageBox(const QString& programTitle) {
  setMessageHandler([programTitle](const QString& prompt, int style, const QString& title) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Style 292 is 256 + 32 + 4: the question icon, Yes and No, with No preset.
    switch (style & 0xF0) {
      case 16: icon = QMessageBox::Critical; break;
      case 32: icon = QMessageBox::Question; break;
      case 48: icon = QMessageBox::Warning; break;
      case 64: icon = QMessageBox::Information; break;
    }
    const bool question = (style & 0x0F) == 4;
    QMessageBox box(icon, title.isEmpty() ? programTitle : title, prompt,
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    // 256 in the style presets the second button: "No".
    if (question) box.setDefaultButton((style & 0x100) ? QMessageBox::No : QMessageBox::Yes);
    const int answer = box.exec();
    if (!question) return int(AnswerOk);
    // Anything but Yes counts as No, so closing a question with Esc answers No.
    return answer == QMessageBox::Yes ? int(AnswerYes) : int(AnswerNo);
  });
}

} // namespace zenfo
