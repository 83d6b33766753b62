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

void drawText(QPainter& painter, const PrintFontSpec& spec, const QString& text, double xMm,
              double yMm, double pxPerMm, double scaleX) {
  const QFont font = makePrintFont(spec);
  painter.setFont(font);
  const double ascent = QFontMetricsF(font, painter.device()).ascent();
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

void paintReportPage(QPainter& painter, const ReportDocument& document, int pageIndex,
                     double pxPerMm) {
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

  const double scaleX = document.lineScaleX();
  const double left = document.marginsMm.left();
  for (const auto& line : page.lines) {
    if (line.text.isEmpty()) continue;
    const double x = left + (line.xMm - left) * scaleX;
    drawText(painter, line.font, line.text, x, line.yMm, pxPerMm, scaleX);
  }
  for (const auto& text : page.texts) {
    if (text.text.isEmpty()) continue;
    drawText(painter, text.font, text.text, text.xMm, text.yMm, pxPerMm, 1.0);
  }
  for (const auto& cell : page.cells) drawCell(painter, cell, pxPerMm);
  painter.restore();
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
  for (int i = 0; i < document.pageCount(); ++i) {
    if (i > 0 && !device.newPage()) return false;
    paintReportPage(painter, document, i, pxPerMm);
  }
  return painter.end();
}

} // namespace zenfo
