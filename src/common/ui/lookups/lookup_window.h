// The window every lookup list is: a list of names, `List1`, filled as the window loads, from
// which Enter or a double click hands the selected name back in LookupResult, while Esc and the
// close box hand back the empty text. The six lists themselves are in ricerca.h.
#pragma once

#include "common/ui/forms/form.h"

#include <QStringList>
#include <functional>

namespace zenfo {

class LookupWindow : public Form {
 public:
  using NameReader = std::function<QStringList()>;

 protected:
  LookupWindow(FormSpec spec, const ControlTable& controls, NameReader readNames);
  void load() override;

 private:
  void choose();
  void giveUp();

  NameReader readNames_;
};

// The description of a lookup window: a small modal box with no title text, named `spokenTitle`
// for a screen reader.
FormSpec lookupWindowSpec(const QString& name, const QString& spokenTitle, int width, int height);

// The list line of every lookup window: "Courier New" 9.75 points.
ControlSpec lookupListControl(int left, int top, int width, int height);

} // namespace zenfo
