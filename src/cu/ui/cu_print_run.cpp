#include "cu/ui/cu_print_run.h"

#include "common/hourglass.h"
#include "common/message.h"
#include "common/progress.h"
#include "common/ui/report/model_page_printer.h"
#include "common/ui/report/ruled_page_painter.h"
#include "cu/cu_page_pictures.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace zenfo {

namespace {

// Past this many records the composing shows its progress, with "&Annulla", in place of the
// hourglass.
constexpr int RecordsForProgress = 300;

void show(const Outcome& outcome) {
  if (outcome.beep) beep();
  if (!outcome.message.isEmpty()) ShowMessage(outcome.message, outcome.style, outcome.title);
}

} // namespace

PrintOutcome PrintCuFromFile(CuEditionId edition, CuModel model, const QString& path, bool preview) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return PrintOutcome::Dropped;
  QFile file(path);
  QByteArray bytes;
  if (!file.open(QIODevice::ReadOnly) || (bytes = file.readAll(), file.error() != QFileDevice::NoError)) {
    show(Outcome::refusal(file.errorString(), QStringLiteral("Errore")));
    return PrintOutcome::Failed;
  }
  file.close();

  const int records = int(bytes.count('\n'));
  std::unique_ptr<Progress> progress;
  std::unique_ptr<Hourglass> hourglass;
  if (records > RecordsForProgress)
    progress = std::make_unique<Progress>(QStringLiteral("Stampa certificazioni"), records);
  else
    hourglass = std::make_unique<Hourglass>();
  const CuPrintComposition run =
      composeCuPrint(edition, model, bytes, QFileInfo(path).fileName(),
                     [&](int done, int) { return !progress || progress->advance(done); });
  progress.reset();
  hourglass.reset();
  if (!run.outcome.done()) {
    show(run.outcome);
    return PrintOutcome::Dropped;
  }
  return printModelPages(run.pages, preview,
                         [](const QString& id) { return ruledPagePicture(cuRuledPageById(id)); });
}

} // namespace zenfo
