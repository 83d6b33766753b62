// The kinds of name a name field takes: which entries of the chart of accounts (or the asset
// file) it accepts, and the lookup list F5 shows for it.
#pragma once

#include <QString>

namespace zenfo {

enum class NameKind {
  ChartEntry,      // every entry of the chart: groups, accounts, customers, suppliers (ricerca1)
  Customer,        // type "c" (ricerca2)
  Supplier,        // type "f" (ricerca3)
  Account,         // type "cc" (ricerca5)
  GroupOrAccount,  // types "m" and "cc" (ricerca9)
  SupplierOrAgent, // types "f" and "ag" are accepted; F5 and the type-ahead offer suppliers only
  Asset,           // a description in the company's asset file (ricercab)
};

// The window name of the kind's lookup list, as registered by registerLookupWindows.
QString lookupWindowName(NameKind kind);

// The kind whose names the lookup list and the type-ahead offer for a field of `kind`: the
// withholding payees are typed as suppliers or agents, but only suppliers are ever proposed.
NameKind offeredKind(NameKind kind);

// True for the kinds read from the chart of accounts, false for assets.
bool isChartKind(NameKind kind);

// Why a field of `kind` refuses `name`: the name is no entry of the kind.
QString unknownNameMessage(NameKind kind, const QString& name);

// Whether a chart entry of `accountType` is of the kind. Types compare exactly: "C" or "cc " is
// no customer and no account.
bool acceptsAccountType(NameKind kind, const QString& accountType);

} // namespace zenfo
