/*
 * Fills a list from a name reader as the window loads, then turns a choice or a cancel into
 * LookupResult. The constructor wires the mouse and keys to the two ways out, and both write
 * LookupResult before they unload the window.
 */
#include "common/ui/lookups/lookup_window.h"

#include "common/fixed_font.h"
#include "common/globals.h"
#include "common/lookups/lookup_lists.h"

#include <QListWidget>

namespace zenfo {

namespace {
constexpr int ItemHeightPixels = 16;
}

FormSpec lookupWindowSpec(const QString& name, const QString& spokenTitle, int width, int height) {
  FormSpec spec;
  spec.name = name;
  spec.spokenTitle = spokenTitle;
  spec.width = width;
  spec.height = height;
  spec.placement = Placement::Centred;
  return spec;
}

ControlSpec lookupListControl(int left, int top, int width, int height) {
  return ctl::list(QStringLiteral("List1"), left, top, width, height).font(FixedFontFamily, 9.75);
}

// The reader is only stored here and runs in load(), so it reads its sources as they stand when
// the window loads.
LookupWindow::LookupWindow(FormSpec spec, const ControlTable& controls, NameReader readNames)
    : Form(std::move(spec), controls), readNames_(std::move(readNames)) {
  onDoubleClick("List1", [this] { choose(); });
  onKeyDown("List1", [this](KeyEvent& key) {
    if (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) {
      key.consumed = true;
      choose();
    } else if (key.key == Qt::Key_Escape) {
      key.consumed = true;
      giveUp();
    }
  });
}

void LookupWindow::load() {
  // Every way out but a choice hands back the empty text.
  LookupResult.clear();
  auto* list = control<QListWidget>("List1");
  for (const QString& name : readNames_()) {
    auto* item = new QListWidgetItem(listItemText(name), list);
    item->setSizeHint(QSize(list->fontMetrics().horizontalAdvance(item->text()), ItemHeightPixels));
  }
  // With the first name selected, Enter pressed at once takes it. An empty list has no current
  // item, so choose() hands back the empty text.
  if (list->count() > 0) list->setCurrentRow(0);
}

void LookupWindow::choose() {
  const QListWidgetItem* item = control<QListWidget>("List1")->currentItem();
  // The item holds the list line made by listItemText, so the name has to be taken back out of it.
  LookupResult = item ? nameFromListItem(item->text()) : QString();
  unload();
}

void LookupWindow::giveUp() {
  LookupResult.clear();
  unload();
}

} // namespace zenfo
