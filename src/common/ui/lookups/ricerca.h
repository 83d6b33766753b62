// The six lookup lists. Each shows the names of one kind from LookupText on and hands the
// chosen one back in LookupResult (lookup_window.h). They open modally by their window names
// through the window registry (registerLookupWindows), which is how the name fields show them.
//
//   ricerca1  every entry of the chart of accounts     ricerca5  accounts ("cc")
//   ricerca2  customers ("c")                          ricerca9  groups and accounts ("m", "cc")
//   ricerca3  suppliers ("f")                          ricercab  the company's assets
#pragma once

#include "common/ui/lookups/lookup_window.h"
#include "common/lookups/name_kinds.h"

namespace zenfo {

// A list of the chart of accounts ("pc", open while a company is in use).
class ChartLookupWindow : public LookupWindow {
 protected:
  ChartLookupWindow(const QString& name, NameKind kind);
};

class ricerca1 : public ChartLookupWindow {
 public:
  static constexpr char WindowName[] = "ricerca1";
  ricerca1() : ChartLookupWindow(WindowName, NameKind::ChartEntry) {}
};

class ricerca2 : public ChartLookupWindow {
 public:
  static constexpr char WindowName[] = "ricerca2";
  ricerca2() : ChartLookupWindow(WindowName, NameKind::Customer) {}
};

class ricerca3 : public ChartLookupWindow {
 public:
  static constexpr char WindowName[] = "ricerca3";
  ricerca3() : ChartLookupWindow(WindowName, NameKind::Supplier) {}
};

class ricerca5 : public ChartLookupWindow {
 public:
  static constexpr char WindowName[] = "ricerca5";
  ricerca5() : ChartLookupWindow(WindowName, NameKind::Account) {}
};

class ricerca9 : public ChartLookupWindow {
 public:
  static constexpr char WindowName[] = "ricerca9";
  ricerca9() : ChartLookupWindow(WindowName, NameKind::GroupOrAccount) {}
};

// The asset descriptions, under the heading "Descrizione".
class ricercab : public LookupWindow {
 public:
  static constexpr char WindowName[] = "ricercab";
  ricercab();
};

// Registers the six under their own names, modal.
void registerLookupWindows();

} // namespace zenfo
