// The plan grid in a small window of its own: typing into its cells, the hooks a window fills,
// and the two columns that stand still.
#include "assets/ui/plan_grid.h"

#include "assets_fixture.h"
#include "support/gui_test.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace zenfo::test {
namespace {

// Drives a plan grid with key events and reads the result back from its plan and from the model
// behind its scrolling view. A stored cell goes to the cellStored hook, which recalculates the
// whole plan and hands it back with setPlan, so the checks see recalculated rows and not just the
// typed text. The hooks reach the fixture through this, and lockedRow is read at the moment an
// edit begins, so a test can lock a row after the grid is built. Beeps counted in messages show
// which input was turned away.
class PlanGridTest : public GuiTest {
 protected:
  PlanGridTest() {
    window.resize(420, 260);
    grid = new PlanGrid(&window);
    grid->resize(420, 260);
    grid->setEditableColumns({{AdjustPctColumn, 5}, {AnticipatedPctColumn, 5}, {NoteColumn, 40}});
    grid->setHooks({.cellStored =
                        [this](int row, int column, const QString& typed) {
                          const PlanResult r = RebalanceDepreciationPlan(grid->plan(), row, column, typed,
                                                                         Currency::fromWhole(20), Currency::fromWhole(10000));
                          // A refused recalculation leaves the grid's plan as it was, since
                          // setPlan is reached on done() alone.
                          if (r.outcome.done()) grid->setPlan(r.plan);
                        },
                    .editBegins = [this](int row, int) { return row != lockedRow; },
                    .isProspective = [](int row) { return row == 1; }});
    grid->setPlan(BuildDepreciationPlan({Currency::fromWhole(10000), {}, Currency::fromWhole(10000),
                                         Currency::fromWhole(20), "01/01/2016", false})
                      .plan);
    window.show();
    activateWindow(&window);
    processEvents();
  }

  // The cell editor is a child of the scrolling view while a cell is being edited; with none open
  // this returns null.
  QLineEdit* editor() const { return grid->scrollingView()->findChild<QLineEdit*>(); }

  void type(int row, int column, const QString& text, bool commit = true) {
    typeIntoPlanCell(*grid, row, column, text, commit);
  }

  QWidget window;
  PlanGrid* grid = nullptr;
  // -1 matches no row, so editBegins lets cells open until a test sets a row here.
  int lockedRow = -1;
};

TEST_F(PlanGridTest, TypedValuesReachThePlanAsNumbers) {
  type(1, AdjustPctColumn, "-10");
  ASSERT_EQ(grid->plan().rowCount(), 6);
  EXPECT_EQ(grid->plan().row(1).adjustPct, Currency::fromWhole(-10));
  // The 20 percent rate less 10 leaves 10 percent, and 10 percent of 10000 is 1000.
  EXPECT_EQ(grid->plan().row(1).totalQuota, Currency::fromWhole(1000));
  // The rebind keeps the operator where he was.
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(grid->currentColumn(), int(AdjustPctColumn));
  const QModelIndex shown = grid->plan().rowCount() ? grid->scrollingView()->model()->index(1, TotalQuotaColumn) : QModelIndex();
  EXPECT_EQ(shown.data().toString(), "1.000,00");
  EXPECT_EQ(grid->scrollingView()->model()->index(1, TotalPctColumn).data().toString(), "10,00");

  type(2, NoteColumn, "ok.");
  EXPECT_EQ(grid->plan().row(2).note, "ok.");
  EXPECT_EQ(messages.beeps(), 0);
}

// Tab leaves the grid for the window's next control from any cell, and Shift+Tab comes back:
// the grid is one stop of the window's round, never a ring of its own.
TEST_F(PlanGridTest, TabGoesOnToTheNextControlFromAnyCellAndShiftTabComesBack) {
  // Made after the grid in the same window, the button comes next in Qt's tab order.
  auto* next = new QPushButton(QStringLiteral("Registra"), &window);
  next->show();
  QTableView* view = grid->scrollingView();
  for (const auto& [row, column] : {std::pair{0, int(CostColumn)}, {5, int(NoteColumn)}}) {
    SCOPED_TRACE(row);
    view->setFocus();
    view->setCurrentIndex(view->model()->index(row, column));
    processEvents();
    // A table view by default takes Tab to move between its own cells, so the key is sent from two
    // different cells to show that neither keeps it.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(view, &tab);
    processEvents();
    EXPECT_EQ(QApplication::focusWidget(), next);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(next, &back);
    processEvents();
    EXPECT_EQ(QApplication::focusWidget(), view);
  }
}

TEST_F(PlanGridTest, RefusedKeysBeepAndDoNotEnter) {
  // The 1 and the first 0 go in; the last 0 would make 100 and is turned away.
  type(0, AnticipatedPctColumn, "1a.-00", false);
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->text(), "10");
  EXPECT_EQ(messages.beeps(), 4); // "a", ".", "-" and the third digit
  // No keys are added here; the call commits the 10 left in the open editor.
  type(0, AnticipatedPctColumn, "");
  EXPECT_EQ(grid->plan().row(0).anticipatedPct, Currency::fromWhole(10));

