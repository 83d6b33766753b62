// The notebook's strip: a cover, then five tabs of ten pages turned as facing pages. It keeps
// where the notebook is open (its tab and page, or the cover) and reports each move after it
// has taken it, so whoever reads its current tab and page while handling the report reads the
// new ones. Turning runs over the pages that open a spread: 0 (a tab's opening), 1, 2, 4, 6,
// 8 and 10, then the next tab's 0; choosing a tab opens it at page 0.
#pragma once

#include <QWidget>

class QToolButton;

namespace zenfo {

class NotesTabStrip;

class NotebookStrip : public QWidget {
  Q_OBJECT

 public:
  static constexpr int Tabs = 5;
  explicit NotebookStrip(QWidget* parent = nullptr);

  NotesTabStrip& tabs() const { return *tabs_; }
  bool atCover() const { return cover_; }
  int currentTab() const { return tab_; }
  int currentPage() const { return page_; }

  void showCover();
  void showPage(int tab, int page);
  void turnForward();
  void turnBackward();

 signals:
  void spreadShown(int tab, int page);
  void coverShown();
  void mousePressed(Qt::MouseButton button, QPoint twips);
  void mouseReleased(Qt::MouseButton button, QPoint twips);

 private:
  NotesTabStrip* tabs_;
  QToolButton* back_;
  QToolButton* forward_;
  bool cover_ = true;
  int tab_ = 0;
  int page_ = 0;
};

} // namespace zenfo
