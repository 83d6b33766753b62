/*
 * Holds the column tables of the seven quadri and the table model that keeps one quadro's rows.
 * Rows enter through append or replaceRows, and both pass them through shaped, so that once the
 * columns are set a row has one cell for each column after the first. Column 0 is the row's own
 * text, so column c is found in cells[c - 1] throughout. Changes to the rows or columns are
 * announced to the views with the model's begin and end calls or dataChanged.
 */
#include "spesometro/working_list.h"

namespace zenfo {

namespace {

constexpr auto L = CellAlignment::Left;
constexpr auto Mid = CellAlignment::Centre;
constexpr auto Rgt = CellAlignment::Right;

WorkingColumn column(const char* heading, int width, CellAlignment heading_, CellAlignment cell, bool read) {
  return {QString::fromUtf8(heading), width, heading_, cell, read};
}

// The trailing column no operation fills.
const WorkingColumn Trailing = column("", 30, L, L, false);

// The ten columns FN and SE start with. What follows differs: "Data" is column 10 in FN but column
// 11 in SE, where the VAT identifier comes before it.
std::vector<WorkingColumn> nonResidentColumns() {
  return {column("Ragione sociale", 120, L, L, true),
          column("Indirizzo", 100, L, L, true),
          column("Città sede", 90, L, L, true),
          column("Codice stato", 90, L, L, true),
          column("Cognome", 90, L, L, true),
          column("Nome", 90, L, L, true),
          column("Data nascita", 90, L, L, true),
          column("Comune nascita", 90, L, L, true),
          column("Prov. nascita", 90, L, L, true),
          column("Codice stato domicilio", 90, L, L, true)};
}

// Column order and number are also the layout of the work files, which store cells by position:
// adding, removing or moving a column here makes saved files unreadable or shifts their values. FE
// has 11 columns here and 12 with the trailing one, so a saved row takes 14 lines: key, text, 11
// cells and the closing empty line. A column of width 0 is still a cell like the others and is
// saved with them.
std::vector<WorkingColumn> makeColumns(Quadro quadro) {
  std::vector<WorkingColumn> columns;
  switch (quadro) {
    case Quadro::FE:
      columns = {column("Nominativo", 220, L, L, false),     column("P.IVA", 90, L, L, true),
                 column("C.F.", 70, L, L, true),             column("Data reg.", 80, L, L, true),
                 column("N. fattura", 80, L, L, true),       column("Imponibile", 80, Mid, Rgt, true),
                 column("Imposta", 70, Mid, Rgt, true),          column("IVA non esposta", 110, L, Mid, true),
                 column("Autofattura", 90, L, Mid, true),      column("Noleggio", 90, L, L, true),
                 column("Registro", 0, L, L, false)};
      break;
    case Quadro::FR:
      columns = {column("Nominativo", 220, L, L, false),     column("P.IVA", 100, L, L, true),
                 column("Data reg.", 80, L, L, true),        column("Imponibile", 80, Mid, Rgt, true),
                 column("Imposta", 70, Mid, Rgt, true),          column("IVA non esposta", 110, L, Mid, true),
                 column("Reverse charge", 110, L, Mid, true),  column("Autofattura", 90, L, Mid, true),
                 column("Protocollo", 120, L, L, false),     column("N. fattura", 120, L, L, false),
                 column("Registro", 0, L, L, false)};
      break;
    case Quadro::NE:
      columns = {column("Nominativo", 220, L, L, false), column("P.IVA", 90, L, L, true),
                 column("C.F.", 70, L, L, true),         column("Data reg.", 80, L, L, true),
                 column("N. nota", 80, L, L, true),      column("Imponibile", 80, Mid, Rgt, true),
                 column("Imposta", 70, Mid, Rgt, true),      column("Registro", 0, L, L, false)};
      break;
    case Quadro::NR:
      columns = {column("Nominativo", 220, L, L, false), column("P.IVA", 100, L, L, true),
                 column("Data reg.", 80, L, L, true),    column("Imponibile", 80, Mid, Rgt, true),
                 column("Imposta", 70, Mid, Rgt, true),      column("Protocollo", 120, L, L, false),
                 column("N. fattura", 120, L, L, false), column("Registro", 0, L, L, false)};
      break;
    case Quadro::DF:
      columns = {column("Nominativo", 220, L, L, false), column("C.F.", 150, L, L, true),
                 column("Data", 80, L, L, true),         column("Importo", 100, Mid, Rgt, true),
                 column("Noleggio/Leasing", 130, Mid, L, true)};
      break;
    case Quadro::FN:
      columns = nonResidentColumns();
      columns.insert(columns.end(), {column("Data", 90, L, L, true), column("Numero", 90, L, L, true),
                                     column("Imponibile", 90, Mid, Rgt, true), column("Imposta", 90, Mid, Rgt, true),
                                     column("Noleggio/Leasing", 120, L, L, true)});
      break;
    case Quadro::SE:
      columns = nonResidentColumns();
      columns.insert(columns.end(),
                     {column("Codice identificativo iva", 90, L, L, true), column("Data", 90, L, L, true),
                      column("Numero", 90, L, L, true), column("Imponibile", 90, Mid, Rgt, true),
                      column("Imposta", 90, Mid, Rgt, true)});
      break;
  }
  columns.push_back(Trailing);
  return columns;
}

// Left leaves the switch for the final return, which also serves as the fallback for a value
// outside the enum.
Qt::Alignment qtAlignment(CellAlignment alignment) {
  switch (alignment) {
    case CellAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case CellAlignment::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case CellAlignment::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// Built on the first call and kept until the program ends, so the returned reference stays good.
// The quadro's number is the index: the entries must stay in the order of the enum.
const std::vector<WorkingColumn>& workingColumns(Quadro quadro) {
  static const std::vector<WorkingColumn> tables[] = {
      makeColumns(Quadro::FE), makeColumns(Quadro::FR), makeColumns(Quadro::NE), makeColumns(Quadro::NR),
      makeColumns(Quadro::DF), makeColumns(Quadro::FN), makeColumns(Quadro::SE)};
  return tables[int(quadro)];
}

// Indexed by the enum's number too, so the names follow its order.
QString quadroName(Quadro quadro) {
  static const char* const names[] = {"FE", "FR", "NE", "NR", "DF", "FN", "SE"};
  return QString::fromLatin1(names[int(quadro)]);
}

// Holds only while FE, FR, NE and NR are the first four values of the enum; a quadro inserted
// among them would count as carrying a key.
bool carriesPartyKey(Quadro quadro) { return int(quadro) <= int(Quadro::NR); }

// Pairs are taken from the left and not looked at again: "A && B" gives "A & B", "&&&&" gives
// "&&", and a single "&" stays.
QString shownName(const QString& cell) {
  QString shown = cell;
  shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
  return shown;
}

WorkingList::WorkingList(Quadro quadro, QObject* parent) : QAbstractTableModel(parent), quadro_(quadro) {}

// Rows already in the list are fitted to the new columns inside the same reset, so a view never
// sees the two disagree. Cells beyond the new last column are lost, while those kept hold their
// earlier alignment.
void WorkingList::setColumns(std::vector<WorkingColumn> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  for (WorkingRow& row : rows_) row = shaped(std::move(row));
  endResetModel();
}

// The row index is not checked and must be valid. A column outside the row gives an empty text, a
// negative one too, since it turns into a huge unsigned number.
QString WorkingList::cellText(int index, int column) const {
  const WorkingRow& r = row(index);
  if (column == 0) return r.text;
  const size_t cell = size_t(column - 1);
  return cell < r.cells.size() ? r.cells[cell].text : QString();
}

// Cuts or pads a row to the list's columns. An FE row arriving with 9 cells gets 2 empty ones to
// reach 11. While the columns are not set there is nothing to measure against, so the cells stay
// as they came until setColumns fits them.
WorkingRow WorkingList::shaped(WorkingRow row) const {
  if (!carriesPartyKey(quadro_)) row.partyKey.clear();
  if (columns_.empty()) return row;
  const size_t cells = columns_.size() - 1;
  if (row.cells.size() > cells) row.cells.resize(cells);
  for (size_t i = row.cells.size(); i < cells; ++i) row.cells.push_back({QString(), columns_[i + 1].cellAlignment});
  return row;
}

void WorkingList::append(WorkingRow row) {
  const int at = count();
  beginInsertRows({}, at, at);
  rows_.push_back(shaped(std::move(row)));
  endInsertRows();
}

void WorkingList::replaceRows(std::vector<WorkingRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  for (WorkingRow& row : rows_) row = shaped(std::move(row));
  endResetModel();
}

// An empty list returns early and spares the views a reset.
void WorkingList::clear() {
  if (rows_.empty()) return;
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void WorkingList::remove(int index) {
  if (index < 0 || index >= count()) return;
  beginRemoveRows({}, index, index);
  rows_.erase(rows_.begin() + index);
  endRemoveRows();
}

// Column 0 is refused, so the row's own text cannot be changed here; an index or column outside
// the list is ignored without a signal.
void WorkingList::setCell(int index, int column, const QString& text) {
  if (index < 0 || index >= count() || column < 1) return;
  WorkingRow& r = rows_[size_t(index)];
  const size_t cell = size_t(column - 1);
  if (cell >= r.cells.size()) return;
  r.cells[cell].text = text;
  const QModelIndex changed = createIndex(index, column);
  emit dataChanged(changed, changed, {Qt::DisplayRole});
}

// A table's cells have no children, so a valid parent has no rows.
int WorkingList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

int WorkingList::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant WorkingList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const WorkingRow& r = row(index.row());
  if (index.column() == 0) {
    // Doubled "&" are joined only for drawing: row and cellText still give the stored text, which
    // is what the work files save.
    if (role == Qt::DisplayRole) return shownName(r.text);
    if (role == Qt::TextAlignmentRole) return int(qtAlignment(CellAlignment::Left));
    return {};
  }
  const size_t cell = size_t(index.column() - 1);
  if (cell >= r.cells.size()) return {};
  if (role == Qt::DisplayRole) return r.cells[cell].text;
  // The alignment comes from the cell itself, not from the column, so a row keeps the one it was
  // made with.
  if (role == Qt::TextAlignmentRole) return int(qtAlignment(r.cells[cell].alignment));
  return {};
}

QVariant WorkingList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size())) return {};
  if (role == Qt::DisplayRole) return columns_[size_t(section)].heading;
  if (role == Qt::TextAlignmentRole) return int(qtAlignment(columns_[size_t(section)].headingAlignment));
  return {};
}

// No editable flag: views cannot edit in place, and changes go through setCell.
Qt::ItemFlags WorkingList::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Cells beyond the quadro's columns are dropped and missing ones are not added here. DF has 6
// columns, so at most 5 cells are kept; a row given 4 gets its fifth when a list shapes it. A key
// given for a quadro that carries none is likewise cleared only then.
WorkingRow makeRow(Quadro quadro, const QString& text, const QStringList& cells, const QString& partyKey) {
  const auto& columns = workingColumns(quadro);
  WorkingRow row{text, {}, partyKey};
  row.cells.reserve(size_t(cells.size()));
  for (int i = 0; i < cells.size() && size_t(i) + 1 < columns.size(); ++i)
    row.cells.push_back({cells[i], columns[size_t(i) + 1].cellAlignment});
  return row;
}

// Until this has run the list reports no columns and a view has nothing to draw, even if rows were
// appended.
void SetUpListColumns(WorkingList& list) { list.setColumns(workingColumns(list.quadro())); }

} // namespace zenfo
