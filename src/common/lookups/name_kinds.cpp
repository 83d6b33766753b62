/*
 * Holds the rules that differ by kind of name: the lookup window, the message for an unknown name
 * and the account types accepted. The chart's lists, type-ahead and name finds filter entries
 * through acceptsAccountType, so a change there alters what they all offer or find.
 */
#include "common/lookups/name_kinds.h"

namespace zenfo {

QString lookupWindowName(NameKind kind) {
  switch (kind) {
    case NameKind::ChartEntry: return QStringLiteral("ricerca1");
    case NameKind::Customer: return QStringLiteral("ricerca2");
    case NameKind::Supplier:
    case NameKind::SupplierOrAgent: return QStringLiteral("ricerca3");
    case NameKind::Account: return QStringLiteral("ricerca5");
    case NameKind::GroupOrAccount: return QStringLiteral("ricerca9");
    case NameKind::Asset: return QStringLiteral("ricercab");
  }
  return {};
}

// Supplier or agent is offered as suppliers alone, though acceptsAccountType takes agents for it
// too.
NameKind offeredKind(NameKind kind) { return kind == NameKind::SupplierOrAgent ? NameKind::Supplier : kind; }

bool isChartKind(NameKind kind) { return kind != NameKind::Asset; }

QString unknownNameMessage(NameKind kind, const QString& name) {
  const auto missing = [&](const char* what) {
    // Both texts go in with one arg call, so a "%2" inside the name stays as typed.
    return QStringLiteral("\"%1\" non è %2").arg(name, QString::fromUtf8(what));
  };
  switch (kind) {
    case NameKind::ChartEntry: return missing("nel piano dei conti");
    case NameKind::Customer: return missing("un cliente del piano dei conti");
    case NameKind::Supplier: return missing("un fornitore del piano dei conti");
    case NameKind::Account: return missing("un conto del piano dei conti");
    case NameKind::GroupOrAccount: return missing("un mastro o un conto del piano dei conti");
    case NameKind::SupplierOrAgent: return missing("un fornitore o un agente del piano dei conti");
    case NameKind::Asset: return missing("un bene dell'archivio dei beni ammortizzabili");
  }
  return {};
}

// The comparison is exact and case-sensitive: "cc" is an account and "c" a customer, so neither
// passes for the other.
bool acceptsAccountType(NameKind kind, const QString& accountType) {
  switch (kind) {
    case NameKind::ChartEntry: return true;
    case NameKind::Customer: return accountType == QLatin1String("c");
    case NameKind::Supplier: return accountType == QLatin1String("f");
    case NameKind::Account: return accountType == QLatin1String("cc");
    case NameKind::GroupOrAccount:
      return accountType == QLatin1String("m") || accountType == QLatin1String("cc");
    case NameKind::SupplierOrAgent:
      return accountType == QLatin1String("f") || accountType == QLatin1String("ag");
    // Assets carry no account type; their list uses its own test, which takes every entry.
    case NameKind::Asset: return false;
  }
  return false;
}

} // namespace zenfo
