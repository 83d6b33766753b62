/*
 * Deletes one year of a company chosen by name. Choosing or typing a company fills the year list;
 * "OK" checks the choice, finds the company's code, asks twice and only then deletes. An Outcome
 * carries the result of each step, and one that is not done() ends the run before the questions.
 */
#include "archives/ui/cancella.h"

#include "archives/ui/archive_window_support.h"
#include "archives/company_slots.h"
#include "archives/company_year_deletion.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/hourglass.h"
#include "common/message.h"

namespace zenfo {

namespace {

FormSpec cancellaSpec() {
  FormSpec spec;
  spec.name = cancella::WindowName;
  spec.caption = QStringLiteral("Cancellazione archivi");
  spec.width = 5655;
  spec.height = 2340;
  spec.placement = Placement::Centred;
  return spec;
}

ControlTable cancellaControls() {
  return {
      ctl::label(QStringLiteral("Label1"), QStringLiteral("Azienda"), 240, 375, 1335, 255),
      ctl::combo(QStringLiteral("Combo1"), 1680, 360, 3735, 315).editable().font(FixedFontFamily, 9).tabIndex(0),
      ctl::label(QStringLiteral("Label2"), QStringLiteral("Anno di lavoro"), 240, 855, 1335, 255),
      ctl::combo(QStringLiteral("Combo2"), 1680, 840, 1095, 315).editable().font(FixedFontFamily, 9).tabIndex(1),
      ctl::button(QStringLiteral("command1"), QStringLiteral("OK"), 1200, 1620, 1455, 375).tabIndex(2),
      ctl::button(QStringLiteral("Command2"), QStringLiteral("&Annulla"), 3000, 1620, 1455, 375).tabIndex(3),
  };
}

} // namespace

cancella::cancella() : Form(cancellaSpec(), cancellaControls()) {
  onClick(QStringLiteral("Combo1"), [this] {
    ListArchiveYears(*this, QStringLiteral("Combo1"), QStringLiteral("Combo2"), 418, false);
  });
  // The company combo is editable, and a name typed in full runs no click, so the years are also
  // listed on leaving it. The two position numbers, 418 and 419, tell the two paths apart in an
  // error report.
  onLeave(QStringLiteral("Combo1"), [this] {
    ListArchiveYears(*this, QStringLiteral("Combo1"), QStringLiteral("Combo2"), 419, false);
  });
  onClick(QStringLiteral("command1"), [this] { deleteYear(); });
  onClick(QStringLiteral("Command2"), [this] { unload(); });
}

void cancella::load() { fillWithoutChoice(*this, QStringLiteral("Combo1"), otherCompanyNames()); }

void cancella::deleteYear() {
  const QString companyName = text(QStringLiteral("Combo1"));
  const QString year = text(QStringLiteral("Combo2"));
  // Combo2 is editable too, so the check receives the listed years beside the text typed.
  Outcome outcome = checkDeletionChoice(companyName, year, comboItems(*this, QStringLiteral("Combo2")));
  QString code;
  // Fills `code`, which the deletion uses in place of the name; it runs only when the first check
  // passed.
  if (outcome.done()) outcome = chooseCompanyForDeletion(companyName, 420, code);
  if (!outcome.done()) {
    presentOutcome(*this, outcome);
    return;
  }
  if (ShowMessage(QStringLiteral("Confermare la cancellazione ?"), 292, QStringLiteral("Attenzione")) != AnswerYes)
    return;
  // Both questions must be answered yes; any other answer to either returns with nothing deleted.
  if (ShowMessage(QStringLiteral("Riconfermare la cancellazione. I dati saranno completamente persi."), 292,
                  QStringLiteral("Attenzione")) != AnswerYes)
    return;
  {
    // The inner block ends the hourglass before the outcome is shown.
    const Hourglass busy;
    outcome = deleteCompanyYear(code, year);
  }
  presentOutcome(*this, outcome);
}

} // namespace zenfo
