// CommonDialog1: the main window's font dialog, shown by the notes pop-up's "Font". It keeps
// what it held at its last use: what the caller does not preset shows as it was left.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "shell/ui/notes_font.h"

namespace zenfo {

class CommonDialog1 : public Form {
  Q_OBJECT

 public:
  CommonDialog1();

  // The values the dialog holds between uses.
  static FontChoice& held();
  // Whether the last use ended with "OK".
  static bool confirmed();

 protected:
  void load() override;

 private:
  void chooseColour();
  void showColour(const QColor& colour);
  void accept();

  QColor colour_;
  FieldBindings<FontChoice> fields_;
};

} // namespace zenfo
