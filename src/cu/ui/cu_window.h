// The certification window, one design for both editions (CU2015, CU2016): its control table,
// its field rules, the payee list and its row commands. What differs between the editions comes
// from the edition's table (cu/cu_edition.h).
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "cu/cu_cover.h"
#include "cu/cu_file.h"
#include "cu/cu_edition.h"
#include "cu/cu_payee_rows.h"

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace zenfo {

class CuWindow : public Form {
 public:
  const CuEdition& edition() const { return edition_; }

  // The cover as the window holds it now (what the telematic file and the work files take).
  CuCoverValues coverValues() const;
  void showCoverValues(const CuCoverValues& values);
  // The payee list's rows in list order.
  std::vector<CuPayeeRow> payeeRows() const;
  int payeeRowCount() const;
  // Appends rows after those in the list, drawing suspended.
  void appendPayeeRows(const std::vector<CuPayeeRow>& rows);
  // Replaces every row of the list (its columns stay).
  void replacePayeeRows(const std::vector<CuPayeeRow>& rows);

  void SetUpPayeeColumns();
  // Fills the payee's fields from the row at `position` (from 1); nothing for no such row.
  void ShowPayeeRow(int position);
  void AddPayeeRow();
  void ChangePayeeRow();
  void DeletePayeeRow();

  // "Salva", "Apri", "Sfoglia", "Carica dati".
  void SaveCuWork();
  void LoadCuWork();
  void ChooseCuPrintFile();
  void WriteCuFile();
  void PrintCuFromFile();
  CuFileInput fileInput() const;
  void ImportWithholdingData();

 protected:
  explicit CuWindow(const CuEdition& edition);
  void load() override;

 private:
  QTreeWidget* payeeList() const;
  QTreeWidgetItem* firstSelectedRow() const;
  void writeRow(QTreeWidgetItem* item, const CuPayeeRow& row) const;
  CuPayeeRow rowOf(const QTreeWidgetItem* item) const;
  PayeeFields payeeFields() const { return payee_.read(); }
  void showPayeeFields(const PayeeFields& fields);
  void finishRowCommand(CuRowCommand command, const PayeeFields& fields);

  void fillLists();
  void fillPayeeList();
  void MakeCu2016Folders();
  void bindFields();
  void useFieldRules();
  LeaveResult leaveAgentFiscalCode();
  void showDestination();
  void communicationKindChosen();

  const CuEdition& edition_;
  PayeeLists lists_;
  FieldBindings<PayeeFields> payee_;
  FieldBindings<CuCoverValues> cover_;
  bool shownBySelection_ = false;
};

} // namespace zenfo
