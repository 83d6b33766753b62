// The payment reminder letter: a customer's open due dates up to a cut-off day, under twelve
// lines the operator writes, addressed from the chart. The lines are plain functions of their
// values, so a letter is composed and tested without printing.
#pragma once

#include "common/currency.h"
#include "common/records/account_record.h"
#include "common/records/due_date_record.h"
#include "common/report/report_lines.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace zenfo {

// The most due-date lines a letter lists; its total still covers every due date reminded.
constexpr int MaxReminderLines = 200;

// Three blanks and 50 macrons (U+00AF): the rule above and below the letter's table.
QString ReminderLetterRule();

// Five blanks, the last five characters of the number without leading zeros in five columns,
// three blanks, the invoice date, the amount in 14 columns, three blanks, the due date.
QString reminderDueLine(const DueDateRecord& due);

struct ReminderDueDates {
  int count = 0;
  Currency total;
  QStringList lines;  // the first MaxReminderLines, by due date
};

// Adds an open due date of the party falling on or before the cut-off, or undated (its due date
// empty or blanks: owed now, whatever the day); others are passed over.
void takeReminderDueDate(ReminderDueDates& gathered, const DueDateRecord& due, const QString& cutOffKey);

// The party's open due dates up to `cutOffKey` (yyyymmdd, included) and its undated open ones,
// read from "sd" on its index of party and due date, the undated first; the caller opens "sd". None when "sd" could not be read (reported): no
// letter carries a total of part of the party's due dates.
[[nodiscard]] std::optional<ReminderDueDates> gatherReminderDueDates(const QString& partyKey, const QString& cutOffKey);

// Whether the letter date field holds a date to print and check: its leading number is not
// zero, so an empty field, the bare mask and the working year's mask "__/__/2016" hold none.
bool hasLetterDate(const QString& text);

struct ReminderLetterText {
  int skipLines = 0;
  QString letterDate;                // "dd/mm/yyyy"; printed only when hasLetterDate
  std::array<QString, 12> lines;
};

// The letter's lines as printed, from the skip lines to the total.
QStringList reminderLetterLines(const ReminderLetterText& text, const AccountRecord& party,
                                const ReminderDueDates& dues);

// One run of the letters: one named customer's, or every customer's with something to remind.
struct ReminderRun {
  bool general = false;
  QString customerName;
  QString cutOffDate;  // "dd/mm/yyyy", included
  ReminderLetterText text;
  bool preview = false;
};

enum class ReminderRunResult {
  NoName,          // the single customer's name is empty: nothing printed, nothing stored
  NotACustomer,    // the name is no longer a customer's: nothing printed, nothing stored
  Printed,         // at least one letter went out
  NothingToRemind, // "Generale" found no customer to remind
  Cancelled,       // the operator stopped "Generale": the letters that ended stay printed
  Unread           // a read did not finish (reported): the run stopped there, before its letter
};

// Hands each letter, a document of its own, to `letterOut` as soon as it is composed (a single
// customer's even with nothing to remind, in "Generale" every customer's with something to
// remind, in name order), under the hourglass with a step of the progress "Stampa lettera di
// sollecito pagamenti" for each customer; stores nothing. A letter handed over before the
// operator cancels stays with the caller: the letters are printed as they come, not at the end.
using LetterOut = std::function<void(const ReportLines& letter)>;
ReminderRunResult runReminderLetters(const ReminderRun& run, const LetterOut& letterOut);

// Runs the letters, then stores the twelve lines and the skip count unless the run stopped at
// its name.
ReminderRunResult remindCustomers(const ReminderRun& run, const LetterOut& letterOut);

// The twelve lines and the skip count into parameter record "1", under its lock and re-read
// once the lock is granted, so every other parameter keeps what the file holds. The live
// parameters change only after a write that succeeded. A failed open, lock, read or write is
// reported, which is all there is to do with it: the letters went out either way.
void storeReminderLetterText(const ReminderLetterText& text);

} // namespace zenfo
