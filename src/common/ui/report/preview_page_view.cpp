/*
 * Shows one page of the document as a picture in a label inside a scroll area. Setting the
 * document, zoom or page stores the new value, held within its limits, and redraws the whole page
 * from the document.
 */
#include "common/ui/report/preview_page_view.h"

#include "common/ui/picture_role.h"

#include <QLabel>
#include <QPixmap>
#include <algorithm>

#include "common/ui/report/report_document.h"
#include "common/ui/report/report_renderer.h"

namespace zenfo {

PreviewPageView::PreviewPageView(QWidget* parent)
    : QScrollArea(parent), pageLabel_(new QLabel) {
  setBackgroundRole(QPalette::Dark);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  pageLabel_->setObjectName(QStringLiteral("page"));
  pageLabel_->setFrameShape(QFrame::Box);
  // The scroll area takes ownership of the label, which was created without a parent.
  setWidget(pageLabel_);
  // Nothing on the window captions the page: a screen reader says what it shows.
  setAccessibleName(QStringLiteral("Pagina dell'anteprima"));
  reportAsPicture(*this);
}

void PreviewPageView::setDocument(std::shared_ptr<const ReportDocument> document) {
  document_ = std::move(document);
  page_ = 1;
  redraw();
}

int PreviewPageView::setZoom(int percent) {
  zoom_ = std::clamp(percent, kMinimumZoom, kMaximumZoom);
  redraw();
  return zoom_;
}

void PreviewPageView::showPage(int page) {
  // Without a document or pages the page number stays at 1, and redraw clears the label.
  const int last = document_ ? std::max(1, document_->pageCount()) : 1;
  page_ = std::clamp(page, 1, last);
  redraw();
}

void PreviewPageView::redraw() {
  if (!document_ || document_->pageCount() == 0) {
    pageLabel_->clear();
    return;
  }
  const double ratio = devicePixelRatioF();
  // The page is rendered in device pixels: 96 dpi at zoom 80 on a screen of ratio 2 gives 96 * 0.8
  // * 2 = 153.6 dpi. Marking the pixmap with the same ratio brings it back to its intended size on
  // screen, only sharper.
  const double dpi = logicalDpiX() * zoom_ / 100.0 * ratio;
  QPixmap pixmap = QPixmap::fromImage(renderReportPage(*document_, page_ - 1, dpi));
  pixmap.setDevicePixelRatio(ratio);
  pageLabel_->setPixmap(pixmap);
  // The scroll area does not resize its widget by default, so the label must take the page's size
  // for the scroll bars to cover it.
  pageLabel_->resize(pixmap.deviceIndependentSize().toSize());
}

} // namespace zenfo
