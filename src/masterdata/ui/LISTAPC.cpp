/*
 * Shows the chart of accounts as a tree and copies the text of a clicked node to the clipboard.
 * The constructor connects the click, and load() then turns the nodes of buildChartTree into tree
 * items.
 */
#include "masterdata/ui/LISTAPC.h"

#include "common/ui/forms/forms.h"
#include "masterdata/chart_tree.h"

#include <QApplication>
#include <QClipboard>
#include <QTreeWidget>

namespace zenfo {

namespace {

FormSpec listapcSpec() {
  FormSpec spec;
  spec.name = LISTAPC::WindowName;
  spec.caption = QStringLiteral("Lista piano dei conti");
  spec.width = 5400;
  spec.height = 6600;
  return spec;
}

ControlTable listapcControls() { return {ctl::tree("TreeView1", 0, 0, 5400, 6600).spokenName(QStringLiteral("Mastri e conti"))}; }

// Adds the node's descendants depth first, keeping their order; a node without children ends the
// recursion. Each item belongs to its parent item, so the tree frees them all.
void addChildren(QTreeWidgetItem* parent, const ChartTreeNode& node) {
  for (const ChartTreeNode& child : node.children) {
    auto* item = new QTreeWidgetItem(parent, QStringList{child.text});
    item->setData(0, Qt::UserRole, child.key);
    addChildren(item, child);
  }
}

} // namespace

LISTAPC::LISTAPC() : Form(listapcSpec(), listapcControls()) {
  auto* tree = control<QTreeWidget>("TreeView1");
  QObject::connect(tree, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item) {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(item->text(0));
  });
}

// Nothing clears the tree beforehand, so a second call would add a second root.
void LISTAPC::load() {
  const ChartTreeNode chart = buildChartTree();
  auto* tree = control<QTreeWidget>("TreeView1");
  auto* root = new QTreeWidgetItem(tree, QStringList{chart.text});
  root->setData(0, Qt::UserRole, chart.key);
  addChildren(root, chart);
  root->setExpanded(true);
}

} // namespace zenfo
