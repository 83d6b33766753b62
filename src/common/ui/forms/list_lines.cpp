#include "common/ui/forms/list_lines.h"

#include "common/ui/text_widths.h"

#include <QAbstractItemDelegate>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>

#include <algorithm>

#include <vector>

namespace zenfo {

namespace {

// The options the list draws its rows with, which the view keeps to itself.
struct ListRowOptions : QListWidget {
  static QStyleOptionViewItem of(const QListWidget& list) {
    QStyleOptionViewItem option;
    (list.*(&ListRowOptions::initViewItemOption))(&option);
    return option;
  }
};

} // namespace

void showListLines(QListWidget* list, const QStringList& lines,
                   const std::function<void(QListWidgetItem&, qsizetype)>& tag) {
  const bool updates = list->updatesEnabled();
  list->setUpdatesEnabled(false);
  list->clear();
  // In a fixed-pitch font a row of characters the font has, one advance each, is as high as any
  // other and as wide as its length: the rows of such lines all take the size of the longest,
  // worked out once. A row of any other line (a wide or a combining character, a character
  // from another font) is sized by the list itself, as is every row in any other font.
  const TextWidths widths(QFontMetricsF(list->font(), list));
  std::vector<bool> counted(size_t(lines.size()), false);
  qsizetype longest = -1;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    counted[size_t(i)] = widths.counts(lines[i]);
    if (counted[size_t(i)] && (longest < 0 || lines[i].size() > lines[longest].size())) longest = i;
  }
  list->setUniformItemSizes(!lines.isEmpty() && std::find(counted.begin(), counted.end(), false) == counted.end());
  list->addItems(lines);
  QSize rowSize;
  if (longest >= 0) {
    const QModelIndex row = list->model()->index(int(longest), 0);
    rowSize = list->itemDelegateForIndex(row)->sizeHint(ListRowOptions::of(*list), row);
  }
  {
    // What the items carry beside their text shows nothing new: the view hears of no change.
    const QSignalBlocker quiet(list->model());
    for (qsizetype i = 0; i < lines.size(); ++i) {
      QListWidgetItem* item = list->item(int(i));
      if (counted[size_t(i)]) item->setSizeHint(rowSize);
      if (tag) tag(*item, i);
    }
  }
  list->setUpdatesEnabled(updates);
}

} // namespace zenfo
