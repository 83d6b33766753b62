// The files the import tool reads customers and suppliers from: an Access archive (.mdb) or an
// Excel workbook (.xls). A source lists its tables and gives one table as field names and rows of
// texts, the way the main window shows them in its grid.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zenfo {

struct SourceTable {
  QStringList fields;              // in the source's order
  std::vector<QStringList> rows;   // each as long as `fields`
};

struct SourceTableRead {
  SourceTable table;
  QString failure;  // empty when the table was read
  bool ok() const { return failure.isEmpty(); }
};

class ImportSource {
 public:
  virtual ~ImportSource() = default;
  // Access: the user tables in catalogue order; Excel: the sheets by name, in workbook order.
  virtual QStringList tables() const = 0;
  // The table is found by its name in the source's own catalogue, never through a query text,
  // so any character in the name is harmless.
  virtual SourceTableRead readTable(const QString& name) const = 0;
};

// A date of an Access archive as the reading library writes it ("dd/mm/yyyy"). A value outside
// the library's range (before 1900, the year 9999) comes as a date that cannot be ("00/01/1900"):
// it is read as empty, never imported as that text.
QString accessDateText(const QString& libraryText);

inline const QString UnreadableSourceText =
    QStringLiteral("Il file non è un archivio Access o una cartella Excel leggibile");

struct OpenedSource {
  std::unique_ptr<ImportSource> source;
  QString failure;  // empty when opened
};

// Recognises the file by its content, not its name: anything that is neither an Access archive
// nor a BIFF workbook (an .xlsx included) is refused with UnreadableSourceText.
OpenedSource openImportSource(const QString& path);

} // namespace zenfo
