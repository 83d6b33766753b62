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

NameKind offeredKind(NameKind kind) { return kind == NameKind::SupplierOrAgent ? NameKind::Supplier : kind; }

bool isChartKind(NameKind kind) { return kind != NameKind::Asset; }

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
    case NameKind::Asset: return false;
  }
  return false;
}

} // namespace zenfo
