// LISTAPC "Lista piano dei conti": the chart as a tree, built once as the window opens. A node
// clicked puts its text on the clipboard, to be pasted into another window.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class LISTAPC : public Form {
 public:
  static constexpr char WindowName[] = "LISTAPC";
  LISTAPC();

 protected:
  void load() override;
};

} // namespace zenfo
