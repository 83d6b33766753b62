// The notes windows' tab strip: tabs each with its own caption, colour and caption colour,
// and the presses and releases of the mouse reported, for the windows to be dragged by it as
// they have no caption bar.
#pragma once

#include <QColor>
#include <QTabBar>

#include <vector>

namespace zenfo {

class NotesTabStrip : public QTabBar {
  Q_OBJECT

 public:
  explicit NotesTabStrip(QWidget* parent = nullptr);

  void setTabColour(int tab, const QColor& colour);
  QColor tabColour(int tab) const;
  // The caption's colour, kept as it is when `ink` is invalid.
  void setCaptionInk(int tab, const QColor& ink);
  QColor captionInk(int tab) const;

 signals:
  // A mouse button went down or up over the strip, at a point of the strip (twips).
  void mousePressed(Qt::MouseButton button, QPoint twips);
  void mouseReleased(Qt::MouseButton button, QPoint twips);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint twipsOf(QMouseEvent* event) const;

  std::vector<QColor> colours_;
  std::vector<QColor> inks_;
};

} // namespace zenfo
