/*
 * Builds a report's page model step by step and then sends it to the preview, to the printer or
 * back to the caller. StartReport replaces the document, font and cursor, so paper, fonts and
 * content set before it are lost. Lines and rich text flow down from one shared cursor and open
 * pages as they need them, while placed texts, pictures and cells go on the last page, wherever
 * their coordinates fall. finishDocument trims trailing blank pages and gives the mouse pointer
 * back, and EndReport calls it before choosing the destination.
 */
#include "common/ui/report/report_printer.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTextDocument>

#include "common/forms/twips.h"
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "common/ui/report/ANTEP.h"
#include "common/report/measure.h"
#include "common/ui/report/report_output.h"
#include "common/report/report_settings.h"
#include "common/ui/report/rich_text_layout.h"

namespace zenfo {

namespace {

// Shares ownership with the printer that built it, so the pages outlive that printer until another
// report finishes.
std::shared_ptr<const ReportDocument> lastDocument;

// Keeps a line that ends exactly on the bottom margin from being pushed over by rounding.
constexpr double kEpsilonMm = 1e-6;

// Natural picture size: 15 twips to the pixel, whatever resolution the file claims.
double naturalMm(int pixels) { return pixelsToTwips(pixels) * kMmPerTwip; }

} // namespace

ReportSetup ReportSetup::fromParameters() {
  ReportSetup setup;
  // A size of zero or less becomes 10 points. The right and bottom margins are not read from the
  // parameters and stay at the struct's 10mm.
  setup.font = {PrintFontName, PrintFontSize > 0 ? PrintFontSize : 10.0, false};
  setup.orientation = PrintOrientation == 1 ? PageOrientation::Landscape : PageOrientation::Portrait;
  setup.topMargin = TopMargin;
  setup.leftMargin = LeftMargin;
  return setup;
}

ReportSetup ReportSetup::modelPage() {
  ReportSetup setup;
  setup.font = {QStringLiteral("COURIER NEW"), 9, false};
  setup.orientation = PageOrientation::Portrait;
  setup.topMargin = setup.leftMargin = setup.rightMargin = setup.bottomMargin =
      QStringLiteral("0mm");
  return setup;
}

// One page exists from the start because page() takes the last of the list, which must never be
// empty.
ReportPrinter::ReportPrinter() : document_(std::make_shared<ReportDocument>()) {
  document_->pages.append(ReportPage{});
  font_ = ReportSetup::fromParameters().font;
  cursorYMm_ = document_->marginsMm.top();
}

ReportPrinter::~ReportPrinter() { restorePointer(); }

void ReportPrinter::StartReport(bool preview, const ReportSetup& setup) {
  // Qt stacks override cursors: a second StartReport on the same printer must not push another,
  // since restorePointer pops just one.
  if (!pointerBusy_) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    pointerBusy_ = true;
  }
  preview_ = preview;
  // A new object rather than a cleared one: whoever still holds the previous document keeps its
  // pages unchanged. The paper goes back to A4 here, so setPaper belongs after this call.
  document_ = std::make_shared<ReportDocument>();
  document_->orientation = setup.orientation;
  document_->marginsMm =
      QMarginsF(lengthMmOr0(setup.leftMargin), lengthMmOr0(setup.topMargin),
                lengthMmOr0(setup.rightMargin), lengthMmOr0(setup.bottomMargin));
  document_->pages.append(ReportPage{});
  font_ = setup.font;
  cursorYMm_ = document_->marginsMm.top();
}

double ReportPrinter::pageBottomMm() const {
  return document_->paperSizeMm().height() - document_->marginsMm.bottom();
}

void ReportPrinter::PrintReportLine(const QString& text) {
  const double lineHeight = lineHeightMm();
  // With a 297 mm sheet and 10 mm margins the bottom is at 287: a 5 mm line at 282 still fits, at
  // 283 it moves to a new page. The second test keeps a line taller than the whole page where it
  // is when the cursor is already at the top, as a break would only leave a blank sheet before it.
  if (cursorYMm_ + lineHeight > pageBottomMm() + kEpsilonMm &&
      cursorYMm_ > document_->marginsMm.top() + kEpsilonMm)
    newPage();
  ReportTextLine line;
  line.text = text;
  line.font = font_;
  line.xMm = document_->marginsMm.left();
  line.yMm = cursorYMm_;
  line.widthMm = text.isEmpty() ? 0.0 : textWidthMm(font_, text);
  page().lines.append(line);
  cursorYMm_ += lineHeight;
}

void ReportPrinter::newPage() {
  document_->pages.append(ReportPage{});
  cursorYMm_ = document_->marginsMm.top();
}

std::shared_ptr<const ReportDocument> ReportPrinter::finishDocument() {
  // A report that asks for a new page after its last one leaves an empty sheet behind.
  while (document_->pages.size() > 1 && document_->pages.last().isEmpty())
    document_->pages.removeLast();
  lastDocument = document_;
  restorePointer();
  return document_;
}

PrintOutcome ReportPrinter::EndReport() {
  finishDocument();
  PrintOutcome outcome = PrintOutcome::Dropped;
  if (preview_) {
    auto* preview = new ANTEP(document_, PreviewZoom);
    // The listener writes into a local variable of this call, so it is detached below before
    // returning if the window still exists. Without any report from the window the outcome stays
    // Dropped.
    preview->controller().setOutcomeListener([&outcome](PrintOutcome now) { outcome = now; });
    // Becomes null if the window is destroyed while it is shown, which is why each later use tests
    // it first.
    QPointer<Form> window = preview;
    showModal(window);
    // Hidden some other way than by its own commands, it goes all the same.
    if (window && !window->isClosed()) window->unload();
    if (window) preview->controller().setOutcomeListener({});
  } else {
    outcome = printReportOnCurrentPrinter(*document_) ? PrintOutcome::Printed : PrintOutcome::Failed;
  }
  preview_ = false;
  return outcome;
}

