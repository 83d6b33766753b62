#include "duedates/reminder_letters.h"

#include "common/lookups/name_index.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/hourglass.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/progress.h"
#include "common/records/table.h"
#include "common/typed_text.h"
#include "common/work_session.h"
#include "common/working_context.h"
#include "duedates/due_date_lines.h"

namespace zenfo {

namespace {

const QString Margin = QString(10, u' ');
const QString AddressMargin = QString(50, u' ');
// Where the store of the letter's text reports the open and the close of "param".
constexpr int16_t ParamOpenPosition = 1310;
constexpr int16_t ParamClosePosition = 1313;
// Where a read the letters cannot do without is reported when it does not finish.
constexpr int16_t DueDatesReadPosition = 1809;
constexpr int16_t CustomersReadPosition = 1810;

} // namespace

bool hasLetterDate(const QString& text) { return !leadingNumberIsZero(text); }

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
  const bool undated = due.DueDate.trimmed().isEmpty();
  if (!due.isOpen() || (!undated && due.DueDate > cutOffKey)) return;
  ++gathered.count;
  gathered.total += Currency::fromDouble(due.DueAmount);
  if (gathered.count <= MaxReminderLines) gathered.lines << reminderDueLine(due);
}

std::optional<ReminderDueDates> gatherReminderDueDates(const QString& partyKey, const QString& cutOffKey) {
  ReminderDueDates gathered;
  // Every due date of the party, by due date, on the index of party and due date: an undated one
  // (the party's key alone) first, as the card and the payment window read them; those after the
  // cut-off day are passed over one by one.
  const Table<DueDateRecord> dues = workingContext().table<CustomerDues>();
  const KeyRange party = KeyRange::withPrefix(partyKey, DueDateKeyLength);
  const isam::Status status = dues.scan(Table<DueDateRecord>::on<&DueDateRecord::PartyDueKey>, party, Direction::Forward,
                                   [&](const Read<DueDateRecord>& read) {
                                     if (read.record().PartyKey == partyKey) takeReminderDueDate(gathered, read.record(), cutOffKey);
                                     return true;
                                   });
  if (!readFinished(status, dues.archive(), DueDatesReadPosition)) return std::nullopt;
  return gathered;
}

QStringList reminderLetterLines(const ReminderLetterText& text, const AccountRecord& party,
                                const ReminderDueDates& dues) {
  QStringList lines;
  for (int i = 0; i < text.skipLines; ++i) lines << QString();
  if (hasLetterDate(text.letterDate)) lines << Margin + text.letterDate;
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

namespace {

ReportLines reminderLetter(const ReminderLetterText& text, const AccountRecord& party, const ReminderDueDates& dues) {
  ReportLines letter;
  for (const QString& line : reminderLetterLines(text, party, dues)) letter.PrintReportLine(line);
  return letter;
}

} // namespace

ReminderRunResult runReminderLetters(const ReminderRun& run, const LetterOut& letterOut) {
  if (!run.general && run.customerName.isEmpty()) return ReminderRunResult::NoName;
  const Table<AccountRecord> accounts = workingContext().table<AccountRecord>();
  ChartEntry single;
  if (!run.general) {
    // A letter must never carry another account's data: the name is looked up again as the run
    // starts, and a name that is no longer a customer's prints nothing.
    switch (findChartNameAnyCase(run.customerName, NameKind::Customer, CustomersReadPosition, single)) {
      case Lookup::Failed: return ReminderRunResult::Unread;
      case Lookup::NotFound: return ReminderRunResult::NotACustomer;
      case Lookup::Found: break;
    }
  }
  const QString cutOffKey = DateToKey(run.cutOffDate);
  bool printed = false;
  Progress progress(QStringLiteral("Stampa lettera di sollecito pagamenti"));
  const Hourglass hourglass;
  WorkSession session;
  session.useShared<CustomerDues>(); // a failed open has been reported
  if (!run.general) {
    const std::optional<ReminderDueDates> dues = gatherReminderDueDates(single.key, cutOffKey);
    if (!dues) return ReminderRunResult::Unread;
    letterOut(reminderLetter(run.text, single.record, *dues));
    printed = true;
  } else {
    // The customers first, then their letters in the order a reader expects of names.
    std::vector<std::pair<QString, AccountRecord>> customers;
    const isam::Status status = accounts.walk(Table<AccountRecord>::on<&AccountRecord::AccountName>, Direction::Forward,
                                         [&](const Read<AccountRecord>& account) {
                                           if (account.record().AccountType == QLatin1String("c"))
                                             customers.emplace_back(account.key, account.record());
                                           return true;
                                         });
    // The walk ends past the last name (1), or where a failed read stopped it.
    if (status != isam::NotFound && !readFinished(status, accounts.archive(), CustomersReadPosition))
      return ReminderRunResult::Unread;
    sortByName(customers, [](const std::pair<QString, AccountRecord>& c) { return c.second.AccountName; });
    for (const auto& [key, customer] : customers) {
      if (!progress.step()) break;
      const std::optional<ReminderDueDates> dues = gatherReminderDueDates(key, cutOffKey);
      if (!dues) return ReminderRunResult::Unread;
      if (dues->count == 0) continue;
      letterOut(reminderLetter(run.text, customer, *dues));
      printed = true;
    }
  }
  if (progress.cancelled()) return ReminderRunResult::Cancelled;
  return printed ? ReminderRunResult::Printed : ReminderRunResult::NothingToRemind;
}

ReminderRunResult remindCustomers(const ReminderRun& run, const LetterOut& letterOut) {
  const ReminderRunResult result = runReminderLetters(run, letterOut);
  if (result != ReminderRunResult::NoName && result != ReminderRunResult::NotACustomer)
    storeReminderLetterText(run.text);
  return result;
}

void storeReminderLetterText(const ReminderLetterText& text) {
  // On a handle of its own, so the record's lock belongs to this store alone and a window that
  // has the file open keeps its handle.
  WorkSession session;
  const WorkSession::File<ParamRecord> file = session.openFile<ParamRecord>("param", ParamOpenPosition, ParamClosePosition);
  if (!file.ok()) return; // the open was reported
  const Table<ParamRecord>& params = file.table;
  isam::Status status = params.lock(SingleRecordKey);
  ReportArchiveError(status, OpRead, params.archive(), 2401);
  if (status == isam::Ok) {
    const Read<ParamRecord> read = params.find(SingleRecordKey);
    status = read.status();
    // A company whose record "1" was never written takes the parameters in use.
    ParamRecord current = ParamReadRecord;
    if (status == isam::NotFound) status = isam::Ok;
    else status = read.into(current);
    ReportArchiveError(status, OpRead, params.archive(), 2401);
    if (status == isam::Ok) {
      for (int i = 0; i < 12; ++i) current.ReminderLetterLines[i + 1] = text.lines[i];
      current.ReminderSkipLines = int16_t(text.skipLines);
      status = params.put(SingleRecordKey, current, isam::InsertOrReplace);
      ReportArchiveError(status, OpWrite, params.archive(), 2402);
      if (status == isam::Ok) workingContext().editParameters() = current;
    }
    params.release(SingleRecordKey);
  }
}

} // namespace zenfo
