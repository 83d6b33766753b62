#include "common/telematic/telematic_print.h"

#include "common/telematic/fixed_record.h"

namespace zenfo {

ModelPagesComposition composeTelematicPrint(const QByteArray& bytes, const TelematicPrint& print,
                                            const std::function<bool(int, int)>& keepGoing) {
  ModelPagesComposition run;
  const QString text = telematicFileText(bytes);
  const QList<QStringView> lines = telematicFileLines(text);
  const Outcome incomplete = Outcome::refusal(print.incompleteMessage, QStringLiteral("Errore"));
  if (lines.isEmpty()) {
    run.outcome = incomplete;
    return run;
  }
  if (!print.markedFile(lines[0])) {
    run.outcome = Outcome::refusal(QStringLiteral("Il file non è valido"), QString()).withoutBeep();
    return run;
  }
  if (lines.size() < 2) {
    run.outcome = incomplete;
    return run;
  }
  if (!lines[1].startsWith(u'B')) {
    run.outcome = Outcome::refusal(QStringLiteral("Il file non è valido, manca record B"), QString()).withoutBeep();
    return run;
  }
  // A file cut inside a record, its last line short of a whole record or without its line end,
  // is as incomplete as one that stops after line 1: it would print a page of what is missing.
  if (lines.last().size() < FixedRecordDataColumns + 1 || !bytes.endsWith('\n')) {
    run.outcome = incomplete;
    return run;
  }
  const int total = int(lines.size());
  for (int i = 1; i < total; ++i) {
    if (i > 1 && keepGoing && !keepGoing(i, total)) {
      run.cancelled = true;
      run.pages = ModelPages();
      run.outcome = Outcome::refusal({}, {}).withoutBeep();
      return run;
    }
    print.printRecord(run.pages, i, lines[i]);
  }
  run.outcome = Outcome::success();
  return run;
}

} // namespace zenfo
