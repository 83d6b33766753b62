/*
 * Builds a ReportDocument in millimetres from print calls and hands it to the preview or the
 * current printer. StartReport makes a fresh document, the print methods add to its last page and
 * move a vertical cursor down, and EndReport delivers it. Flowing lines and HTML break pages by
 * themselves against the bottom margin, while placed texts and pictures go exactly where they are
 * told. Font changes belong after StartReport, which resets the font to the setup's.
 */
#include "common/report/report_printer.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTextDocument>

#include "common/forms/twips.h"
#include "common/forms/windows.h"
#include "common/globals.h"
#include "common/report/ANTEP.h"
#include "common/report/measure.h"
#include "common/report/report_output.h"
#include "common/report/report_settings.h"
#include "common/report/rich_text_layout.h"

namespace zenfo {

namespace {

// Shared with the printer that made it, so it outlives that printer; null until the first
// EndReport.
std::shared_ptr<const ReportDocument> lastDocument;

// Keeps a line that ends exactly on the bottom margin from being pushed over by rounding.
constexpr double kEpsilonMm = 1e-6;

// Natural picture size: 15 twips to the pixel, whatever resolution the file claims.
double naturalMm(int pixels) { return pixelsToTwips(pixels) * kMmPerTwip; }

} // namespace

ReportSetup ReportSetup::FromParameters() {
  ReportSetup setup;
  // A size of 0 or less in the parameters falls back to 10 points.
  setup.font = {PrintFontName, PrintFontSize > 0 ? PrintFontSize : 10.0, false};
  setup.orientation = PrintOrientation == 1 ? PageOrientation::Landscape : PageOrientation::Portrait;
  setup.topMargin = TopMargin;
  setup.leftMargin = LeftMargin;
  return setup;
}

ReportSetup ReportSetup::ModelPage() {
  ReportSetup setup;
  setup.font = {QStringLiteral("COURIER NEW"), 9, false};
  setup.orientation = PageOrientation::Portrait;
  setup.topMargin = setup.leftMargin = setup.rightMargin = setup.bottomMargin =
      QStringLiteral("0mm");
  return setup;
}

ReportPrinter::ReportPrinter() : document_(std::make_shared<ReportDocument>()) {
  document_->pages.append(ReportPage{});
  font_ = ReportSetup::FromParameters().font;
  cursorYMm_ = document_->marginsMm.top();
}

// Gives the pointer back when a report is abandoned before EndReport, for example by an exception.
ReportPrinter::~ReportPrinter() { restorePointer(); }

void ReportPrinter::StartReport(bool preview, const ReportSetup& setup) {
  // Qt stacks override cursors, so a second StartReport without an EndReport must not push another
  // one; a single restore would leave it standing.
  if (!pointerBusy_) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    pointerBusy_ = true;
  }
  preview_ = preview;
  // A new object instead of a cleared one: the previous document may still be held as lastDocument
  // or by its reader.
  document_ = std::make_shared<ReportDocument>();
  document_->orientation = setup.orientation;
  document_->marginsMm =
      QMarginsF(LengthMmOr0(setup.leftMargin), LengthMmOr0(setup.topMargin),
                LengthMmOr0(setup.rightMargin), LengthMmOr0(setup.bottomMargin));
  document_->pages.append(ReportPage{});
  font_ = setup.font;
  cursorYMm_ = document_->marginsMm.top();
}

double ReportPrinter::pageBottomMm() const {
  return document_->paperSizeMm().height() - document_->marginsMm.bottom();
}

void ReportPrinter::PrintReportLine(const QString& text) {
  const FontMetricsMm metrics = MeasureFont(font_);
  // The second condition lets a line taller than the whole page print at the top instead of
  // leaving an empty page before it. On A4 portrait with a 10 mm bottom margin the limit is 287
  // mm: a 4 mm line at 283 still fits, one at 284 moves on.
  if (cursorYMm_ + metrics.lineHeight > pageBottomMm() + kEpsilonMm &&
      cursorYMm_ > document_->marginsMm.top() + kEpsilonMm)
    NewPage();
  ReportTextLine line;
  line.text = text;
  line.font = font_;
  line.xMm = document_->marginsMm.left();
  line.yMm = cursorYMm_;
  line.widthMm = text.isEmpty() ? 0.0 : TextWidthMm(font_, text);
  page().lines.append(line);
  cursorYMm_ += metrics.lineHeight;
}

void ReportPrinter::NewPage() {
  document_->pages.append(ReportPage{});
  cursorYMm_ = document_->marginsMm.top();
}

