// REGSCA "Registrazione scadenzario": registers one due date typed by hand, for a customer or a
// supplier, and stays open emptied for the next one.
//
// REGSCA2, its twin under the same caption, registers the rest of a partial payment: the
// payment window shows it modally, filled from the Residual* globals; its date fields keep the
// date they hold when entered, and it closes after one registration.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "duedates/due_date_entry.h"

namespace zenfo {

class REGSCA : public Form {
 public:
  static constexpr char WindowName[] = "REGSCA";
  REGSCA();

 protected:
  enum class Variant { Manual, Residual };
  explicit REGSCA(Variant variant);
  void load() override;

 private:
  void showPartyKind();
  void registerEntry();

  Variant variant_;
  FieldBindings<DueDateEntry> fields_;
};

class REGSCA2 : public REGSCA {
 public:
  static constexpr char WindowName[] = "REGSCA2";
  REGSCA2();

 protected:
  void load() override;
};

} // namespace zenfo
