#include "assets/ui/plan_grid.h"

#include "common/fixed_font.h"
#include "common/forms/twips.h"
#include "common/message.h"
#include "common/numbers.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QHBoxLayout>

namespace zenfo {

namespace {

// Widths in twips, as the plan windows set the grid up.
// The figures' columns all show whole at the grid's width; the note scrolls into view.
constexpr int ColumnTwips[PlanColumnCount] = {400, 600, 1395, 870, 975, 854, 1395, 824, 1365, 1395, 4200, 0};
const char* const Captions[PlanColumnCount] = {"",      "Anno",   "Costo",      "% Ord.", "-Ri +Ac",
                                               "% Tot.", "Quota ord.", "% Ant.", "Quota ant.", "Totale",
                                               "Note",  ""};

bool isAmountColumn(int c) {
  return c == CostColumn || c == OrdinaryQuotaColumn || c == AnticipatedQuotaColumn || c == TotalQuotaColumn;
}
bool isPercentColumn(int c) {
  return c == OrdinaryPctColumn || c == AdjustPctColumn || c == TotalPctColumn || c == AnticipatedPctColumn;
}
bool isFigureColumn(int c) { return isAmountColumn(c) || isPercentColumn(c); }

// What a typed key is to the key filter: its character, or 8, 9 and 13 for Backspace, Tab and
// Enter; 0 for keys that type nothing (arrows, Delete), which the filter never sees.
int filterKeyOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    default: break;
  }
  const QString text = event.text();
  if (text.isEmpty() || !text[0].isPrint()) return 0;
  return text[0].unicode();
}

} // namespace

class PlanGridModel : public QAbstractTableModel {
 public:
  explicit PlanGridModel(PlanGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : plan.rowCount(); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : PlanColumnCount; }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < PlanColumnCount)
      return QString::fromUtf8(Captions[section]);
    return {};
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= plan.rowCount()) return {};
    const int row = index.row();
    const int column = index.column();
    // The blank row a window shows before it has a plan.
    const bool blank = plan.row(row).number.isEmpty();
    switch (role) {
      case Qt::DisplayRole:
        if (blank) return QString();
        if (isAmountColumn(column)) return formatNumber(plan.number(row, column), AmountPattern);
        if (isPercentColumn(column)) return formatNumber(plan.number(row, column), u"#0.00");
        return plan.text(row, column);
      case Qt::EditRole:
        // A number is typed afresh: the cell opens empty while it holds 0, so a "-" can start it.
        if (isAmountColumn(column) || isPercentColumn(column)) {
          const Currency value = plan.number(row, column);
          return value.isZero() ? QString() : formatNumber(value, u"0.00");
        }
        return plan.text(row, column);
      case Qt::TextAlignmentRole:
        if (column == RowNumberColumn) return int(Qt::AlignCenter);
        if (isAmountColumn(column) || isPercentColumn(column)) return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
      case Qt::BackgroundRole:
        if (prospective(row) || !editable(column)) return QApplication::palette().color(QPalette::Button);
        return {};
      case Qt::FontRole:
        if (prospective(row)) {
          QFont font(FixedFontFamily, 10);
          font.setItalic(true);
          font.setBold(false);
          return font;
        }
        return {};
      default: return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && editable(index.column())) f |= Qt::ItemIsEditable;
    return f;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || !index.isValid()) return false;
    const int row = index.row();
    const int column = index.column();
    const QString typed = value.toString();
    // The window's rule may rebind the grid: it runs once the editor is gone.
    QTimer::singleShot(0, grid_, [grid = grid_, row, column, typed] { grid->cellTyped(row, column, typed); });
    return true;
  }

  bool editable(int column) const { return grid_->maxLengths_.contains(column); }
  bool prospective(int row) const { return grid_->hooks_.isProspective && grid_->hooks_.isProspective(row); }

  void rebind(const PlanGridArray& next) {
    beginResetModel();
    plan = next;
    endResetModel();
  }
  void restyle() {
    if (plan.rowCount() > 0) emit dataChanged(index(0, 0), index(plan.rowCount() - 1, PlanColumnCount - 1));
  }

  PlanGridArray plan;

 private:
  PlanGrid* grid_;
};

class PlanGridDelegate : public QStyledItemDelegate {
 public:
  PlanGridDelegate(PlanGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    auto* editor = new QLineEdit(parent);
    editor->setMaxLength(grid_->maxLengths_.value(index.column(), 32767));
    editor->setProperty("planColumn", index.column());
    editor->setContextMenuPolicy(Qt::NoContextMenu);  // its Paste would go round the rules of the cell
    editor->installEventFilter(const_cast<PlanGridDelegate*>(this));
    return editor;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const QString text = static_cast<QLineEdit*>(editor)->text();
    // A figure's cell keeps its figure rather than take a text that is no number as 0.
    if (isFigureColumn(index.column()) && !planCellNumber(text)) {
      beep();
      return;
    }
    model->setData(index, text, Qt::EditRole);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* editor = qobject_cast<QLineEdit*>(object);
      if (editor && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) &&
          isFigureColumn(editor->property("planColumn").toInt())) {
        pasteFigure(editor);
        return true;
      }
      const int key = filterKeyOf(*static_cast<QKeyEvent*>(event));
      if (editor && key != 0 &&
          !PlanGridKeyFilter(editor->property("planColumn").toInt(), editor->text(), key, grid_->variant_)) {
        beep();
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  // A paste passes no key filter: the cell as it would read with the pasted text in it is held
  // to the column's rules as a whole, and is shown as its keys would type it, or refused with
  // a beep, the cell as it was.
  void pasteFigure(QLineEdit* editor) const {
    QString text = editor->text();
    const int from = editor->hasSelectedText() ? editor->selectionStart() : editor->cursorPosition();
    text.replace(from, editor->hasSelectedText() ? editor->selectedText().size() : 0, QGuiApplication::clipboard()->text());
    const std::optional<QString> cell = planCellPaste(editor->property("planColumn").toInt(), text, grid_->variant_);
    if (!cell) {
      beep();
      return;
    }
    editor->setText(*cell);
  }

  PlanGrid* grid_;
};

class PlanGridView : public QTableView {
 public:
  // Tab goes on to the window's next control and the arrows from cell to cell, as in every grid of
  // the program: a table's own Tab runs round its cells for ever. A cell being typed in still
  // hands Tab to the next cell.
  PlanGridView(PlanGrid* grid, QWidget* parent) : QTableView(parent), grid_(grid) { setTabKeyNavigation(false); }

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    if (index.isValid() && (trigger & editTriggers()) && (index.flags() & Qt::ItemIsEditable) &&
        grid_->hooks_.editBegins && !grid_->hooks_.editBegins(index.row(), index.column()))
      return false;
    return QTableView::edit(index, trigger, event);
  }

