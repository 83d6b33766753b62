/*
 * Reads tab-separated text into a header and rows, then finds cells by column name. `load` decodes
 * the file as UTF-8 and passes it to `parse`, which drops the table's earlier content before it
 * starts.
 */
#include "archives/tsv_table.h"

#include <QFile>
#include <QFileInfo>

namespace zenfo {

bool TsvTable::load(const QString& file, QString& error) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    error = file + ": " + f.errorString();
    return false;
  }
  return parse(QString::fromUtf8(f.readAll()), QFileInfo(file).fileName(), error);
}

bool TsvTable::parse(const QString& text, const QString& name, QString& error) {
  name_ = name;
  header_.clear();
  rows_.clear();
  const QStringList lines = text.split(u'\n');
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(u'\r'))
      line.chop(1);
    if (line.isEmpty() || line.startsWith(u'#'))
      continue;
    QStringList cells = line.split(u'\t');
    if (header_.isEmpty()) {
      header_ = cells;
      continue;
    }
    Row row{i + 1, cells};
    if (cells.size() > header_.size()) {
      error = where(row, QStringLiteral("%1 colonne, l'intestazione ne ha %2").arg(cells.size()).arg(header_.size()));
      return false;
    }
    // Short rows are filled up to the header's width: under four columns, a row of two cells gains
    // two empty ones.
    while (row.cells.size() < header_.size())
      row.cells.append(QString());
    rows_.push_back(std::move(row));
  }
  if (header_.isEmpty()) {
    error = name_ + QStringLiteral(": manca la riga di intestazione");
    return false;
  }
  return true;
}

int TsvTable::column(const QString& name) const {
  return int(header_.indexOf(name));
}

// An unknown column reads as empty, just like a blank cell; `missingColumns` tells the two apart.
QString TsvTable::cell(const Row& row, const QString& name) const {
  const int c = column(name);
  return c < 0 ? QString() : row.cells.value(c);
}

QStringList TsvTable::missingColumns(const QStringList& names) const {
  QStringList missing;
  for (const QString& n : names)
    if (column(n) < 0)
      missing.append(n);
  return missing;
}

QString TsvTable::where(const Row& row, const QString& text) const {
  return QStringLiteral("%1, riga %2: %3").arg(name_).arg(row.line).arg(text);
}

} // namespace zenfo
