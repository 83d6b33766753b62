// Handing one e-mail to the mail program the parameters name (MailClient): a "mailto:" link
// opened through the desktop (0, and 1, there being no such mail application here), or the
// mail program at MailProgramPath started in its compose mode (2). Nothing is sent from here
// and no failure is shown: the mail program shows the message for the operator to send.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>

namespace zenfo {

struct MailMessage {
  QString address;
  QString subject;
  QString text;  // plain text, lines broken by "\n"
  QString attachment;
};

// "mailto:" + address with the fields "subject", "body" and "Attach", every part
// percent-encoded; the text's line breaks as the link standard wants them ("%0D%0A").
QUrl mailLink(const MailMessage& message);

// The compose mode's two arguments: "-compose" and the field list
// "to='…',subject='…',body='…',attachment='…'". A typed apostrophe becomes the typographic
// one (’), so that no value can close its field and add another.
QStringList composeArguments(const MailMessage& message);

// Hands the message over by `mailClient`; any other value does nothing. Whether the hand-over
// was accepted (the callers go on either way).
bool handOverMail(const MailMessage& message, int16_t mailClient, const QString& mailProgramPath);

} // namespace zenfo
