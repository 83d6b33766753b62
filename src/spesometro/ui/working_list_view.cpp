/*
 * Ties a tree view to a WorkingList: showList sets the model, selection mode and columns, and two
 * methods translate between Qt's selection and plain row numbers.
 */
#include "spesometro/ui/working_list_view.h"

#include "spesometro/working_list.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>

namespace zenfo {

WorkingListView::WorkingListView(QWidget* parent) : QTreeView(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSortingEnabled(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  setContextMenuPolicy(Qt::NoContextMenu);
  header()->setSectionsMovable(false);
  header()->setSectionsClickable(false);
  header()->setStretchLastSection(false);
}

void WorkingListView::showList(WorkingList* list, bool severalRows) {
  list_ = list;
  // The model goes in before the columns are applied, since the header has no sections to size
  // until then.
  setModel(list);
  setSelectionMode(severalRows ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  applyColumns();
}

void WorkingListView::applyColumns() {
  if (!list_) return;
  const auto& columns = list_->columns();
  for (int i = 0; i < int(columns.size()); ++i) {
    const int width = columns[size_t(i)].width;
    // Called for shown columns too, so one whose width is no longer 0 appears again.
    setColumnHidden(i, width == 0);
    if (width > 0) setColumnWidth(i, width);
  }
}

QList<int> WorkingListView::selectedRowNumbers() const {
  QList<int> rows;
  if (!selectionModel()) return rows;
  for (const QItemSelectionRange& range : selectionModel()->selection())
    for (int row = range.top(); row <= range.bottom(); ++row) rows << row;
  // Ranges can come in any order: 5 to 6 followed by 1 to 2 ends up as 1, 2, 5, 6.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void WorkingListView::selectRows(const QList<int>& rows) {
  if (!selectionModel() || !list_) return;
  // The Select flag below adds to what is already selected, hence the clearing first.
  selectionModel()->clearSelection();
  for (int row : rows)
    selectionModel()->select(list_->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace zenfo
