/*
 * Puts one form to two opposite jobs, booking a year's depreciation and cancelling it; the kind
 * given to the constructor holds the texts, the questions and the flag values that tell them
 * apart. Listing and registering each read the fields afresh, check the year, and build the same
 * selection from year, category, class and flag looked for. Neither depends on the other having
 * run, so rows can be registered without being listed first.
 */
#include "assets/ui/year_booking_windows.h"

#include "assets/year_booking.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/ui/forms/list_lines.h"

#include <QListWidget>

namespace zenfo {

namespace {

FormSpec bookingSpec(const YearBookingKind& kind) {
  FormSpec spec;
  spec.name = QString::fromLatin1(kind.name);
  spec.caption = QString::fromUtf8(kind.caption);
  spec.width = 6480;
  spec.height = 5460;
  return spec;
}

// The heading and the list share one fixed font, so the captions stand over the columns that
// yearRowLine pads with blanks. Change the font of both or of neither.
ControlTable bookingControls() {
  return {
      ctl::label("Label1", "Anno", 240, 120, 735, 225),
      ctl::text("text1", 240, 360, 735, 285).maxLength(4).digitsOnly().tabIndex(0),
      ctl::label("Label2", "Categoria", 240, 720, 3855, 225),
      ctl::text("text2", 240, 960, 3855, 285).maxLength(30).tabIndex(1),
      ctl::label("Label3", "Classe", 240, 1320, 3855, 225),
      ctl::text("text3", 240, 1560, 3855, 285).maxLength(30).tabIndex(2),
      ctl::button("command3", "&Visualizza", 4320, 1515, 1455, 375).tabIndex(4),
      ctl::label("Label4", "Bene ammortizzabile                   Importo", 240, 2040, 6000, 255)
          .font(FixedFontFamily, 9.75),
      ctl::list("List1", 240, 2280, 6000, 2400).font(FixedFontFamily, 9.75).tabIndex(6),
      ctl::button("command2", "&Registra", 1680, 4860, 1455, 375).tabIndex(3),
      ctl::button("command1", "&Annulla", 3360, 4860, 1455, 375).tabIndex(5),
  };
}

} // namespace

// The base is built from the parameter, not from kind_, because bases are constructed before
// members and kind_ does not exist yet at that point.
YearBookingWindow::YearBookingWindow(const YearBookingKind& kind)
    : Form(bookingSpec(kind), bookingControls()), kind_(kind) {
  onClick("command3", [this] { list(); });
  onClick("command2", [this] { registerYear(); });
  onClick("command1", [this] { unload(); });
}

// The work year is only a proposal: the buttons use whatever the field holds when they are
// pressed.
void YearBookingWindow::load() { setText("text1", QString::number(WorkYear.toInt())); }

void YearBookingWindow::list() {
  auto* list = control<QListWidget>("List1");
  // Cleared before the year is checked, so a refused or empty year leaves an empty list instead of
  // the lines of an earlier selection.
  list->clear();
  const YearCheck check = checkSelectionYear(text("text1"));
  if (!check.refusal.done()) {
    presentOutcome(*this, check.refusal);
    return;
  }
  // An empty field is no refusal and still gives no year, so this test has to come before the year
  // is dereferenced. "1939" stops at the refusal above, "" stops here, "2024" goes on.
  if (!check.year) return;
  showListLines(list, ListYearRows({*check.year, text("text2"), text("text3"), kind_.flagLookedFor}));
}

void YearBookingWindow::registerYear() {
  const YearCheck check = checkSelectionYear(text("text1"));
  if (!check.refusal.done()) {
    presentOutcome(*this, check.refusal);
    return;
  }
  if (!check.year) return;
  // All questions come before the first write, so stopping at any of them leaves the asset file as
  // it was.
  for (const QString& question : kind_.questions)
    if (ShowMessage(question, 292, kind_.questionTitle) != 6) return;
  const Outcome outcome =
      markYearRows({*check.year, text("text2"), text("text3"), kind_.flagLookedFor}, kind_.flagWritten);
  presentOutcome(*this, outcome);
  // After a failure the window stays, so "&Registra" can finish the rows still unchanged.
  if (!outcome.failed()) unload();
}

// Looks for rows whose flag is 0 and writes 1, so rows of the year already booked are not selected
// again.
AMMBENE::AMMBENE()
    : YearBookingWindow({WindowName, "Ammortamento beni ammortizzabili", 0, 1,
                         {QStringLiteral("Viene effettuato l'ammortamento dei beni per l'anno indicato. Confermare "
                                         "l'operazione?")},
                         QString()}) {}

// The reverse pair, 1 looked for and 0 written, with a second question to confirm before a booking
// is undone.
ANNAMM::ANNAMM()
    : YearBookingWindow({WindowName, "Annullamento ammortamento beni ammortizzabili", 1, 0,
                         {QStringLiteral("Viene effettuato l'annullamento dell'ammortamento registrato dei beni per "
                                         "l'anno indicato. Confermare l'operazione?"),
                          QStringLiteral("Riconfermare l'operazione?")},
                         QStringLiteral("Attenzione")}) {}

} // namespace zenfo
