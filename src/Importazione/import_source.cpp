/*
 * Recognises a file by its first bytes, opens it with mdbtools or FreeXL, and turns the tables of
 * either into field names and rows of text. openImportSource picks the reader and gives it out
 * only once its list of tables was read. streamTable then checks the declared size, sends the
 * field names, and sends each row after the reports on its cells; readTable collects that stream
 * in memory and depends on this order. Both readers write dates with the day first and decimals
 * with a comma.
 */
#include "Importazione/import_source.h"

#include "Importazione/table_size_check.h"

#include <QDate>
#include <QFile>

#include <freexl.h>
#include <mdbtools.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zenfo {

namespace {

// Access numbers come from the library with a point (or the locale's mark) before the decimals;
// the operator's fields take a comma.
QString withDecimalComma(QString text) {
  // Each point is replaced, so the text must be a bare number: 12.50 becomes 12,50, and one that
  // already has a comma stays as it is.
  return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The column types whose text gets a decimal comma and is reported as a number cell, unless
// shownThroughZeros pads it. Yes/no columns are left out although they come as digits.
bool isNumericColumn(int type) {
  switch (type) {
    case MDB_BYTE: case MDB_INT: case MDB_LONGINT: case MDB_MONEY: case MDB_FLOAT:
    case MDB_DOUBLE: case MDB_NUMERIC:
      return true;
    default:
      return false;
  }
}

} // namespace

// The format must be 1 to 30 zeros and nothing else, the number digits alone: 184 through 00000
// gives 00184, while 12.5, -3 or a format 0.00 gives nothing. Padding does not cut, so 123456
// through 00000 stays whole.
std::optional<QString> shownThroughZeros(const QString& number, const QString& format) {
  static const QRegularExpression zeros(QStringLiteral("^0{1,30}$"));
  static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
  if (!zeros.match(format).hasMatch() || !whole.match(number).hasMatch()) return std::nullopt;
  return number.rightJustified(format.size(), QLatin1Char('0'));
}

// A binary search by row alone, so numberCells must be in row order, as readTable leaves it; the 0
// given as column plays no part. A row without number cells gives an empty list.
QList<int> SourceTable::numberColumns(int row) const {
  const auto byRow = [](const SourceCell& a, const SourceCell& b) { return a.row < b.row; };
  const auto [from, to] = std::equal_range(numberCells.begin(), numberCells.end(), SourceCell{row, 0}, byRow);
  QList<int> columns;
  for (auto cell = from; cell != to; ++cell) columns << cell->column;
  return columns;
}

// The parse wants a real day and month, so a day 00 fails and gives an empty text, while
// 05/03/1998 comes back unchanged. It relies on the date format the AccessSource constructor sets.
QString accessDateText(const QString& libraryText) {
  const QDate date = QDate::fromString(libraryText.trimmed(), QStringLiteral("dd/MM/yyyy"));
  return date.isValid() ? libraryText.trimmed() : QString();
}

namespace {

// Owns the mdbtools handle and closes it once, hence no copies. readCatalogue must have succeeded
// before tables or streamTable, which walk the catalogue it fills.
class AccessSource final : public ImportSource {
 public:
  explicit AccessSource(MdbHandle* mdb) : mdb_(mdb) {
    // Both date formats follow the pattern accessDateText parses; with another one, dates would be
    // read as empty.
    mdb_set_date_fmt(mdb_, "%d/%m/%Y");
    mdb_set_shortdate_fmt(mdb_, "%d/%m/%Y");
    mdb_set_boolean_fmt_numbers(mdb_);
  }
  ~AccessSource() override { mdb_close(mdb_); }
  AccessSource(const AccessSource&) = delete;
  AccessSource& operator=(const AccessSource&) = delete;

  bool readCatalogue() { return mdb_read_catalog(mdb_, MDB_TABLE) != nullptr; }

  QStringList tables() const override {
    QStringList names;
    for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
      if (const auto* entry = userTable(i)) names << QString::fromUtf8(entry->object_name);
    }
    return names;
  }

  QString streamTable(const QString& name, const TableSink& sink) const override {
    for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
      auto* entry = userTable(i);
      if (entry == nullptr || QString::fromUtf8(entry->object_name) != name) continue;
      return readEntry(entry, sink);
    }
    return QStringLiteral("Tabella non trovata: %1").arg(name);
  }

