// What the lookup lists show: the names of one kind, in name order, from the text the operator
// typed on. The windows (ricerca.h) show these lines; the reading is here, without widgets.
#pragma once

#include "common/lookups/name_kinds.h"

#include <QString>
#include <QStringList>

namespace zenfo {

// How far a list reads past its starting place. The lists of every entry and of groups and
// accounts look at a fixed number of entries whatever their kinds; the lists of one kind read
// on, past entries of other kinds, until they hold a full page of names.
inline constexpr int FixedLookupReads = 101;
inline constexpr int LookupPageNames = 100;

// The names of `kind` on the chart ("pc") in the order a reader expects (compareNames: letter
// case and accents do not separate names) from `from` on: "ros", "ROS" and "rossi" list from
// "Rossi Maria", "citt" from "Città Srl". The entries named as `from` (letter case and accents
// aside) come first; then the entries that follow in that order. The start of the index is
// checked first and a failure reported (reading, "piano conti", at the list's position), as is
// a reading of the names that fails, which lists nothing.
QStringList chartLookupNames(NameKind kind, const QString& from);

// The asset descriptions in the same order from `from` on: the assets named as `from`, then the
// descriptions of the next FixedLookupReads entries. The asset file is opened (and created, when
// missing) for the reading and closed again, unless it was open already.
QStringList assetLookupNames(const QString& from);

// A list line shows every "&" of a name doubled, and a chosen line turns back into the name.
QString listItemText(const QString& name);
QString nameFromListItem(const QString& item);

} // namespace zenfo
