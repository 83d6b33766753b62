/*
 * Turns one message into a mailto link or a pair of compose arguments, and starts the program that
 * takes it.
 */
#include "office/mail_handover.h"

#include "platform/desktop.h"

#include <QProcess>

namespace zenfo {

namespace {

QString fieldValue(QString value) { return value.replace(QLatin1Char('\''), QChar(0x2019)); }

} // namespace

QUrl mailLink(const MailMessage& message) {
  QString body = message.text;
  // Folding "\r\n" to "\n" first keeps a break that is already "\r\n" from becoming "\r\r\n".
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return mailtoUrl(message.address, {{QStringLiteral("subject"), message.subject},
                                     {QStringLiteral("body"), body},
                                     {QStringLiteral("Attach"), message.attachment}});
}

QStringList composeArguments(const MailMessage& message) {
  // The four values go into one arg() call, which replaces in a single pass: a "%2" typed in the
  // address stays as typed.
  return {QStringLiteral("-compose"),
          QStringLiteral("to='%1',subject='%2',body='%3',attachment='%4'")
              .arg(fieldValue(message.address), fieldValue(message.subject), fieldValue(message.text),
                   fieldValue(message.attachment))};
}

bool handOverMail(const MailMessage& message, int16_t mailClient, const QString& mailProgramPath) {
  switch (mailClient) {
    case 0:
    case 1:
      return openUrl(mailLink(message));
    // An empty path gives false without a start; true means only that the process started.
    case 2:
      // An argument vector, never a command line: no shell reads what was typed.
      return !mailProgramPath.isEmpty() && QProcess::startDetached(mailProgramPath, composeArguments(message));
    default:
      return false;
  }
}

} // namespace zenfo
