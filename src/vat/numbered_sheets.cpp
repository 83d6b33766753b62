/*
 * Checks the typed values of a run of numbered sheets and composes its pages in memory.
 * checkSheetRun() has to pass first, because numberedSheets() converts the same texts again
 * without testing them.
 */
#include "vat/numbered_sheets.h"

#include "common/numbers.h"

namespace zenfo {

namespace {

Outcome refusal(const QString& message) { return Outcome::refusal(message, QString()); }

} // namespace

Outcome checkSheetRun(const SheetRun& run) {
  // toInt() gives 0 for empty or non-numeric text, so the tests for 0 below catch both.
  const int first = run.first.toInt();
  const int last = run.last.toInt();
  const int column = run.column.toInt();
  if (first == 0) return refusal(QStringLiteral("Non è stato inserito il numero iniziale"));
  if (last == 0) return refusal(QStringLiteral("Non è stato inserito il numero finale"));
  if (first > last) return refusal(QStringLiteral("Il numero finale è minore del numero iniziale"));
  if (column == 0) return refusal(QStringLiteral("Non è stato inserito il numero della colonna di stampa della numerazione "));
  if (column < run.line1.trimmed().size())
    return refusal(QStringLiteral("il numero della colonna di stampa della numerazione è errato. Deve essere maggiore "
                                  "della lunghezza della prima riga."));
  return Outcome::success();
}

QString numberedFirstLine(const QString& text, int column, bool withYear, const QString& workYear, int number) {
  // Only the trimmed length counts, though the text is added untrimmed. "ROSSI" with column 10
  // gets 5 blanks and the number follows 10 characters; two leading blanks would push it to 12. A
  // text longer than the column gets no blanks.
  const qsizetype room = column - text.trimmed().size();
  return text + QString(std::max<qsizetype>(room, 0), u' ') + (withYear ? workYear + u'/' : QString()) +
         formatNumber(number, u"###");
}

std::optional<RegisterPageList> numberedSheets(const SheetRun& run, const QString& workYear,
                                               const std::function<bool()>& step) {
  RegisterPageList pages;
  // Empty text gives 0, hence no blank lines.
  const int blankLines = run.blankLines.toInt();
  const int column = run.column.toInt();
  for (int number = run.first.toInt(); number <= run.last.toInt(); ++number) {
    // Asked before each sheet is composed; a stop discards the pages already made.
    if (step && !step()) return std::nullopt;
    QStringList page;
    for (int i = 0; i < blankLines; ++i) page << QString();
    page << numberedFirstLine(run.line1, column, run.withYear, workYear, number) << run.line2 << run.line3 << run.line4;
    pages.push_back(page);
  }
  return pages;
}

} // namespace zenfo
