// The chart as a tree: sides, mastri under their side, conti under their mastro, each level in
// alphabetical order; parties and orphans left out; a node clicked goes to the clipboard.
#include "masterdata/ui/LISTAPC.h"
#include "masterdata/chart_tree.h"
#include "masterdata_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTreeWidget>

namespace zenfo::test {
namespace {

// Puts accounts in through the inherited fixture, builds the tree from them, and flattens it into
// indented lines of text and key, so that one comparison with a literal list checks nesting, order
// and keys together. The window test goes the other way round: it opens the real window, walks its
// tree widget, sends mouse events to it and reads the clipboard after each click.
class ChartTreeTest : public MasterdataTest {};

// One line per node, indented two blanks a level.
void outline(const ChartTreeNode& node, int depth, QStringList& lines) {
  // A node is written before its children, so the lines read from top to bottom as the open tree
  // would. At depth 2 a mastro gets four blanks, as in "    Clienti [00001x]".
  lines << QString(depth * 2, u' ') + node.text + QStringLiteral(" [") + node.key + QStringLiteral("]");
  for (const ChartTreeNode& child : node.children) outline(child, depth + 1, lines);
}

QStringList outline(const ChartTreeNode& root) {
  QStringList lines;
  outline(root, 0, lines);
  return lines;
}

TEST_F(ChartTreeTest, GroupsUnderTheirSideWithTheirAccountsInOrder) {
  putSmallChart();
  putAccount("00070", "alberghi", "cc", "00017", "c");    // letter case does not decide the order
  putAccount("00074", "Èlite servizi", "cc", "00017", "c");  // nor accents
  putAccount("00071", "Zeta ricavi", "m", "00071", "r");
  putAccount("00072", "Senza lato", "m", "00072", "");  // a mastro of neither side
  putAccount("00073", "Orfano", "cc", "00099", "c");    // its mastro has no node

  // A mastro's key is its number and an x; a conto's puts the mastro's number in front of its own,
  // so 52 under 51 gives 0005100052x. Names decide the order, not numbers: Acquisti 17 stands
  // before Fornitori 2.
  EXPECT_EQ(outline(buildChartTree()), (QStringList{
                                           "Piano dei conti [piano]",
                                           "  Ricavi [ricavi]",
                                           "    Clienti [00001x]",
                                           "    Ricavi diversi [00051x]",
                                           "      Fitti attivi [0005100052x]",
                                           "    Zeta ricavi [00071x]",
                                           "  Costi [costi]",
                                           "    Acquisti [00017x]",
                                           "      alberghi [0001700070x]",
                                           "      Èlite servizi [0001700074x]",
                                           "      Merci c/acquisti [0001700018x]",
                                           "    Fornitori [00002x]",
                                           "    Spese varie [00053x]",
                                       }));
}

TEST_F(ChartTreeTest, AnEmptyChartShowsTheRootAndBothSides) {
  EXPECT_EQ(outline(buildChartTree()),
            (QStringList{"Piano dei conti [piano]", "  Ricavi [ricavi]", "  Costi [costi]"}));
}

TEST_F(ChartTreeTest, TheWindowShowsTheTreeAndPutsTheClickedNodeOnTheClipboard) {
  putSmallChart();
  Form* w = openWindow("LISTAPC", [] { return new LISTAPC; }, OpenMode::Child);
  activateWindow(w);
  auto* tree = w->control<QTreeWidget>("TreeView1");
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(0), "Piano dei conti");
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(0)->text(0), "Ricavi");
  QTreeWidgetItem* costs = root->child(1);
  EXPECT_EQ(costs->text(0), "Costi");
  // Acquisti is the first mastro by name under Costi, and Merci c/acquisti is its only conto in
  // the small chart.
  QTreeWidgetItem* conto = costs->child(0)->child(0);
  EXPECT_EQ(conto->text(0), "Merci c/acquisti");

  // The rectangle of an item is in viewport coordinates, so the events go to the viewport and not
  // to the tree itself. Scrolling comes first, as the rectangle depends on the scroll position.
  auto click = [tree](QTreeWidgetItem* item) {
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The last button argument is the state after the event: left still down on the press, none
      // on the release.
      QMouseEvent event(type, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(tree->viewport(), &event);
    }
    processEvents();
  };
  // An item has a rectangle to click only while its ancestors are expanded, so the side and then
  // the mastro are opened first.
  costs->setExpanded(true);
  costs->child(0)->setExpanded(true);
  click(conto);
  EXPECT_EQ(QApplication::clipboard()->text(), "Merci c/acquisti");
  // A second click, on a node of another level, shows that the clipboard text is replaced.
  click(costs);
  EXPECT_EQ(QApplication::clipboard()->text(), "Costi");
}

} // namespace
} // namespace zenfo::test