  // A locked row's cells never open.
  lockedRow = 3;
  type(3, AdjustPctColumn, "5");
  EXPECT_TRUE(grid->plan().row(3).adjustPct.isZero());
}

// A figure pasted into a cell, as offices copy them: read to its number and held to the rules the
// column's keys are held to, or refused with a beep, the cell keeping its figure. Never a figure
// shown one way and taken another, never 0 for one pasted.
TEST_F(PlanGridTest, PastedFiguresAreReadOrRefusedNeverTakenAsZero) {
  // With no hooks nothing recalculates the plan, so what it holds afterwards is what the grid
  // itself read from the paste.
  grid->setHooks({});
  grid->setVariant(PlanGridVariant::Manual);
  grid->setEditableColumns({{CostColumn, 14}, {OrdinaryPctColumn, 6}, {AdjustPctColumn, 6}});
  struct Case {
    int column;
    const char* pasted;
    const char* value;  // empty: refused
  };
  const std::vector<Case> cases = {
      {CostColumn, "1.234,56", "1234.56"},      {CostColumn, "1234.56", "1234.56"},
      {CostColumn, "€ 1.234,56", "1234.56"},    {CostColumn, "1.234,56 €", "1234.56"},
      {CostColumn, "1 234,56", "1234.56"},      {CostColumn, "1\u00A0234,56", "1234.56"},
      {CostColumn, "1,234.56", "1234.56"},      {CostColumn, "1.234.56", ""},
      {CostColumn, "-5", ""},                   {CostColumn, "12a", ""},
      {OrdinaryPctColumn, "12.5", "12.5"},      {OrdinaryPctColumn, "12,5", "12.5"},
      {OrdinaryPctColumn, "12,5%", ""},         {OrdinaryPctColumn, "125", ""},  // held below 100
      {AdjustPctColumn, "-10", "-10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    PlanGridArray reset = grid->plan();
    // Each case starts from 7, a value no case expects, so a refusal can be told from a zero and
    // from the figure left by the previous case.
    reset.setCell(2, c.column, QStringLiteral("7"));
    grid->setPlan(reset);
    const Currency before = Currency::fromWhole(7);
    messages.clear();
    grid->setCurrentCell(2, c.column);
    QTableView* view = grid->scrollingView();
    view->setFocus();
    QKeyEvent open(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(view, &open);
    processEvents();
    ASSERT_NE(editor(), nullptr);
    editor()->selectAll();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    // Sent as Ctrl+V and not as a call to paste(), so the text takes the path of the operator's
    // keys.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(editor(), &paste);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(editor(), &enter);
    processEvents();
    const bool refused = !*c.value;
    // fromText is dereferenced for accepted cases alone; the empty value of a refused one never
    // reaches it.
    EXPECT_EQ(grid->plan().number(2, c.column), refused ? before : *Currency::fromText(QString::fromLatin1(c.value)));
    EXPECT_EQ(messages.beeps() > 0, refused);
  }
}

TEST_F(PlanGridTest, MarkedRowsAloneTakeTheStyleAndTwoColumnsStandStill) {
  const QAbstractItemModel* model = grid->scrollingView()->model();
  // Row 1 is the row the isProspective hook picks. Row 0 returns no font at all, which leaves the
  // view's own in use.
  const QFont marked = model->index(1, TotalQuotaColumn).data(Qt::FontRole).value<QFont>();
  EXPECT_TRUE(marked.italic());
  EXPECT_FALSE(marked.bold());
  EXPECT_EQ(marked.family(), "Courier New");
  EXPECT_EQ(marked.pointSize(), 10);
  EXPECT_FALSE(model->index(0, TotalQuotaColumn).data(Qt::FontRole).isValid());
  EXPECT_FALSE(model->index(2, NoteColumn).data(Qt::BackgroundRole).isValid());
  EXPECT_TRUE(model->index(2, TotalQuotaColumn).data(Qt::BackgroundRole).isValid()); // read-only

  // A column shows in one view or the other and never in both; UnusedColumn shows in neither.
  for (int c = 0; c < PlanColumnCount; ++c) {
    const bool still = c == RowNumberColumn || c == YearColumn;
    EXPECT_EQ(grid->fixedView()->isColumnHidden(c), !still) << c;
    EXPECT_EQ(grid->scrollingView()->isColumnHidden(c), still || c == UnusedColumn) << c;
  }
  QScrollBar* sideways = grid->scrollingView()->horizontalScrollBar();
  // Without a scroll range the position checks below would prove nothing.
  ASSERT_GT(sideways->maximum(), 0);
  sideways->setValue(sideways->maximum());
  processEvents();
  // The year column still begins where column 0 ends, while a negative position means the cost
  // column has slid out to the left.
  EXPECT_EQ(grid->fixedView()->columnViewportPosition(YearColumn), grid->fixedView()->columnWidth(0));
  EXPECT_LT(grid->scrollingView()->columnViewportPosition(CostColumn), 0);
  EXPECT_EQ(model->headerData(AdjustPctColumn, Qt::Horizontal).toString(), "-Ri +Ac");
}

} // namespace
} // namespace zenfo::test
