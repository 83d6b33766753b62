/*
 * Creates a new company as a copy of the current one and its working year, under a name the
 * operator gives. load() proposes a name made from that of the company in CompanyReadRecord.
 * duplicate() goes through three steps in a fixed order: check the name, ask for confirmation,
 * copy. A stop at either of the first two leaves the archives untouched and the window open for
 * another try.
 */
#include "archives/ui/DUPLICA.h"

#include "archives/ui/archive_window_support.h"
#include "archives/company_duplication.h"
#include "common/data_file_images.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/hourglass.h"
#include "common/message.h"

namespace zenfo {

namespace {

FormSpec duplicaSpec() {
  FormSpec spec;
  spec.name = DUPLICA::WindowName;
  spec.caption = QStringLiteral("Duplicazione azienda");
  spec.width = 6255;
  spec.height = 2820;
  spec.placement = Placement::Centred;
  return spec;
}

ControlTable duplicaControls() {
  return {
      ctl::label(QStringLiteral("Label1"),
                 QStringLiteral("Viene creata una nuova azienda con gli stessi archivi, sia dati che valori, "
                                "dell'azienda e dell'anno contabile corrente."),
                 240, 180, 5775, 495),
      ctl::label(QStringLiteral("Label2"), QStringLiteral("Descrizione nuova azienda"), 240, 900, 5775, 255),
      ctl::text(QStringLiteral("text1"), 240, 1200, 5775, 315).maxLength(40).font(FixedFontFamily, 9)
          .tabIndex(0),
      ctl::button(QStringLiteral("command1"), QStringLiteral("OK"), 1440, 2040, 1455, 375).tabIndex(1),
      ctl::button(QStringLiteral("Command2"), QStringLiteral("&Annulla"), 3360, 2040, 1455, 375).tabIndex(2),
  };
}

} // namespace

DUPLICA::DUPLICA() : Form(duplicaSpec(), duplicaControls()) {
  onRightClick(QStringLiteral("text1"), [] {});  // this field has no edit pop-up
  onClick(QStringLiteral("command1"), [this] { duplicate(); });
  onClick(QStringLiteral("Command2"), [this] { unload(); });
}

void DUPLICA::load() {
  setText(QStringLiteral("text1"), duplicateNamePreset(CompanyReadRecord.CompanyName));
}

void DUPLICA::duplicate() {
  // Read once, so the name that was checked is also the name used for the copy.
  const QString name = text(QStringLiteral("text1"));
  // The check comes before the question, so nobody is asked to confirm a name that would be
  // refused.
  const Outcome check = checkDuplicateName(name);
  if (!check.done()) {
    presentOutcome(*this, check);
    return;
  }
  // Any answer but yes ends here without a message.
  if (ShowMessage(QStringLiteral("Confermare l'operazione ?"), 292, QString()) != AnswerYes) return;
  Outcome outcome;
  {
    const Hourglass busy;
    outcome = duplicateCompany(name);
  }
  presentOutcome(*this, outcome);
}

} // namespace zenfo
