/*
 * Opens the archives of the accounting year after WorkYear. load() derives the new year's text,
 * keeps it in the shared ExchangeCode and shows it in Label1. OK hands that same value to
 * OpenNextYear and presents the Outcome, so load() must run before runNextYear(). Cancel unloads
 * the window with nothing opened.
 */
#include "archives/ui/APANNO.h"

#include "archives/ui/archive_window_support.h"
#include "archives/next_year.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/hourglass.h"

namespace zenfo {

namespace {

FormSpec apannoSpec() {
  FormSpec spec;
  spec.name = APANNO::WindowName;
  spec.caption = QStringLiteral("Apertura archivi nuovo anno");
  spec.width = 4455;
  spec.height = 1965;
  spec.placement = Placement::Centred;
  spec.defaultButton = QStringLiteral("command1");
  return spec;
}

ControlTable apannoControls() {
  return {
      ctl::label(QStringLiteral("Label1"), QStringLiteral("Nuovo anno contabile"), 240, 360, 3975, 255)
          .alignment(TextAlignment::Centre),
      ctl::button(QStringLiteral("command1"), QStringLiteral("OK"), 600, 1200, 1455, 375).tabIndex(0),
      ctl::button(QStringLiteral("Command2"), QStringLiteral("&Annulla"), 2400, 1200, 1455, 375).tabIndex(1),
  };
}

} // namespace

APANNO::APANNO() : Form(apannoSpec(), apannoControls()) {
  control(QStringLiteral("Label1"))->setStyleSheet(QStringLiteral("color: blue"));
  onClick(QStringLiteral("command1"), [this] { runNextYear(); });
  onClick(QStringLiteral("Command2"), [this] { unload(); });
}

void APANNO::load() {
  ExchangeCode = nextYearText(WorkYear);
  setText(QStringLiteral("Label1"), QStringLiteral("Nuovo anno contabile ") + ExchangeCode);
}

void APANNO::runNextYear() {
  Outcome outcome;
  {
    // The inner block ends the hourglass before the outcome is presented, so the operator meets
    // any message with the normal pointer.
    const Hourglass busy;
    outcome = OpenNextYear(ExchangeCode);
  }
  presentOutcome(*this, outcome);
}

} // namespace zenfo
