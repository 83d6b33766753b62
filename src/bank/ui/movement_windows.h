// What the four movement list and print windows share: the grid of movements with its columns,
// filled in one batch, and the rules of their date fields.
#pragma once

#include "common/ui/forms/form.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QTableWidget;

namespace zenfo {

// The grid's columns "Data", "Descrizione", "Dare", "Avere", "Saldo" and, with the account names,
// "Riferimento", in "Courier New" 9.75, for a control table.
ControlSpec movementGrid(const QString& name, bool withReference, int left, int top, int height);

// "Dalla data:" text1 and "Alla data:" text2 side by side at the top of the cash book windows.
ControlTable movementDateControls();

// Widths in twips and alignments of the columns, as the window loads.
void setUpMovementGrid(QTableWidget* grid);

// Replaces the grid's rows, filled with drawing suspended; consecutive rows of one date show it
// once (the cells of the date column merged).
void fillMovementGrid(QTableWidget* grid, const std::vector<QStringList>& rows);

// Fills the grid `name` of the window, then makes its first column current and gives it the focus.
void showMovementRows(Form& form, const QString& name, const std::vector<QStringList>& rows);

// A date field preset with the working year on entering; left untouched (the preset or the blank
// mask) it takes `defaultText`. It is not checked on leaving.
void useUncheckedDateField(Form& form, const QString& name, std::function<QString()> defaultText);

struct MovementDates {
  QString from;  // "dd/mm/yyyy"
  QString to;
};

// "Dalla data:" and then "Alla data:" checked with CheckDateInRange, which says why it refuses;
// a start after the end is not refused. With `focusRefused` the refused field gets the focus.
[[nodiscard]]
std::optional<MovementDates> checkMovementDates(Form& form, const QString& fromField, const QString& toField,
                                                bool focusRefused);

} // namespace zenfo