 private:
  // Null for a catalogue entry that is no table or is a system table; both callers skip it and go
  // on with the next index.
  MdbCatalogEntry* userTable(unsigned i) const {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
    if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry)) return nullptr;
    return entry;
  }

  QString readEntry(MdbCatalogEntry* entry, const TableSink& sink) const {
    MdbTableDef* table = mdb_read_table(entry);
    if (table == nullptr || mdb_read_columns(table) == nullptr) {
      if (table != nullptr) mdb_free_tabledef(table);
      return unreadableTableText(QString::fromUtf8(entry->object_name));
    }
    const unsigned columnCount = table->num_cols;
    TableSizeCheck size(QString::fromUtf8(entry->object_name), false);
    // The declared counts are checked before a buffer is set aside for each column; the rows are
    // checked again one by one as they arrive, below.
    if (QString refusal = size.declared(table->num_rows, columnCount); !refusal.isEmpty()) {
      mdb_free_tabledef(table);
      return refusal;
    }
    size.fields(columnCount);
    // mdb_fetch_row writes into these buffers and lengths through the pointers bound below, so
    // none of them may be resized or moved until the last row is fetched. The library numbers
    // bound columns from 1, hence c + 1.
    std::vector<std::vector<char>> values(columnCount, std::vector<char>(mdb_->bind_size + 1));
    std::vector<int> lengths(columnCount);
    std::vector<int> types(columnCount);
    std::vector<QString> formats(columnCount);
    QStringList fields;
    for (unsigned c = 0; c < columnCount; ++c) {
      const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
      fields << QString::fromUtf8(column->name);
      types[c] = column->col_type;
      // A column without this property keeps an empty format, which shownThroughZeros refuses.
      if (const char* format = mdb_col_get_prop(column, "Format")) formats[c] = QString::fromUtf8(format);
      mdb_bind_column(table, static_cast<int>(c) + 1, values[c].data(), &lengths[c]);
    }
    sink.fields(fields);
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
      QStringList row;
      row.reserve(static_cast<qsizetype>(columnCount));
      for (unsigned c = 0; c < columnCount; ++c) {
        // Pictures and other binary values have no text to show.
        if (lengths[c] <= 0 || types[c] == MDB_OLE || types[c] == MDB_BINARY) {
          row << QString();
          continue;
        }
        QString text = QString::fromUtf8(values[c].data(), lengths[c]);
        if (types[c] == MDB_DATETIME) {
          row << accessDateText(text);
          // A cell with no value was dealt with above by its length, so an empty text here means
          // the source holds a date that could not be read.
          if (row.back().isEmpty() && sink.unreadableDate) sink.unreadableDate(int(c));
        } else if (!isNumericColumn(types[c])) {
          row << text;
        } else if (const std::optional<QString> shown = shownThroughZeros(text, formats[c])) {
          // The zeros are back in the text, so the cell is not reported as a number.
          row << *shown;
        } else {
          row << withDecimalComma(std::move(text));
          if (sink.numberCell) sink.numberCell(int(c));
        }
      }
      // The refused row is not sent, though its cells may have been reported already; the rows
      // before it have gone to the sink.
      if (QString refusal = size.row(row); !refusal.isEmpty()) {
        mdb_free_tabledef(table);
        return refusal;
      }
      sink.row(std::move(row));
    }
    mdb_free_tabledef(table);
    return QString();
  }

  MdbHandle* mdb_;
};

// Whole values below 1e15 in size are written digit by digit, because the general format could
// give a long code an exponent; the bound also keeps the cast within long long. 184.0 gives 184
// and 12.5 gives 12,5.
QString excelNumber(double value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
    return QString::number(static_cast<long long>(value));
  }
  return withDecimalComma(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

// FreeXL gives dates as "yyyy-mm-dd", with " hh:mm:ss" after them for a date and time.
QString excelDate(const char* text) {
  // 2021-03-05 10:20:00 becomes 05/03/2021 10:20:00: the first ten characters are rewritten and
  // the rest is kept. A text that does not begin with a date is returned unchanged.
  const QString value = QString::fromUtf8(text);
  const QDate date = QDate::fromString(value.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!date.isValid()) return value;
  return date.toString(QStringLiteral("dd/MM/yyyy")) + value.mid(10);
}

// FreeXL gives a number cell's value without the format it is shown through, so the zeros a
// "00000" format shows before it are not to be had here: the cell is told as a number instead.
bool isExcelNumber(const FreeXL_CellValue& cell) {
  return cell.type == FREEXL_CELL_INT || cell.type == FREEXL_CELL_DOUBLE;
}

QString excelCell(const FreeXL_CellValue& cell) {
  switch (cell.type) {
    case FREEXL_CELL_INT: return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: return excelNumber(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME: return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: return excelDate(cell.value.text_value);
    default: return {};
  }
}

// Owns the FreeXL handle. readSheetNames must come first, since a sheet is found by its place in
// sheets_. Reading selects the active sheet on the handle, so two reads of one source must not
// overlap.
class ExcelSource final : public ImportSource {
 public:
  explicit ExcelSource(const void* handle) : handle_(handle) {}
  ~ExcelSource() override { freexl_close(handle_); }
  ExcelSource(const ExcelSource&) = delete;
  ExcelSource& operator=(const ExcelSource&) = delete;

  bool readSheetNames() {
    unsigned count = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return false;
    for (unsigned i = 0; i < count; ++i) {
      const char* name = nullptr;
      if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK) {
        return false;
      }
      sheets_ << QString::fromUtf8(name);
    }
    return true;
  }

  QStringList tables() const override { return sheets_; }

  // The first row holds the field names; a column without one is named by its number.
  QString streamTable(const QString& name, const TableSink& sink) const override {
    // The place in sheets_ is the workbook's own sheet index, because readSheetNames stores one
    // name for each index and gives up at the first failure.
    const auto index = sheets_.indexOf(name);
    unsigned rows = 0;
    unsigned short columns = 0;
    if (index < 0 || freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK) {
      return unreadableSheetText(name);
    }
    // A sheet declared past the caps is refused before a cell of it is read.
    TableSizeCheck size(name, true);
    if (QString refusal = size.declared(rows, columns); !refusal.isEmpty()) return refusal;
    size.fields(columns);
    FreeXL_CellValue cell;
    QStringList fields;
    for (unsigned short c = 0; c < columns; ++c) {
      QString field;
      if (rows > 0 && freexl_get_cell_value(handle_, 0, c, &cell) == FREEXL_OK) field = excelCell(cell);
      fields << (field.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : field);
    }
    sink.fields(fields);
    // Sheet row 1 becomes table row 0, as the headings are not counted.
    for (unsigned r = 1; r < rows; ++r) {
      QStringList row;
      row.reserve(columns);
      for (unsigned short c = 0; c < columns; ++c) {
        // A cell that cannot be read becomes an empty text, so later cells keep their columns. Its
        // type is looked at only after a successful read, as a failed call need not have filled
        // it.
        const bool read = freexl_get_cell_value(handle_, r, c, &cell) == FREEXL_OK;
        row << (read ? excelCell(cell) : QString());
        if (read && isExcelNumber(cell) && sink.numberCell) sink.numberCell(c);
      }
      if (QString refusal = size.row(row); !refusal.isEmpty()) return refusal;
      sink.row(std::move(row));
    }
    return QString();
  }

 private:
  const void* handle_;
  QStringList sheets_;
};

} // namespace

