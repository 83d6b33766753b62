/*
 * Sums the receipts between two dates by rate and shows a row for each rate with a grand total.
 * The focus and leave handlers fill in and check the dates, and showSummary() fills any gaps again
 * before it reads the journal. Entering either date field clears the old figures, so that a
 * summary does not stay on screen beside dates being changed. The row widget and the field
 * bindings hold the same rows and have to be cleared and filled together.
 */
#include "vat/ui/RIEPCORR.h"

#include "common/dates.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "vat/receipts_summary.h"
#include "vat/register_columns.h"
#include "vat/ui/rate_rows.h"


namespace zenfo {

namespace {

FormSpec riepcorrSpec() {
  FormSpec spec;
  spec.name = RIEPCORR::WindowName;
  spec.caption = QStringLiteral("Riepilogo iva corrispettivi");
  spec.width = 5160;
  spec.height = 4320;
  return spec;
}

ControlTable riepcorrControls() {
  ControlTable table = {
      ctl::label("Label1", "Dalla data:", 240, 255, 1095, 255),
      ctl::date("text1", 1440, 240, 1215, 285).tabIndex(0),
      ctl::label("Label2", "Alla data:", 240, 615, 1095, 255),
      ctl::date("Text2", 1440, 600, 1215, 285).tabIndex(1),
      ctl::label("Aliquota(8)", "Aliquota", 240, 1140, 705, 255),
      ctl::label("Totale(8)", "Totale", 960, 1140, 1215, 255).alignment(TextAlignment::Right),
      ctl::label("Imponibile(8)", "Imponibile", 2280, 1140, 1215, 255).alignment(TextAlignment::Right),
      ctl::label("Iva(8)", "Iva", 3600, 1140, 1215, 255).alignment(TextAlignment::Right),
      // Seven rows as designed from y 1440, more below them as the range needs, scrolling; two
      // pixels round them for the focus frame.
      ctl::custom<RateRows>("Righe", 225, 1410, 4845, 1755),
      ctl::label("Label3", "", 960, 3180, 1215, 255).alignment(TextAlignment::Right),
      ctl::button("command1", "OK", 1080, 3720, 1335, 375).tabIndex(2),
      ctl::button("Command2", "&Annulla", 2640, 3720, 1335, 375).tabIndex(3),
  };
  // The cells must be in the table before the form is built from it, because the constructor binds
  // to them by name.
  RateRows::addCells(table, QStringLiteral("Righe"));
  return table;
}

// A date field counts as blank in three forms: empty, the bare mask, or the mask with the year
// already filled in.
bool isBlankDate(const QString& text) { return text.isEmpty() || text == QLatin1String("__/__/____") || text == yearDateMask(); }

} // namespace

RIEPCORR::RIEPCORR() : Form(riepcorrSpec(), riepcorrControls()), fields_(*this) {
  // The binder runs for a row index and ties that row's four cells to one ReceiptsRateRow;
  // RateRows::RowCount sets how many rows can be bound.
  fields_.rows(&ReceiptsSummary::rows, RateRows::RowCount, [](FieldBindings<ReceiptsRateRow>& row, int i) {
    row.text(RateRows::cellName(QStringLiteral("Aliquota"), i), &ReceiptsRateRow::rateText)
        .amountLabel(RateRows::cellName(QStringLiteral("Totale"), i), &ReceiptsRateRow::total)
        .amountLabel(RateRows::cellName(QStringLiteral("Imponibile"), i), &ReceiptsRateRow::taxable)
        .amountLabel(RateRows::cellName(QStringLiteral("Iva"), i), &ReceiptsRateRow::vat);
  });
  fields_.amountLabel("Label3", &ReceiptsSummary::grandTotal);
  onGotFocus("text1", [this] { clearSummary(); });
  onLeave("text1", [this] {
    if (text("text1") == QLatin1String("__/__/____")) setText("text1", TodayText);
    QString checked = text("text1");
    // Unlike Text2, a refused start date holds the focus here, since the end date and the summary
    // both build on it.
    return CheckDateInWorkYear(checked) ? LeaveResult::Accept : LeaveResult::KeepFocus;
  });
  onGotFocus("Text2", [this] {
    PresetDateField(lineEdit("Text2"));
    clearSummary();
  });
  onLeave("Text2", [this] {
    // A blank end date takes the start date, which makes the range a single day.
    if (isBlankDate(text("Text2"))) setText("Text2", text("text1"));
    // A refused date is said here and checked again by "OK"; the focus goes on.
    QString checked = text("Text2");
    CheckDateInWorkYear(checked);
    return LeaveResult::Accept;
  });
  onClick("command1", [this] { showSummary(); });
  onClick("Command2", [this] { unload(); });
}

void RIEPCORR::load() { setText("text1", TodayText); }

RateRows* RIEPCORR::rows() const { return control<RateRows>(QStringLiteral("Righe")); }

void RIEPCORR::clearSummary() {
  // The bindings empty the cells and the total, while showRows(0) hides the rows; doing just one
  // would leave old figures or empty rows behind.
  fields_.clear();
  rows()->showRows(0);
}

void RIEPCORR::showSummary() {
  Hourglass busy;
  if (isBlankDate(text("text1"))) setText("text1", TodayText);
  // An end date with no leading number counts as missing: "__/__/____" gives 0 and is replaced by
  // the start date. This repeats the work of the leave handler for the case where OK runs without
  // it.
  if (leadingNumber(text("Text2")) == 0) setText("Text2", text("text1"));
  QString to = text("Text2");
  // The refusal is read with the ordinary pointer, and the window is left without the hourglass.
  busy.restore();
  if (!CheckDateInWorkYear(to)) return;
  Hourglass computing;
  // Clearing comes before the journal is read, so that a failed read cannot leave the previous
  // range's figures on screen.
  clearSummary();
  // A journal that could not be read whole (reported) leaves the summary cleared: no total.
  const std::optional<ReceiptsSummary> summary = summariseReceiptsJournal(DateToKey(text("text1")), DateToKey(text("Text2")));
  if (!summary) return;
  fields_.show(*summary);
  // The number of visible rows follows the rates found: three rates in the range show three rows.
  rows()->showRows(int(summary->rows.size()));
}

} // namespace zenfo
