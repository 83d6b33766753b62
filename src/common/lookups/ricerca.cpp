/*
 * Builds the F5 lookup windows and registers them as modal. Each constructor gives its base a
 * size, a control table and a callback that fetches the names. The callback reads LookupText when
 * it runs, not when the window is built.
 */
#include "common/lookups/ricerca.h"

#include "common/forms/window_commands.h"
#include "common/globals.h"
#include "common/lookups/lookup_lists.h"

namespace zenfo {

namespace {

ControlTable chartLookupControls() { return {LookupListControl(120, 120, 4095, 1920)}; }

// The heading ends at 120 + 240 = 360, where the list begins; 360 + 1920 plus a 120 margin gives
// ricercab's height of 2400.
ControlTable assetLookupControls() {
  return {
      ctl::label(QStringLiteral("Label1"), QStringLiteral("Descrizione").leftJustified(30), 180, 120, 4335, 240)
          .font(QStringLiteral("Courier New"), 9.75),
      LookupListControl(120, 360, 4455, 1920),
  };
}

} // namespace

ChartLookupWindow::ChartLookupWindow(const QString& name, NameKind kind)
    : LookupWindow(LookupWindowSpec(name, 4335, 2160), chartLookupControls(),
                   [kind] { return ChartLookupNames(kind, LookupText); }) {}

ricercab::ricercab()
    : LookupWindow(LookupWindowSpec(WindowName, 4695, 2400), assetLookupControls(),
                   [] { return AssetLookupNames(LookupText); }) {}

void RegisterLookupWindows() {
  RegisterNamedWindow<ricerca1>(OpenMode::Modal);
  RegisterNamedWindow<ricerca2>(OpenMode::Modal);
  RegisterNamedWindow<ricerca3>(OpenMode::Modal);
  RegisterNamedWindow<ricerca5>(OpenMode::Modal);
  RegisterNamedWindow<ricerca9>(OpenMode::Modal);
  RegisterNamedWindow<ricercab>(OpenMode::Modal);
}

} // namespace zenfo
