// The image area of the capture and viewer windows: one picture shown at a zoom, turned a
// quarter at a time.
#pragma once

#include <QImage>
#include <QScrollArea>

class QLabel;

namespace zenfo {

class ImageArea : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int MinimumZoom = 10;
  static constexpr int MaximumZoom = 500;

  explicit ImageArea(QWidget* parent = nullptr);

  bool hasImage() const { return !image_.isNull(); }
  const QImage& image() const { return image_; }
  void setImage(const QImage& image);
  void clear() { setImage(QImage()); }

  // A quarter turn clockwise; the size follows the turn and anything uncovered is white.
  void rotate();

  int zoom() const { return zoom_; }
  // Kept between MinimumZoom and MaximumZoom; the zoom that holds.
  int setZoom(int percent);

 private:
  void redraw();

  QLabel* view_;
  QImage image_;
  int zoom_ = 100;
};

} // namespace zenfo
