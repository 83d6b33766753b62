// A pair of arrow buttons, the preview's spin controls: each arrow raises its own signal, and
// a spin that keeps a value (the page spin) steps it within its bounds and says so.
#pragma once

#include <QWidget>

class QToolButton;

namespace zenfo {

class SpinButton : public QWidget {
  Q_OBJECT

 public:
  explicit SpinButton(QWidget* parent = nullptr);

  void setRange(int minimum, int maximum);  // the value is kept inside, silently
  void setValue(int value);                 // raises valueChanged when the value changes
  int value() const { return value_; }
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }

 public slots:
  void stepUp();
  void stepDown();

 signals:
  void spinUp();
  void spinDown();
  void valueChanged(int value);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* down_;
  QToolButton* up_;
  int minimum_ = 0;
  int maximum_ = 100;
  int value_ = 0;
};

} // namespace zenfo