 private:
  PlanGrid* grid_;
};

PlanGrid::PlanGrid(QWidget* parent) : QWidget(parent) {
  caption_ = new QLabel(QStringLiteral("Piano ammortamento"), this);
  caption_->setObjectName(QStringLiteral("caption"));
  caption_->setAlignment(Qt::AlignCenter);
  model_ = new PlanGridModel(this);
  fixed_ = new PlanGridView(this, this);
  scrolling_ = new PlanGridView(this, this);
  fixed_->setObjectName(QStringLiteral("fixedColumns"));
  scrolling_->setObjectName(QStringLiteral("scrollingColumns"));

  int fixedWidth = 0;
  for (PlanGridView* view : {fixed_, scrolling_}) {
    view->setModel(model_);
    // A delegate serves one view: its editors commit to the view that opened them.
    view->setItemDelegate(new PlanGridDelegate(this));
    view->verticalHeader()->hide();
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                          QAbstractItemView::EditKeyPressed);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    for (int c = 0; c < PlanColumnCount; ++c) view->setColumnWidth(c, ColumnTwips[c] / TwipsPerPixel);
  }
  scrolling_->setSelectionModel(fixed_->selectionModel());
  for (int c = 0; c < PlanColumnCount; ++c) {
    const bool standsStill = c == RowNumberColumn || c == YearColumn;
    fixed_->setColumnHidden(c, !standsStill);
    scrolling_->setColumnHidden(c, standsStill || c == UnusedColumn);
    if (standsStill) fixedWidth += ColumnTwips[c] / TwipsPerPixel;
  }
  fixed_->setFocusPolicy(Qt::NoFocus);
  fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fixed_->setFixedWidth(fixedWidth + 2 * fixed_->frameWidth());
  scrolling_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Both halves show the same rows.
  connect(scrolling_->verticalScrollBar(), &QScrollBar::valueChanged, fixed_->verticalScrollBar(),
          &QScrollBar::setValue);
  connect(fixed_->verticalScrollBar(), &QScrollBar::valueChanged, scrolling_->verticalScrollBar(),
          &QScrollBar::setValue);

  auto* rows = new QHBoxLayout;
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  rows->addWidget(fixed_);
  rows->addWidget(scrolling_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(caption_);
  layout->addLayout(rows);
  setFocusProxy(scrolling_);
  setCaption(caption_->text());
}

void PlanGrid::setHooks(Hooks hooks) {
  hooks_ = std::move(hooks);
  refreshStyles();
}

void PlanGrid::setCaption(const QString& caption) {
  caption_->setText(caption);
  // The halves are what the keyboard reaches: each says the plan it shows.
  for (QTableView* view : {fixedView(), scrollingView()})
    view->setAccessibleName(caption);
  setAccessibleName(caption);
}
QString PlanGrid::caption() const { return caption_->text(); }

void PlanGrid::setEditableColumns(const QMap<int, int>& maxLengthByColumn) { maxLengths_ = maxLengthByColumn; }
void PlanGrid::setVariant(PlanGridVariant variant) { variant_ = variant; }

void PlanGrid::setPlan(const PlanGridArray& plan) {
  const int horizontal = scrolling_->horizontalScrollBar()->value();
  const int vertical = scrolling_->verticalScrollBar()->value();
  const int column = currentColumn();
  const int row = currentRow();
  model_->rebind(plan);
  scrolling_->horizontalScrollBar()->setValue(horizontal);
  scrolling_->verticalScrollBar()->setValue(vertical);
  if (row >= 0 && column >= 0) setCurrentCell(std::min(row, plan.rowCount() - 1), column);
}

const PlanGridArray& PlanGrid::plan() const { return model_->plan; }

void PlanGrid::refreshStyles() { model_->restyle(); }

int PlanGrid::currentRow() const { return scrolling_->currentIndex().row(); }
int PlanGrid::currentColumn() const { return scrolling_->currentIndex().column(); }

void PlanGrid::setCurrentCell(int row, int column) {
  if (row < 0 || row >= model_->plan.rowCount()) return;
  scrolling_->setCurrentIndex(model_->index(row, column));
}

QTableView* PlanGrid::fixedView() const { return fixed_; }
QTableView* PlanGrid::scrollingView() const { return scrolling_; }

void PlanGrid::cellTyped(int row, int column, const QString& typed) {
  if (row >= model_->plan.rowCount()) return;
  if (hooks_.cellStored) {
    hooks_.cellStored(row, column, typed);
    return;
  }
  PlanGridArray next = model_->plan;
  next.setCell(row, column, typed);
  setPlan(next);
}

} // namespace zenfo
