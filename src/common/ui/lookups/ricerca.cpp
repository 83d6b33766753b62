/*
 * Builds the lookup windows by giving their shared base a size, a control table and a name reader.
 * The chart windows differ in the kind passed, which picks both the names read and the wording for
 * a screen reader. The asset window brings its own reader and a heading above its list.
 */
#include "common/ui/lookups/ricerca.h"

#include "common/fixed_font.h"
#include "common/ui/forms/window_commands.h"
#include "common/globals.h"
#include "common/lookups/lookup_lists.h"

namespace zenfo {

namespace {

// The list leaves 120 on each side of the window: 120 + 4095 + 120 = 4335 across and 120 + 1920 +
// 120 = 2160 down.
ControlTable chartLookupControls() { return {lookupListControl(120, 120, 4095, 1920)}; }

// The heading ends at 120 + 240 = 360, where the list begins, so moving one means moving the
// other.
ControlTable assetLookupControls() {
  return {
      ctl::label(QStringLiteral("Label1"), QStringLiteral("Descrizione").leftJustified(30), 180, 120, 4335, 240)
          .font(FixedFontFamily, 9.75),
      lookupListControl(120, 360, 4455, 1920),
  };
}

// What the list of a window with neither title nor caption offers, for a screen reader.
QString listName(NameKind kind) {
  switch (kind) {
    case NameKind::ChartEntry: return QStringLiteral("Piano dei conti");
    case NameKind::Customer: return QStringLiteral("Clienti");
    case NameKind::Supplier:
    case NameKind::SupplierOrAgent: return QStringLiteral("Fornitori");
    case NameKind::Account: return QStringLiteral("Conti");
    case NameKind::GroupOrAccount: return QStringLiteral("Mastri e conti");
    case NameKind::Asset: return QStringLiteral("Beni");
  }
  // A kind with no case above gets an empty name.
  return {};
}

} // namespace

// The reader looks at LookupText when it runs, not when the window is made, so the text must be in
// place before the window loads.
ChartLookupWindow::ChartLookupWindow(const QString& name, NameKind kind)
    : LookupWindow(lookupWindowSpec(name, QStringLiteral("Ricerca facilitata: ") + listName(kind), 4335, 2160),
                   chartLookupControls(),
                   [kind] { return chartLookupNames(kind, LookupText); }) {
  control("List1")->setAccessibleName(listName(kind));
}

ricercab::ricercab()
    : LookupWindow(lookupWindowSpec(WindowName, QStringLiteral("Ricerca facilitata: ") + listName(NameKind::Asset), 4695,
                                    2400),
                   assetLookupControls(),
                   [] { return assetLookupNames(LookupText); }) {}

void registerLookupWindows() {
  registerNamedWindow<ricerca1>(OpenMode::Modal);
  registerNamedWindow<ricerca2>(OpenMode::Modal);
  registerNamedWindow<ricerca3>(OpenMode::Modal);
  registerNamedWindow<ricerca5>(OpenMode::Modal);
  registerNamedWindow<ricerca9>(OpenMode::Modal);
  registerNamedWindow<ricercab>(OpenMode::Modal);
}

} // namespace zenfo
