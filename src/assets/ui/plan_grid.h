// The plan grid every plan window places as TDBGrid1: the plan's columns 0 to 10 under their
// captions, amounts and percentages in Italian formats, columns 0 and 1 standing still while the
// others scroll sideways, the editable cells filtered key by key, and the hooks a window fills to
// decide what an edit does. The grid holds a copy of the window's plan and shows it again,
// where the operator was, whenever the window hands it a new one.
#pragma once

#include "assets/depreciation_plan.h"

#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QTableView;

namespace zenfo {

class PlanGridModel;
class PlanGridView;

class PlanGrid : public QWidget {
  Q_OBJECT

 public:
  explicit PlanGrid(QWidget* parent = nullptr);

  struct Hooks {
    // A cell's typed text was stored: the window works out the new plan and hands it back with
    // setPlan. Without it the text goes into the plan as it stands.
    std::function<void(int row, int column, const QString& typed)> cellStored;
    // An edit is about to begin; false cancels it (the hook beeps when it should).
    std::function<bool(int row, int column)> editBegins;
    // Whether a row is drawn in the style Prospective; asked only while set.
    std::function<bool(int row)> isProspective;
  };
  void setHooks(Hooks hooks);

  void setCaption(const QString& caption);
  QString caption() const;
  // The columns open to editing, each with the longest text it takes.
  void setEditableColumns(const QMap<int, int>& maxLengthByColumn);
  void setVariant(PlanGridVariant variant);

  // Binds the grid to `plan` and shows it, keeping the scroll position, the current column and
  // the current row.
  void setPlan(const PlanGridArray& plan);
  const PlanGridArray& plan() const;
  // Redraws every row, asking the style hook again.
  void refreshStyles();

  int currentRow() const;
  int currentColumn() const;
  void setCurrentCell(int row, int column);

  // The two halves: columns 0 and 1, and the columns that scroll.
  QTableView* fixedView() const;
  QTableView* scrollingView() const;

 private:
  friend class PlanGridView;
  friend class PlanGridDelegate;
  friend class PlanGridModel;

  void cellTyped(int row, int column, const QString& typed);

  QLabel* caption_;
  PlanGridModel* model_;
  PlanGridView* fixed_;
  PlanGridView* scrolling_;
  Hooks hooks_;
  PlanGridVariant variant_ = PlanGridVariant::Computed;
  QMap<int, int> maxLengths_;
};

} // namespace zenfo
