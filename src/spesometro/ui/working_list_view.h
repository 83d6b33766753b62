// The view of a Spesometro working list: the model's columns at their widths (a 0-pixel column
// never shows), one row or several selectable, and nothing the operator can change in it: no
// editing in place, no sorting by heading, no deletion of its own.
#pragma once

#include <QList>
#include <QTreeView>

namespace zenfo {

class WorkingList;

class WorkingListView : public QTreeView {
  Q_OBJECT

 public:
  explicit WorkingListView(QWidget* parent = nullptr);

  // Shows `list`, several rows selectable or one.
  void showList(WorkingList* list, bool severalRows);
  WorkingList* list() const { return list_; }
  // Takes the list's columns: headings, widths, the narrow ones hidden.
  void applyColumns();

  // The selected rows, top to bottom.
  QList<int> selectedRowNumbers() const;
  void selectRows(const QList<int>& rows);

 private:
  WorkingList* list_ = nullptr;
};

} // namespace zenfo
