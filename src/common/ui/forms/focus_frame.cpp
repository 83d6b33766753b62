#include "common/ui/forms/focus_frame.h"

#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QPainter>
#include <QPen>

namespace zenfo {

namespace {

constexpr int FocusFrameWidth = 2;

// A QFocusFrame, so that the accessibility layer leaves it out of the control's children: it is
// a sign, not a part of the control. It lies over the whole control, takes no click and no
// focus, and paints only its edge.
class ControlFocusFrame final : public QFocusFrame {
 public:
  explicit ControlFocusFrame(QWidget& control) : QFocusFrame(&control), control_(control) {
    setObjectName(QStringLiteral("focusFrame"));
    hide();
    control.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &control_ && event->type() == QEvent::Resize) setGeometry(control_.rect());
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), FocusFrameWidth));
    const int inset = FocusFrameWidth / 2;
    painter.drawRect(rect().adjusted(inset, inset, -inset, -inset));
  }

 private:
  void follow(QWidget* now) {
    if (now && (now == &control_ || control_.isAncestorOf(now))) {
      setGeometry(control_.rect());
      raise();
      show();
    } else {
      hide();
    }
  }

  QWidget& control_;
};

} // namespace

void showFocusFrame(QWidget& control) { new ControlFocusFrame(control); }

} // namespace zenfo
