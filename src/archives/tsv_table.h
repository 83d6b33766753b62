// A small tab-separated table as the installation's source data is kept: UTF-8, lines that begin
// with "#" and empty lines ignored, the first other line naming the columns. Cells are taken as
// they stand (no quoting, no trimming), so a description keeps its blanks.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zenfo {

class TsvTable {
public:
  struct Row {
    int line = 0; // 1-based line in the file, for messages
    QStringList cells;
  };

  // Reads `file`; false with `error` set when it cannot be read, has no header, or a row has
  // more cells than the header has columns. Rows with fewer cells read the rest as empty.
  [[nodiscard]] bool load(const QString& file, QString& error);
  // The same from text, `name` standing for the file in messages.
  [[nodiscard]] bool parse(const QString& text, const QString& name, QString& error);

  const QString& name() const { return name_; }
  const std::vector<Row>& rows() const { return rows_; }

  // Index of a column by its name, or -1.
  int column(const QString& name) const;
  // The cell of `row` under the column `name`; empty when the column is missing.
  QString cell(const Row& row, const QString& name) const;

  // The named columns that the header lacks, for one message.
  QStringList missingColumns(const QStringList& names) const;

  // "<file>, riga <n>: <text>".
  QString where(const Row& row, const QString& text) const;

private:
  QString name_;
  QStringList header_;
  std::vector<Row> rows_;
};

} // namespace zenfo
