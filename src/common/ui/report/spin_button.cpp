/*
 * Joins two arrow buttons to one bounded integer. A click announces its direction first, then
 * steps the value through the same clamped setter that callers use.
 */
#include "common/ui/report/spin_button.h"

#include <QToolButton>
#include <algorithm>

namespace zenfo {

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), down_(new QToolButton(this)), up_(new QToolButton(this)) {
  down_->setObjectName(QStringLiteral("down"));
  up_->setObjectName(QStringLiteral("up"));
  down_->setArrowType(Qt::DownArrow);
  up_->setArrowType(Qt::UpArrow);
  // The arrows show no text: a screen reader says which one it is, in the spin its caption names.
  down_->setAccessibleName(QStringLiteral("Freccia giù"));
  up_->setAccessibleName(QStringLiteral("Freccia su"));
  for (QToolButton* button : {down_, up_}) {
    // Holding an arrow down repeats its clicks, and so its steps.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
  }
  connect(up_, &QToolButton::clicked, this, &SpinButton::stepUp);
  connect(down_, &QToolButton::clicked, this, &SpinButton::stepDown);
}

void SpinButton::setRange(int minimum, int maximum) {
  minimum_ = minimum;
  // A maximum below the minimum collapses the range: 5 and 3 give 5 to 5.
  maximum_ = std::max(minimum, maximum);
  value_ = std::clamp(value_, minimum_, maximum_);
}

void SpinButton::setValue(int value) {
  value = std::clamp(value, minimum_, maximum_);
  // At a bound the clamped value is unchanged, so no valueChanged follows, though the arrow's own
  // signal was raised.
  if (value == value_) return;
  value_ = value;
  emit valueChanged(value_);
}

void SpinButton::stepUp() {
  emit spinUp();
  setValue(value_ + 1);
}

void SpinButton::stepDown() {
  emit spinDown();
  setValue(value_ - 1);
}

void SpinButton::resizeEvent(QResizeEvent*) {
  const int half = width() / 2;
  down_->setGeometry(0, 0, half, height());
  // Takes the odd pixel: a width of 41 splits into 20 and 21.
  up_->setGeometry(half, 0, width() - half, height());
}

} // namespace zenfo
