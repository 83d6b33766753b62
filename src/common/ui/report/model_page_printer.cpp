#include "common/ui/report/model_page_printer.h"

#include "common/hourglass.h"
#include "common/message.h"
#include "common/progress.h"
#include "common/ui/report/report_printer.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace zenfo {

namespace {

// Past this many records the composing shows its progress in place of the hourglass.
constexpr int RecordsForProgress = 300;

void show(const Outcome& outcome) {
  if (outcome.beep) beep();
  if (!outcome.message.isEmpty()) ShowMessage(outcome.message, outcome.style, outcome.title);
}

} // namespace

void placeModelPages(ReportPrinter& printer, const ModelPages& pages, const ModelPictureLookup& picture) {
  bool first = true;
  for (const ModelPage& page : pages.pages()) {
    if (!first) printer.newPage();
    first = false;
    if (!page.picture.isEmpty() && picture) printer.DrawPageImage(picture(page.picture));
    printer.reserveTexts(page.texts.size());
    for (const ModelPageText& text : page.texts) printer.printTextAtMm(text.xMm, text.yMm, text.text);
  }
}

PrintOutcome printModelPages(const ModelPages& pages, bool preview, const ModelPictureLookup& picture) {
  ReportPrinter printer;
  printer.StartReport(preview, ReportSetup::modelPage());
  placeModelPages(printer, pages, picture);
  return printer.EndReport();
}

PrintOutcome printModelPagesOfFile(const QString& path, bool preview, const QString& progressTitle,
                                   const ModelPagesComposer& compose, const ModelPictureLookup& picture) {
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
    progress = std::make_unique<Progress>(progressTitle, records);
  else
    hourglass = std::make_unique<Hourglass>();
  const ModelPagesComposition run =
      compose(bytes, QFileInfo(path).fileName(), [&](int done, int) { return !progress || progress->advance(done); });
  progress.reset();
  hourglass.reset();
  if (!run.outcome.done()) {
    show(run.outcome);
    return PrintOutcome::Dropped;
  }
  return printModelPages(run.pages, preview, picture);
}

} // namespace zenfo
