/*
 * Reads the chart twice through walkKind, first the mastri and then the conti, and hangs each node
 * in two local side trees. The second walk finds its parents through a map of pointers into those
 * trees, so it must follow the first. Sorting and joining to the root come last, which is why an
 * early return gives a root with no children.
 */
#include "masterdata/chart_tree.h"

#include "common/data_file_images.h"
#include "common/typed_text.h"
#include "masterdata/accounts_file.h"

#include <map>

namespace zenfo {

namespace {

const QString NodeKeyMark = QStringLiteral("x");

// Alphabetical as the operator reads names: letter case and accents do not scatter them.
void sortBelow(ChartTreeNode& node) {
  sortByName(node.children, [](const ChartTreeNode& child) { return child.text; });
  for (ChartTreeNode& child : node.children) sortBelow(child);
}

// The records of one kind, in the kind index's order; false when the chart could not be read
// (reported).
template <class F>
bool walkKind(const QString& kind, F&& visit) {
  // The walk runs in order of kind, so the first record of another kind ends it.
  return walkAccounts(AccountTypeIndex, kind, [&](const QString&, const AccountRecord& record) {
    if (record.AccountType != kind) return false;
    visit(record);
    return true;
  });
}

} // namespace

ChartTreeNode buildChartTree() {
  ChartTreeNode root{QStringLiteral("piano"), QStringLiteral("Piano dei conti"), {}};
  ChartTreeNode revenues{QStringLiteral("ricavi"), QStringLiteral("Ricavi"), {}};
  ChartTreeNode costs{QStringLiteral("costi"), QStringLiteral("Costi"), {}};

  const bool mastri = walkKind(MastroKind, [&](const AccountRecord& mastro) {
    ChartTreeNode node{mastro.MastroNumber + NodeKeyMark, mastro.AccountName, {}};
    if (mastro.AccountSide == RevenuesSide) revenues.children.push_back(std::move(node));
    if (mastro.AccountSide == CostsSide) costs.children.push_back(std::move(node));
  });
  if (!mastri) return root;

  // The pointers aim at elements of the two children vectors, so no mastro may be added or moved
  // until the conti are attached.
  std::map<QString, ChartTreeNode*> mastroNodes;
  for (ChartTreeNode* side : {&revenues, &costs})
    for (ChartTreeNode& mastro : side->children) mastroNodes.emplace(mastro.key, &mastro);
  const bool conti = walkKind(ContoKind, [&](const AccountRecord& conto) {
    const auto mastro = mastroNodes.find(conto.MastroNumber + NodeKeyMark);
    if (mastro == mastroNodes.end()) return;
    mastro->second->children.push_back({conto.FullAccountCode + NodeKeyMark, conto.AccountName, {}});
  });
  if (!conti) return root;

  // Sorting moves the nodes, so mastroNodes must not be used from here on.
  sortBelow(revenues);
  sortBelow(costs);
  root.children.push_back(std::move(revenues));
  root.children.push_back(std::move(costs));
  return root;
}

} // namespace zenfo
