/*
 * Builds, sets up and fills the movement grid and handles the date fields of its windows. One
 * column table drives the grid's width, headings and alignments: movementGrid describes the
 * control, setUpMovementGrid then works on the built widget, and the fill functions can run again
 * for each new set of rows. Date fields are completed on leaving and checked only when
 * checkMovementDates is called.
 */
#include "bank/ui/movement_windows.h"

#include "common/dates.h"
#include "common/fixed_font.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/forms.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

namespace zenfo {

namespace {

struct Column {
  const char* heading;
  int width;  // twips
  bool right;
};

constexpr Column Columns[] = {{"Data", 1350, false},  {"Descrizione", 4900, false}, {"Dare", 1400, true},
                              {"Avere", 1400, true}, {"Saldo", 1400, true},       {"Riferimento", 4000, false}};
// The reference has to stay the last column, since leaving it out just cuts the table short.
constexpr int ColumnsWithoutReference = 5;

Qt::Alignment alignmentOf(const Column& column) {
  return Qt::AlignVCenter | (column.right ? Qt::AlignRight : Qt::AlignLeft);
}

} // namespace

ControlSpec movementGrid(const QString& name, bool withReference, int left, int top, int height) {
  QStringList headings;
  // With the scroll bar the first five columns come to 10810 twips, and the reference makes it
  // 14810.
  int width = 360;  // the vertical scroll bar
  const int count = withReference ? int(std::size(Columns)) : ColumnsWithoutReference;
  for (int i = 0; i < count; ++i) {
    headings << QString::fromUtf8(Columns[i].heading);
    width += Columns[i].width;
  }
  // No caption is printed for it: the dates above it are the range's.
  return ctl::grid(name, headings, left, top, width, height).font(FixedFontFamily, 9.75).spokenName(QStringLiteral("Movimenti"));
}

ControlTable movementDateControls() {
  return {
      ctl::label("Label1", "Dalla data:", 240, 270, 1095, 255),
      ctl::date("text1", 1440, 240, 1335, 285).tabIndex(0),
      ctl::label("Label2", "Alla data:", 3000, 270, 975, 255),
      ctl::date("text2", 4080, 240, 1335, 285).tabIndex(1),
  };
}

void setUpMovementGrid(QTableWidget* grid) {
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  for (int i = 0; i < grid->columnCount(); ++i) {
    // Fifteen twips make a pixel at 96 dpi, so the 1350 of the date column become 90.
    grid->setColumnWidth(i, Columns[i].width / 15);
    if (QTableWidgetItem* heading = grid->horizontalHeaderItem(i)) heading->setTextAlignment(alignmentOf(Columns[i]));
  }
}

void fillMovementGrid(QTableWidget* grid, const std::vector<QStringList>& rows) {
  grid->setUpdatesEnabled(false);
  grid->clearSpans();
  // Going through zero rows drops the old items, so a row shorter than the grid leaves blank
  // cells, not earlier text.
  grid->setRowCount(0);
  grid->setRowCount(int(rows.size()));
  int runStart = 0;
  for (int r = 0; r < int(rows.size()); ++r) {
    for (int c = 0; c < int(rows[r].size()) && c < grid->columnCount(); ++c) {
      auto* item = new QTableWidgetItem(rows[r][c]);
      item->setTextAlignment(alignmentOf(Columns[c]));
      grid->setItem(r, c, item);
    }
    // A run of one date ends here: its date cells become one.
    const bool runEnds = r + 1 == int(rows.size()) || rows[r + 1].value(0) != rows[r].value(0);
    // With dates A, A, B the run ends at r = 1 and rows 0 and 1 share one cell; B, alone, gets no
    // span.
    if (runEnds) {
      if (r > runStart) grid->setSpan(runStart, 0, r - runStart + 1, 1);
      runStart = r + 1;
    }
  }
  grid->setUpdatesEnabled(true);
}

void showMovementRows(Form& form, const QString& name, const std::vector<QStringList>& rows) {
  auto* grid = form.control<QTableWidget>(name);
  fillMovementGrid(grid, rows);
  if (grid->rowCount() > 0) grid->setCurrentCell(0, 0);
  form.setFocusTo(name);
}

void useUncheckedDateField(Form& form, const QString& name, std::function<QString()> defaultText) {
  form.onGotFocus(name, [](const ControlEvent& e) { PresetDateField(qobject_cast<QLineEdit*>(e.widget)); });
  // The default is asked for at each leaving, so it may change while the window is open.
  form.onLeave(name, [defaultText = std::move(defaultText)](const ControlEvent& e) {
    auto* field = qobject_cast<QLineEdit*>(e.widget);
    // displayText keeps the blanks of an input mask, which text() would strip.
    const QString shown = field->displayText();
    const QString effective = dateFieldTextOnLeave(shown, defaultText());
    if (effective != shown) field->setText(effective);
  });
}

std::optional<MovementDates> checkMovementDates(Form& form, const QString& fromField, const QString& toField,
                                                bool focusRefused) {
  MovementDates dates;
  // The first refused field ends the check, so a refused start leaves the end unchecked.
  for (const auto& [field, checked] : {std::pair{fromField, &dates.from}, std::pair{toField, &dates.to}}) {
    QString text = form.lineEdit(field)->displayText();
    if (!CheckDateInRange(text)) {
      if (focusRefused) form.setFocusTo(field);
      return std::nullopt;
    }
    *checked = text;
  }
  return dates;
}

} // namespace zenfo