void ReportPrinter::EndReport() {
  // A report that asks for a new page after its last one leaves an empty sheet behind.
  while (document_->pages.size() > 1 && document_->pages.last().isEmpty())
    document_->pages.removeLast();
  // Kept before the output starts, so it is there while the preview is open and whatever the
  // printer does.
  lastDocument = document_;
  // Comes before the output so that the modal preview does not open under a wait cursor.
  restorePointer();
  if (preview_) {
    // The QPointer turns null if the window is deleted while it is shown, which the check after
    // ShowModal needs.
    QPointer<Form> window = new ANTEP(document_, PreviewZoom);
    ShowModal(window);
    // Hidden some other way than by its own commands, it goes all the same.
    if (window && !window->isClosed()) window->unload();
  } else {
    PrintReportOnCurrentPrinter(*document_);
  }
  preview_ = false;
}

void ReportPrinter::SetFont(const QString& name, double pointSize) {
  font_.name = name;
  font_.pointSize = pointSize > 0 ? pointSize : font_.pointSize;
}

void ReportPrinter::SetBold(bool bold) { font_.bold = bold; }

void ReportPrinter::PrintTextAt(const QString& x, const QString& y, const QString& text) {
  ReportPlacedText placed;
  placed.text = text;
  placed.font = font_;
  placed.xMm = LengthMmOr0(x);
  placed.yMm = LengthMmOr0(y);
  page().texts.append(placed);
  // Flowing lines continue just below the placed text, even if that moves the cursor back up the
  // page. No page break is checked here.
  cursorYMm_ = placed.yMm + MeasureFont(font_).lineHeight;
}

void ReportPrinter::DrawPicture(const QImage& picture, const QString& x, const QString& y,
                                const QString& width, const QString& height) {
  if (picture.isNull()) return;
  // Percentages refer to the picture's natural size, width and height separately. The cursor stays
  // put, so later lines may run over the picture.
  const QRectF rect(LengthMmOr0(x), LengthMmOr0(y),
                    PictureSizeMm(width, naturalMm(picture.width())),
                    PictureSizeMm(height, naturalMm(picture.height())));
  page().pictures.append(ReportPicture{picture, rect});
}

void ReportPrinter::DrawPageImage(const QImage& picture) {
  // The bare "1" is one twip, about 0.02 mm, so the picture starts practically at the paper's
  // corner. A picture 992 pixels wide is 262.5 mm in natural size and 202.1 mm at 77%.
  DrawPicture(picture, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("77%"),
              QStringLiteral("77%"));
}

void ReportPrinter::PrintHtml(const QString& html) {
  const QMarginsF& margins = document_->marginsMm;
  const double widthMm = document_->paperSizeMm().width() - margins.left() - margins.right();
  const double pageHeightMm = pageBottomMm() - margins.top();
  // With less than one line's height left the text starts on a new page, unless the current page
  // is still empty, where a break would only leave a blank sheet.
  if (pageBottomMm() - cursorYMm_ < MeasureFont(font_).lineHeight && !page().isEmpty()) NewPage();

  auto text = LayOutRichText(html, MakePrintFont(font_), widthMm);
  // The first piece gets what is left of the current page, the following ones a full page height
  // each.
  const auto pieces = PaginateRichText(*text, pageBottomMm() - cursorYMm_, pageHeightMm);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) NewPage();
    ReportRichTextSlice slice;
    // The slices refer to the one laid-out text; top and bottom mark each slice's part in layout
    // units, converted to millimetres only for the cursor.
    slice.document = text;
    slice.top = pieces[i].top;
    slice.bottom = pieces[i].bottom;
    slice.xMm = margins.left();
    slice.yMm = cursorYMm_;
    slice.lines = pieces[i].lines;
    page().richText.append(slice);
    cursorYMm_ += RichTextUnitsToMm(slice.bottom - slice.top);
  }
}

void ReportPrinter::restorePointer() {
  if (!pointerBusy_) return;
  QGuiApplication::restoreOverrideCursor();
  pointerBusy_ = false;
}

// Goes straight to the printer without a preview; bold is switched off again before the HTML,
// whose base font is taken from the current one.
void PrintRichText(const QString& html, const QStringList& boldHeading) {
  ReportPrinter printer;
  printer.StartReport(false);
  if (!boldHeading.isEmpty()) {
    printer.SetBold(true);
    for (const QString& line : boldHeading) printer.PrintReportLine(line);
    printer.SetBold(false);
  }
  printer.PrintHtml(html);
  printer.EndReport();
}

std::shared_ptr<const ReportDocument> LastReportDocument() { return lastDocument; }

} // namespace zenfo
