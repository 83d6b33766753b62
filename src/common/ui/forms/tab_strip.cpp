#include "common/ui/forms/tab_strip.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

#include <climits>
#include <vector>

namespace zenfo {

namespace {

// Past three lines a caption reads worse than a tab reached by scrolling.
constexpr int MostCaptionLines = 3;

QSize textSize(const QFontMetrics& metrics, const QString& text) { return metrics.size(Qt::TextShowMnemonic, text); }

// The caption broken at its blanks into at most `lines` lines, the breaks chosen so that the
// widest line is as narrow as it can be.
QString wrapCaption(const QString& caption, int lines, const QFontMetrics& metrics) {
  const QStringList words = caption.split(u' ', Qt::SkipEmptyParts);
  const int n = int(words.size());
  if (lines <= 1 || n <= 1) return caption;
  auto width = [&](int from, int to) {
    return textSize(metrics, words.mid(from, to - from).join(u' ')).width();
  };
  // widest[k][i]: the narrowest widest line of the first i words over at most k lines; start[k][i]
  // the first word of the last of those lines.
  std::vector<std::vector<int>> widest(size_t(lines) + 1, std::vector<int>(size_t(n) + 1, INT_MAX));
  std::vector<std::vector<int>> start(size_t(lines) + 1, std::vector<int>(size_t(n) + 1, 0));
  for (int i = 1; i <= n; ++i) widest[1][size_t(i)] = width(0, i);
  for (int k = 2; k <= lines; ++k) {
    for (int i = 1; i <= n; ++i) {
      widest[size_t(k)][size_t(i)] = widest[size_t(k) - 1][size_t(i)];
      start[size_t(k)][size_t(i)] = start[size_t(k) - 1][size_t(i)];
      for (int j = 1; j < i; ++j) {
        const int w = std::max(widest[size_t(k) - 1][size_t(j)], width(j, i));
        if (w < widest[size_t(k)][size_t(i)]) {
          widest[size_t(k)][size_t(i)] = w;
          start[size_t(k)][size_t(i)] = j;
        }
      }
    }
  }
  QStringList wrapped;
  for (int k = lines, end = n; end > 0; --k) {
    const int from = start[size_t(k)][size_t(end)];
    wrapped.prepend(words.mid(from, end - from).join(u' '));
    end = from;
  }
  return wrapped.join(u'\n');
}

// A tab bar whose captions may wrap: each tab is as large as its wrapped caption needs, and the
// caption is drawn over the lines it was given.
class WrappingTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

  int lines() const { return lines_; }

  // The fewest lines that let every tab fit `width`; the most there are when none do.
  void fitTo(int width) {
    int fitting = MostCaptionLines;
    for (int lines = 1; lines <= MostCaptionLines; ++lines) {
      int total = 0;
      for (int i = 0; i < count(); ++i) total += sizeFor(i, lines).width();
      if (total <= width) {
        fitting = lines;
        break;
      }
    }
    if (fitting == lines_) return;
    lines_ = fitting;
    // Lays the tabs out again with their new sizes (and tells the strip its new height).
    setUsesScrollButtons(usesScrollButtons());
  }

 protected:
  QSize tabSizeHint(int index) const override { return sizeFor(index, lines_); }

  void paintEvent(QPaintEvent* event) override {
    if (lines_ <= 1) {
      QTabBar::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    auto paintTab = [&](int i) {
      QStyleOptionTab option;
      initStyleOption(&option, i);
      option.text = wrapCaption(tabText(i), lines_, fontMetrics());
      painter.drawControl(QStyle::CE_TabBarTab, option);
    };
    // The current tab last, over its neighbours, as the plain tab bar draws it.
    for (int i = 0; i < count(); ++i)
      if (i != currentIndex()) paintTab(i);
    if (currentIndex() >= 0) paintTab(currentIndex());
  }

 private:
  QSize sizeFor(int index, int lines) const {
    const QSize oneLine = QTabBar::tabSizeHint(index);
    if (lines <= 1) return oneLine;
    const QString caption = tabText(index);
    const QSize plain = textSize(fontMetrics(), caption);
    const QSize wrapped = textSize(fontMetrics(), wrapCaption(caption, lines, fontMetrics()));
    return oneLine + (wrapped - plain);
  }

  int lines_ = 1;
};

} // namespace

TabStrip::TabStrip(QWidget* parent) : QTabWidget(parent) { setTabBar(new WrappingTabBar(this)); }

int TabStrip::captionLines() const { return static_cast<const WrappingTabBar*>(tabBar())->lines(); }

void TabStrip::fitTabs() { static_cast<WrappingTabBar*>(tabBar())->fitTo(width()); }

void TabStrip::resizeEvent(QResizeEvent* event) {
  fitTabs();  // before the strip lays out its bar and pages
  QTabWidget::resizeEvent(event);
}

void TabStrip::changeEvent(QEvent* event) {
  QTabWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitTabs();
}

void TabStrip::tabInserted(int index) {
  QTabWidget::tabInserted(index);
  fitTabs();
}

void TabStrip::tabRemoved(int index) {
  QTabWidget::tabRemoved(index);
  fitTabs();
}

} // namespace zenfo
