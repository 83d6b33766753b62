// The tab strip of the windows: every caption stays whole in sight. When the tabs do not fit the
// strip's width with their captions on one line, the captions wrap over as few lines as make
// them fit (the tabs grow taller, the pages shorter), rather than leaving tabs behind scroll
// arrows. The captions themselves, as the operator and the accessibility tree read them, stay as
// given.
#pragma once

#include <QTabWidget>

namespace zenfo {

class TabStrip : public QTabWidget {
 public:
  explicit TabStrip(QWidget* parent = nullptr);

  // The lines a caption may take now: 1 while every tab fits on one line.
  int captionLines() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void tabInserted(int index) override;
  void tabRemoved(int index) override;

 private:
  void fitTabs();
};

} // namespace zenfo
