// Parges "Parametri di gestione": the settings every window shares (the parameter record) and the
// single-user or network choice ("rr"), on six tabs. "OK" saves both, puts the look of the
// main window and the print settings in force at once and closes the window.
#pragma once

#include "archives/management_parameters.h"
#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"

namespace zenfo {

class Parges : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "Parges";
  Parges();

 protected:
  void load() override;

 private:
  void fillFontList();
  void showNetworkControls();
  void showColour(int32_t colour);
  void chooseColour();
  void chooseServerProgram();
  void chooseMailProgram();
  void pickImageFolder();
  void applyStyleColours();
  ManagementParameters values() const;
  void save();

  int32_t colour_ = 0;
  FieldBindings<ManagementParameters> fields_;
  // Record "1" as the window read it: a save writes only what was changed from it.
  ParamRecord loaded_;
};

} // namespace zenfo
