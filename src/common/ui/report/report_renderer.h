// Draws the page model. One routine serves the preview (an image), the printer and the PDF
// file: only the device and its resolution differ.
#pragma once

#include <QImage>

class QPainter;
class QPagedPaintDevice;

namespace zenfo {

struct ReportDocument;

// Paints one page with the painter's origin at the paper's top-left corner, pxPerMm device
// pixels to the millimetre. The painter's device must report the same resolution, so that
// point sizes come out right.
void paintReportPage(QPainter& painter, const ReportDocument& document, int pageIndex,
                     double pxPerMm);

// The page as a picture at the given dots per inch, white paper.
QImage renderReportPage(const ReportDocument& document, int pageIndex, double dpi);

// Paints every page on a paged device whose layout the caller has set to the document's paper
// with the origin at the paper's corner. False when painting could not start.
[[nodiscard]] bool paintReportDocument(const ReportDocument& document, QPagedPaintDevice& device);

} // namespace zenfo
