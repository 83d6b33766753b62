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
  const PrintFontSpec font = ReportSetup::modelPage().font;
  const double lineHeight = measureFont(font).lineHeight;
  bool first = true;
  for (const ModelPage& page : pages.pages()) {
    if (!first) printer.newPage();
    first = false;
    if (!page.picture.isEmpty() && picture) printer.DrawPageImage(picture(page.picture));
    printer.reserveTexts(page.texts.size());
    for (const ModelPageText& text : page.texts) {
      const double scale = text.drawnScale();
      if (scale == 1.0) {
        printer.printTextAtMm(text.xMm, text.yMm, text.text);
        continue;
      }
      // A text longer than its box, in a smaller size of the same font, on the middle of the line
      // the box was made for. A font's width does not follow its size exactly: the size comes
      // down until the text fits.
      const double roomMm = textWidthMm(font, QString(text.room, u'W'));
      QString drawn = text.text;  // the blanks after it take no room
      while (drawn.endsWith(u' ')) drawn.chop(1);
      PrintFontSpec smaller = font;
      smaller.pointSize = font.pointSize * scale;
      while (smaller.pointSize > 1 && textWidthMm(smaller, drawn) > roomMm) smaller.pointSize *= 0.98;
      printer.setFont(smaller.name, smaller.pointSize);
      printer.printTextAtMm(text.xMm, text.yMm + (lineHeight - measureFont(smaller).lineHeight) / 2, text.text);
      printer.setFont(font.name, font.pointSize);
    }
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
