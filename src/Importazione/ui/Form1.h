// The import tool's main window, Form1 "Importazione dati": the source file and its table, the
// company and year to import into, the column map, and the run of rows through RCLIENTE or
// regforn.
#pragma once

#include "Importazione/import_rows.h"
#include "Importazione/source_reader.h"
#include "Importazione/source_table_model.h"
#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"

namespace zenfo::importazione {

class Form1 : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "Form1";
  Form1();

  // The file of the last successful "Connetti".
  const QString& SourcePath() const { return sourcePath_; }

  void ConnectSource();
  void LoadSourceTable();
  void ListArchiveYears();

 protected:
  void load() override;
  bool queryClose() override;

 private:
  bool excelChosen() const;
  void chooseSourceKind();
  void browse();
  void clearGrid();
  void importRows();
  ColumnMap columnMap() const;

  FieldBindings<ColumnMap> columns_{*this};  // "FF(i)": the column of imported field i
  QString sourcePath_;
  SourceTableModel* table_;  // what "Grid1" shows, the table chosen
  SourceReader reader_;    // the source of sourcePath_
  ReaderStandby standby_;  // the reader for the next file picked
};

} // namespace zenfo::importazione