void ReportPrinter::setFont(const QString& name, double pointSize) {
  font_.name = name;
  // A size of zero or less changes the name alone and keeps the current size.
  font_.pointSize = pointSize > 0 ? pointSize : font_.pointSize;
}

void ReportPrinter::setBold(bool bold) { font_.bold = bold; }

void ReportPrinter::printLines(const ReportLines& lines) {
  for (const ReportStep& step : lines.steps()) {
    switch (step.kind) {
      case ReportStep::Kind::Line: PrintReportLine(step.text); break;
      case ReportStep::Kind::NewPage: newPage(); break;
      case ReportStep::Kind::Bold: setBold(true); break;
      case ReportStep::Kind::Regular: setBold(false); break;
    }
  }
}

PrintOutcome printReportLines(const ReportLines& lines, bool preview, const ReportSetup& setup) {
  ReportPrinter printer;
  printer.StartReport(preview, setup);
  printer.printLines(lines);
  return printer.EndReport();
}

void ReportPrinter::PrintTextAt(const QString& x, const QString& y, const QString& text) {
  printTextAtMm(lengthMmOr0(x), lengthMmOr0(y), text);
}

void ReportPrinter::printTextAtMm(double xMm, double yMm, const QString& text) {
  ReportPlacedText placed;
  placed.text = text;
  placed.font = font_;
  placed.xMm = xMm;
  placed.yMm = yMm;
  page().texts.append(placed);
  // The next line or rich text continues just under this text, even when that is higher up than
  // before; no page break is checked here.
  cursorYMm_ = placed.yMm + lineHeightMm();
}

void ReportPrinter::reserveTexts(qsizetype count) {
  QList<ReportPlacedText>& texts = page().texts;
  texts.reserve(texts.size() + count);
}

double ReportPrinter::lineHeightMm() {
  // Remembers one font only, so a change of name, size or bold measures again; the negative start
  // value forces the first measurement.
  if (!(lineHeightFont_ == font_) || lineHeightMm_ < 0) {
    lineHeightFont_ = font_;
    lineHeightMm_ = measureFont(font_).lineHeight;
  }
  return lineHeightMm_;
}

void ReportPrinter::drawPicture(const QImage& picture, const QString& x, const QString& y,
                                const QString& width, const QString& height) {
  if (picture.isNull()) return;
  const QRectF rect(lengthMmOr0(x), lengthMmOr0(y),
                    pictureSizeMm(width, naturalMm(picture.width())),
                    pictureSizeMm(height, naturalMm(picture.height())));
  page().pictures.append(ReportPicture{picture, rect});
}

// The bottom limit is worked out from the paper at every line, so a later change moves the
// following breaks but not what is already placed.
void ReportPrinter::setPaper(const ReportPaper& paper) { document_->paper = paper; }

void ReportPrinter::placeCell(const ReportCell& cell) { page().cells.append(cell); }

void ReportPrinter::DrawPageImage(const QImage& picture) {
  // drawPicture(picture, "1", "1", "77%", "77%") worked out once: a document of thousands of
  // model pages draws one on each.
  if (picture.isNull()) return;
  // A picture 1000 pixels wide is 15000 twips, 77% of which is 11550 twips, about 203.7 mm.
  const QRectF rect(kMmPerTwip, kMmPerTwip, naturalMm(picture.width()) * 77.0 / 100.0,
                    naturalMm(picture.height()) * 77.0 / 100.0);
  page().pictures.append(ReportPicture{picture, rect});
}

void ReportPrinter::printHtml(const QString& html) {
  const QMarginsF& margins = document_->marginsMm;
  const double widthMm = document_->paperSizeMm().width() - margins.left() - margins.right();
  const double pageHeightMm = pageBottomMm() - margins.top();
  // Starts on a fresh page when not even one line of the current font fits, unless the page is
  // still blank.
  if (pageBottomMm() - cursorYMm_ < measureFont(font_).lineHeight && !page().isEmpty()) newPage();

  auto text = layOutRichText(html, makePrintFont(font_), widthMm);
  // The first piece gets what is left of this page, the others a full one: with the bottom at 287,
  // the top at 10 and the cursor at 187, that is 100 mm and then 277 mm.
  const auto pieces = paginateRichText(*text, pageBottomMm() - cursorYMm_, pageHeightMm);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) newPage();
    ReportRichTextSlice slice;
    // All slices share the one laid-out text and differ by their top and bottom in it, so it lives
    // as long as any page that shows it.
    slice.document = text;
    slice.top = pieces[i].top;
    slice.bottom = pieces[i].bottom;
    slice.xMm = margins.left();
    slice.yMm = cursorYMm_;
    slice.lines = pieces[i].lines;
    page().richText.append(slice);
    cursorYMm_ += richTextUnitsToMm(slice.bottom - slice.top);
  }
}

void ReportPrinter::restorePointer() {
  // Makes a second call harmless: finishDocument and the destructor both come here, and the
  // destructor covers a report that was started but never ended.
  if (!pointerBusy_) return;
  QGuiApplication::restoreOverrideCursor();
  pointerBusy_ = false;
}

void PrintRichText(const QString& html, const QStringList& boldHeading) {
  ReportPrinter printer;
  printer.StartReport(false);
  if (!boldHeading.isEmpty()) {
    printer.setBold(true);
    for (const QString& line : boldHeading) printer.PrintReportLine(line);
    printer.setBold(false);
  }
  printer.printHtml(html);
  printer.EndReport();
}

std::shared_ptr<const ReportDocument> lastReportDocument() { return lastDocument; }

} // namespace zenfo