// Cell reports come before their row, so the count of rows held is the index of the row about to
// arrive: with 3 rows stored, a report is filed under row 3. This also keeps numberCells in the
// order numberColumns searches. A read refused midway leaves the earlier rows in the table, so ask
// ok() before using it.
SourceTableRead ImportSource::readTable(const QString& name) const {
  SourceTableRead read;
  read.failure = streamTable(name, {[&](const QStringList& fields) { read.table.fields = fields; },
                                    [&](QStringList&& row) { read.table.rows.push_back(std::move(row)); },
                                    [&](int column) {
                                      read.table.unreadableDates.push_back({int(read.table.rows.size()), column});
                                    },
                                    [&](int column) {
                                      read.table.numberCells.push_back({int(read.table.rows.size()), column});
                                    }});
  return read;
}

QString unreadableDateNote(const QString& field) {
  return QStringLiteral("La data del campo %1 non è leggibile (fuori dall'intervallo ammesso): importata vuota")
      .arg(field);
}

QString unreadableTableText(const QString& table) {
  return QStringLiteral("Impossibile leggere la tabella %1").arg(table);
}

QString unreadableSheetText(const QString& sheet) {
  return QStringLiteral("Impossibile leggere il foglio %1").arg(sheet);
}

SourceKind sourceKindOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return SourceKind::None;
  const QByteArray head = file.read(32);
  if (head.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))) return SourceKind::Excel;
  // Both engine names are 15 characters long and begin after four bytes; a shorter file yields a
  // shorter text that matches neither.
  const QByteArray engine = head.mid(4, 15);
  if (engine == "Standard Jet DB" || engine == "Standard ACE DB") return SourceKind::Access;
  return SourceKind::None;
}

// A source whose list of tables cannot be read is destroyed here, which closes its handle. Each
// failure ends with no source and the same text.
OpenedSource openImportSource(const QString& path) {
  OpenedSource opened;
  const QByteArray localPath = QFile::encodeName(path);
  switch (sourceKindOf(path)) {
    case SourceKind::Access:
      if (MdbHandle* mdb = mdb_open(localPath.constData(), MDB_NOFLAGS)) {
        auto source = std::make_unique<AccessSource>(mdb);
        if (source->readCatalogue()) opened.source = std::move(source);
      }
      break;
    case SourceKind::Excel: {
      const void* handle = nullptr;
      const bool ok = freexl_open(localPath.constData(), &handle) == FREEXL_OK;
      if (ok) {
        auto source = std::make_unique<ExcelSource>(handle);
        if (source->readSheetNames()) opened.source = std::move(source);
      } else if (handle != nullptr) {
        // A failed open can still leave a handle, and no ExcelSource owns it yet.
        freexl_close(handle);
      }
      break;
    }
    case SourceKind::None:
      break;
  }
  if (!opened.source) opened.failure = UnreadableSourceText;
  return opened;
}

} // namespace zenfo
