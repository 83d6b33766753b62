#include "common/ui/report/report_renderer.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include "common/report/measure.h"
#include "common/ui/report/report_document.h"
#include "common/ui/report/rich_text_layout.h"

namespace zenfo {

namespace {

// The font the texts of a page are drawn in and its ascent on the device, made again only when
// a text asks for another: the lines of a page share one font, and making it and measuring its
// ascent for each of them cost more than drawing them.
class PageFont {
 public:
  explicit PageFont(QPainter& painter) : painter_(painter) {}
  double use(const PrintFontSpec& spec) {
    if (!made_ || !(spec_ == spec)) {
      const QFont font = makePrintFont(spec);
      painter_.setFont(font);
      ascent_ = QFontMetricsF(font, painter_.device()).ascent();
      spec_ = spec;
      made_ = true;
    }
    return ascent_;
  }

 private:
  QPainter& painter_;
  PrintFontSpec spec_;
  double ascent_ = 0;
  bool made_ = false;
};

void drawText(QPainter& painter, PageFont& font, const PrintFontSpec& spec, const QString& text, double xMm,
              double yMm, double pxPerMm, double scaleX) {
  const double ascent = font.use(spec);
  painter.save();
  painter.translate(xMm * pxPerMm, yMm * pxPerMm + ascent);
  if (scaleX != 1.0) painter.scale(scaleX, 1.0);
  painter.drawText(QPointF(0, 0), text);
  painter.restore();
}

// Inner spacing between a label's edge and its text, so text and outline never touch.
constexpr double kCellPaddingMm = 1.0;

void drawCell(QPainter& painter, const ReportCell& cell, double pxPerMm) {
  const QRectF& r = cell.rectTwips;
  const QRectF rect(r.left() * kMmPerTwip * pxPerMm, r.top() * kMmPerTwip * pxPerMm,
                    r.width() * kMmPerTwip * pxPerMm, r.height() * kMmPerTwip * pxPerMm);
  if (cell.framed) painter.drawRect(rect);
  if (cell.text.isEmpty()) return;
  const double padding = kCellPaddingMm * pxPerMm;
  const QRectF inner = rect.adjusted(padding, 0, -padding, 0);
  painter.save();
  // A text larger than its label stays inside it rather than printing over the next one.
  painter.setClipRect(rect);
  painter.setFont(makePrintFont(cell.font));
  QString text = cell.text;
  text.replace(u'\r', u'\n');
  painter.drawText(inner, int(cell.alignment), text);
  painter.restore();
}

} // namespace

namespace {

// A page drawn with the document's condensing of its lines, `scaleX`, worked out by the caller:
// once for a whole document rather than over every line again for each of its pages.
void paintPage(QPainter& painter, const ReportDocument& document, int pageIndex, double pxPerMm, double scaleX) {
  if (pageIndex < 0 || pageIndex >= document.pages.size()) return;
  const ReportPage& page = document.pages[pageIndex];
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(Qt::black);

  // Model-page pictures are the ground the values are written on.
  for (const auto& picture : page.pictures) {
    const QRectF& r = picture.rectMm;
    painter.drawImage(QRectF(r.left() * pxPerMm, r.top() * pxPerMm, r.width() * pxPerMm,
                             r.height() * pxPerMm),
                      picture.image);
  }

  for (const auto& slice : page.richText) {
    const double scale = pxPerMm / mmToRichTextUnits(1.0);
    painter.save();
    painter.translate(slice.xMm * pxPerMm, slice.yMm * pxPerMm);
    painter.scale(scale, scale);
    painter.translate(0, -slice.top);
    const QRectF clip(0, slice.top, slice.document->textWidth(), slice.bottom - slice.top);
    painter.setClipRect(clip);
    slice.document->drawContents(&painter, clip);
    painter.restore();
  }

  const double left = document.marginsMm.left();
  PageFont font(painter);
  for (const auto& line : page.lines) {
    if (line.text.isEmpty()) continue;
    const double x = left + (line.xMm - left) * scaleX;
    drawText(painter, font, line.font, line.text, x, line.yMm, pxPerMm, scaleX);
  }
  for (const auto& text : page.texts) {
    if (text.text.isEmpty()) continue;
    drawText(painter, font, text.font, text.text, text.xMm, text.yMm, pxPerMm, 1.0);
  }
  for (const auto& cell : page.cells) drawCell(painter, cell, pxPerMm);
  painter.restore();
}

} // namespace

void paintReportPage(QPainter& painter, const ReportDocument& document, int pageIndex, double pxPerMm) {
  paintPage(painter, document, pageIndex, pxPerMm, document.lineScaleX());
}

QImage renderReportPage(const ReportDocument& document, int pageIndex, double dpi) {
  const QSizeF paper = document.paperSizeMm();
  const double pxPerMm = dpi / kMmPerInch;
  QImage image(qMax(1, qRound(paper.width() * pxPerMm)), qMax(1, qRound(paper.height() * pxPerMm)),
               QImage::Format_RGB32);
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintReportPage(painter, document, pageIndex, pxPerMm);
  return image;
}

bool paintReportDocument(const ReportDocument& document, QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double pxPerMm = device.logicalDpiX() / kMmPerInch;
  const double scaleX = document.lineScaleX();
  for (int i = 0; i < document.pageCount(); ++i) {
    if (i > 0 && !device.newPage()) return false;
    paintPage(painter, document, i, pxPerMm, scaleX);
  }
  return painter.end();
}

} // namespace zenfo
