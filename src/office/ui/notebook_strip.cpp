/*
 * Moves a notebook between its cover, tabs and pages from tab clicks and two arrows. Each move
 * ends in showPage or showCover, which store the new place and emit the signal for it. SpreadPages
 * gives the stops for both directions, and spreadIndex maps a page to its stop. The tab strip's
 * mouse signals are passed on as they come.
 */
#include "office/ui/notebook_strip.h"

#include "office/ui/notes_tab_strip.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

#include <array>

namespace zenfo {

namespace {

constexpr std::array<int, 7> SpreadPages{0, 1, 2, 4, 6, 8, 10};

// The spread page at or before `page`.
int spreadIndex(int page) {
  int index = 0;
  for (int i = 0; i < int(SpreadPages.size()); ++i)
    if (SpreadPages[std::size_t(i)] <= page) index = i;
  return index;
}

} // namespace

NotebookStrip::NotebookStrip(QWidget* parent) : QWidget(parent), tabs_(new NotesTabStrip(this)),
    back_(new QToolButton(this)), forward_(new QToolButton(this)) {
  for (int tab = 0; tab < Tabs; ++tab) tabs_->addTab(QString());
  back_->setArrowType(Qt::LeftArrow);
  forward_->setArrowType(Qt::RightArrow);
  back_->setObjectName(QStringLiteral("pagina_indietro"));
  forward_->setObjectName(QStringLiteral("pagina_avanti"));
  // The arrows show no text: a screen reader says where each one turns.
  back_->setAccessibleName(QStringLiteral("Pagina indietro"));
  forward_->setAccessibleName(QStringLiteral("Pagina avanti"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(tabs_, 1);
  row->addWidget(back_);
  row->addWidget(forward_);
  connect(back_, &QToolButton::clicked, this, &NotebookStrip::turnBackward);
  connect(forward_, &QToolButton::clicked, this, &NotebookStrip::turnForward);
  connect(tabs_, &QTabBar::tabBarClicked, this, [this](int tab) {
    // A click beside the tabs reports -1, which showPage would clamp to tab 0.
    if (tab >= 0) showPage(tab, 0);
  });
  connect(tabs_, &NotesTabStrip::mousePressed, this, &NotebookStrip::mousePressed);
  connect(tabs_, &NotesTabStrip::mouseReleased, this, &NotebookStrip::mouseReleased);
}

void NotebookStrip::showCover() {
  // tab_ and page_ keep their values, but turning forward from the cover goes to tab 0, page 0.
  cover_ = true;
  emit coverShown();
}

void NotebookStrip::showPage(int tab, int page) {
  cover_ = false;
  tab_ = std::clamp(tab, 0, Tabs - 1);
  page_ = std::clamp(page, 0, 10);
  {
    // Listeners on the tab bar do not hear this change; spreadShown reports the move.
    const QSignalBlocker quiet(tabs_);
    tabs_->setCurrentIndex(tab_);
  }
  emit spreadShown(tab_, page_);
}

void NotebookStrip::turnForward() {
  if (cover_) return showPage(0, 0);
  // Page 5 belongs to the stop at page 4, so the next stop is 6.
  const int next = spreadIndex(page_) + 1;
  if (next < int(SpreadPages.size())) return showPage(tab_, SpreadPages[std::size_t(next)]);
  if (tab_ + 1 < Tabs) showPage(tab_ + 1, 0);
}

void NotebookStrip::turnBackward() {
  if (cover_) return;
  const int index = spreadIndex(page_);
  // A page between two spread pages (3, 5 ...) goes back to its spread's first page.
  if (SpreadPages[std::size_t(index)] != page_) return showPage(tab_, SpreadPages[std::size_t(index)]);
  if (index > 0) return showPage(tab_, SpreadPages[std::size_t(index - 1)]);
  // Page 0 goes back to page 10 of the tab before, the reverse of turnForward; from the first tab
  // it goes to the cover.
  if (tab_ > 0) return showPage(tab_ - 1, 10);
  showCover();
}

} // namespace zenfo
