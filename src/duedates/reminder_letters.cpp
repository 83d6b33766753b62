#include "duedates/reminder_letters.h"

#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "duedates/due_date_lines.h"

namespace zenfo {

namespace {

const QString Margin = QString(10, u' ');
const QString AddressMargin = QString(50, u' ');

bool hasDate(const QString& text) {
  for (const QChar c : text)
    if (c.isDigit() && c != u'0') return true;
  return false;
}

} // namespace

QString ReminderLetterRule() { return QString(3, u' ') + QString(50, QChar(0x00AF)); }

QString reminderDueLine(const DueDateRecord& due) {
  bool numeric = false;
  const qlonglong number = due.InvoiceNumber.right(5).toLongLong(&numeric);
  const QString shownNumber = numeric ? (number == 0 ? QString() : QString::number(number)) : due.InvoiceNumber.right(5);
  const QString amount = QStringLiteral(" ") + formatNumber(Currency::fromDouble(due.DueAmount), u"###,###,##0.00");
  return QString(5, u' ') + shownNumber.rightJustified(5) + QString(3, u' ') + dueColumn(dueShownDate(due.InvoiceDate), 10) +
         amount.rightJustified(14) + QString(3, u' ') + dueColumn(dueShownDate(due.DueDate), 10);
}

void takeReminderDueDate(ReminderDueDates& gathered, const DueDateRecord& due, const QString& cutOffKey) {
  if (!due.PaymentDate.isEmpty() || due.DueDate > cutOffKey) return;
  ++gathered.count;
  gathered.total += Currency::fromDouble(due.DueAmount);
  if (gathered.count <= MaxReminderLines) gathered.lines << reminderDueLine(due);
}

ReminderDueDates gatherReminderDueDates(const QString& partyKey, const QString& cutOffKey) {
  ReminderDueDates gathered;
  // The party's due dates by due date: its own keys on the index of party and due date, up to
  // the cut-off day.
  const Table<DueDateRecord> dues("sd", CustomerDueFile);
  dues.scan(Table<DueDateRecord>::on<&DueDateRecord::PartyDueKey>, KeyText(partyKey),
            KeyText(partyKey + cutOffKey), Direction::Forward, [&](const Read<DueDateRecord>& read) {
              if (read.record.PartyKey == partyKey) takeReminderDueDate(gathered, read.record, cutOffKey);
              return true;
            });
  return gathered;
}

QStringList reminderLetterLines(const ReminderLetterText& text, const AccountRecord& party,
                                const ReminderDueDates& dues) {
  QStringList lines;
  for (int i = 0; i < text.skipLines; ++i) lines << QString();
  if (hasDate(text.letterDate)) lines << Margin + text.letterDate;
  lines << AddressMargin + QStringLiteral("Spett.") << AddressMargin + party.AccountName;
  if (!party.NameLine2.isEmpty()) lines << AddressMargin + party.NameLine2;
  lines << AddressMargin + party.Address
        << AddressMargin + party.PostCode + QStringLiteral(" ") + party.City + QStringLiteral("  ") + party.Province;
  for (int i = 0; i < 4; ++i) lines << QString();
  for (const QString& line : text.lines) lines << Margin + line;
  for (int i = 0; i < 3; ++i) lines << QString();
  lines << Margin + ReminderLetterRule() << Margin + QStringLiteral("     N.Fatt.  Data            Importo   Scadenza");
  for (const QString& line : dues.lines) lines << Margin + line;
  lines << Margin + ReminderLetterRule();
  if (dues.count > 1) lines << Margin + QStringLiteral("   Totale: ") + formatNumber(dues.total, u"###,##0.00");
  return lines;
}

} // namespace zenfo
