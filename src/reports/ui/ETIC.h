// ETIC "Etichette": sheets of address labels, five typed lines on every label or the addresses of
// the customers or suppliers chosen, with layouts saved to and opened from "*.eti" files.
#pragma once

#include <functional>

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "reports/label_layout.h"

namespace zenfo {

class ETIC : public Form {
 public:
  static constexpr char WindowName[] = "ETIC";
  ETIC();

  void FillCustomerList();
  void FillSupplierList();
  void PrintTypedLabels();
  void PrintNameLabels();
  void ShowLabelPreview();
  void SaveLabelLayout();
  void LoadLabelLayout();
  // The labels of the selected names, `text7` of each in a row.
  QStringList BuildNameLabels() const;

 protected:
  void load() override;

 private:
  void manualSource();
  void nameSource(int source, const QString& caption);
  void paperChosen(bool custom);
  void chooseFont();
  void showFont();
  void toggleSelection();
  void print();
  void fillNameList(const QString& accountType);
  void printLabels(const std::function<QStringList()>& labelTexts);

  LabelLayout layout() const;
  void showLayout(const LabelLayout& layout);
  int number(const QString& field) const;

  FieldBindings<LabelSheetEntry> fields_;
  LabelFont font_;
};

} // namespace zenfo
