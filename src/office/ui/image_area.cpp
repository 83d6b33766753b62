/*
 * Shows one picture on a label inside a scroll area. image_ stays at full size, so each redraw
 * scales from it and repeated zooming loses nothing; setImage and setZoom both end in redraw.
 */
#include "office/ui/image_area.h"

#include "common/ui/picture_role.h"

#include <QLabel>
#include <QPainter>
#include <QTransform>

namespace zenfo {

ImageArea::ImageArea(QWidget* parent) : QScrollArea(parent), view_(new QLabel) {
  view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setWidget(view_);
  setWidgetResizable(false);
  setBackgroundRole(QPalette::Dark);
  // Nothing on the window captions the picture: a screen reader says what it shows.
  setAccessibleName(QStringLiteral("Immagine del documento"));
  reportAsPicture(*this);
}

void ImageArea::setImage(const QImage& image) {
  image_ = image;
  redraw();
}

void ImageArea::rotate() {
  if (image_.isNull()) return;
  QImage turned(image_.height(), image_.width(), QImage::Format_RGB888);
  turned.fill(Qt::white);
  QPainter painter(&turned);
  // A picture of 300 by 200 gets a canvas of 200 by 300. Turned about the origin it would fall
  // left of the canvas, so the origin first moves right by 200.
  painter.translate(turned.width(), 0);
  painter.rotate(90);
  painter.drawImage(0, 0, image_);
  painter.end();
  setImage(turned);
}

int ImageArea::setZoom(int percent) {
  zoom_ = std::clamp(percent, MinimumZoom, MaximumZoom);
  redraw();
  return zoom_;
}

void ImageArea::redraw() {
  if (image_.isNull()) {
    view_->setPixmap(QPixmap());
    view_->resize(0, 0);
    return;
  }
  const QSize shown = image_.size() * zoom_ / 100;
  // At least one pixel is asked for each way: 3 pixels at 10 percent would round to 0.
  view_->setPixmap(QPixmap::fromImage(image_.scaled(shown.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio,
                                                      Qt::SmoothTransformation)));
  // The scroll area does not resize its widget, so the label follows its pixmap here.
  view_->resize(view_->pixmap().size());
}

} // namespace zenfo
