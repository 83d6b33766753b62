// The files the import tool reads customers and suppliers from: an Access archive (.mdb) or an
// Excel workbook (.xls). A source lists its tables and gives one table as field names and rows of
// texts, the way the main window shows them in its grid.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zenfo {

// A cell of a table read, both counted from 0.
struct SourceCell {
  int row = 0;
  int column = 0;
  bool operator==(const SourceCell&) const = default;
};

struct SourceTable {
  QStringList fields;              // in the source's order
  std::vector<QStringList> rows;   // each as long as `fields`
  // Dates the source holds that the reading library cannot give (out of its range): their cells
  // are empty, and the rows say so.
  std::vector<SourceCell> unreadableDates;
  // Cells that hold a number, row by row: their text is the number's digits, so a code the office
  // typed as a number (00184) has lost the zeros it is shown with (184), unless a format of zeros
  // the reader could see gave them back, in which case the cell is not listed.
  std::vector<SourceCell> numberCells;

  // The columns of the row's number cells.
  [[nodiscard]] QList<int> numberColumns(int row) const;
};

struct SourceTableRead {
  SourceTable table;
  QString failure;         // empty when the table was read
  bool cancelled = false;  // the operator gave the read up: nothing read, nothing to say
  bool ok() const { return failure.isEmpty() && !cancelled; }
};

// Where a table's rows go as they are read: its field names once, then each row.
struct TableSink {
  std::function<void(const QStringList& fields)> fields;
  std::function<void(QStringList&& row)> row;
  // A date cell (its column) of the row about to be given, read as empty because the library
  // cannot give its value; may be left empty.
  std::function<void(int column)> unreadableDate = {};
  // A cell (its column) of the row about to be given that holds a number; may be left empty.
  std::function<void(int column)> numberCell = {};
};

class ImportSource {
 public:
  virtual ~ImportSource() = default;
  // Access: the user tables in catalogue order; Excel: the sheets by name, in workbook order.
  virtual QStringList tables() const = 0;
  // The table is found by its name in the source's own catalogue, never through a query text,
  // so any character in the name is harmless.
  SourceTableRead readTable(const QString& name) const;
  // The same, row by row into `sink`; the failure, or an empty text once every row was given.
  [[nodiscard]] virtual QString streamTable(const QString& name, const TableSink& sink) const = 0;
};

// A date of an Access archive as the reading library writes it ("dd/mm/yyyy"). A value outside
// the library's range (before 1900, the year 9999) comes as a date that cannot be ("00/01/1900"):
// it is read as empty, never imported as that text.
QString accessDateText(const QString& libraryText);

// A whole number of an Access column shown through a format of zeros ("00000"): its digits with
// the zeros the format shows before them, as the office sees the value. Nothing for any other
// format, or for a value that is no whole number.
[[nodiscard]] std::optional<QString> shownThroughZeros(const QString& number, const QString& format);

// What a row's cells say of a date of theirs read as empty.
QString unreadableDateNote(const QString& field);

inline const QString UnreadableSourceText =
    QStringLiteral("Il file non è un archivio Access o una cartella Excel leggibile");

// What a table or a sheet that cannot be read is reported with.
QString unreadableTableText(const QString& table);
QString unreadableSheetText(const QString& sheet);

// The kind of source by its first bytes; None for anything else or a file that cannot be read.
enum class SourceKind { None, Access, Excel };
SourceKind sourceKindOf(const QString& path);

struct OpenedSource {
  std::unique_ptr<ImportSource> source;
  QString failure;  // empty when opened
};

// Recognises the file by its content, not its name: anything that is neither an Access archive
// nor a BIFF workbook (an .xlsx included) is refused with UnreadableSourceText.
OpenedSource openImportSource(const QString& path);

} // namespace zenfo
