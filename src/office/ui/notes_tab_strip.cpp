/*
 * Paints a tab bar from two colour lists, indexed by tab and grown on demand, in place of the
 * style's own drawing. Mouse presses and releases are signalled before the base class acts on
 * them, such as by changing the current tab.
 */
#include "office/ui/notes_tab_strip.h"

#include "common/forms/twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace zenfo {

NotesTabStrip::NotesTabStrip(QWidget* parent) : QTabBar(parent) {
  setDrawBase(false);
  setExpanding(false);
  // Its tabs show colours before they show captions: a screen reader needs to hear what they are.
  setAccessibleName(QStringLiteral("Schede delle note"));
}

void NotesTabStrip::setTabColour(int tab, const QColor& colour) {
  if (tab < 0) return;
  // Setting tab 3 on an empty list makes four entries; 0 to 2 are black, the same answer tabColour
  // gives beyond the end.
  if (std::size_t(tab) >= colours_.size()) colours_.resize(std::size_t(tab) + 1, QColor(Qt::black));
  colours_[std::size_t(tab)] = colour;
  update();
}

QColor NotesTabStrip::tabColour(int tab) const {
  return tab >= 0 && std::size_t(tab) < colours_.size() ? colours_[std::size_t(tab)] : QColor(Qt::black);
}

void NotesTabStrip::setCaptionInk(int tab, const QColor& ink) {
  if (tab < 0 || !ink.isValid()) return;
  if (std::size_t(tab) >= inks_.size()) inks_.resize(std::size_t(tab) + 1, QColor(Qt::black));
  inks_[std::size_t(tab)] = ink;
  update();
}

QColor NotesTabStrip::captionInk(int tab) const {
  return tab >= 0 && std::size_t(tab) < inks_.size() ? inks_[std::size_t(tab)] : QColor(Qt::black);
}

void NotesTabStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < count(); ++i) {
    // Tabs other than the current one start 3 pixels lower, so the current one stands out.
    const QRect r = tabRect(i).adjusted(1, i == currentIndex() ? 0 : 3, -1, 0);
    p.fillRect(r, tabColour(i));
    p.setPen(QColor(90, 90, 90));
    // The outline of drawRect falls one pixel beyond the given width and height, so the smaller
    // rectangle keeps it inside the fill.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(captionInk(i));
    p.drawText(r, Qt::AlignCenter, tabText(i));
  }
}

QPoint NotesTabStrip::twipsOf(QMouseEvent* event) const {
  const QPoint at = event->position().toPoint();
  return QPoint(at.x() * TwipsPerPixel, at.y() * TwipsPerPixel);
}

void NotesTabStrip::mousePressEvent(QMouseEvent* event) {
  emit mousePressed(event->button(), twipsOf(event));
  QTabBar::mousePressEvent(event);
}

void NotesTabStrip::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseReleased(event->button(), twipsOf(event));
  QTabBar::mouseReleaseEvent(event);
}

} // namespace zenfo
