/*
 * Puts data files back from a backup archive, optionally with the list of companies. The operator
 * types or browses for the archive, and restore() gives its name, the tick of Check1 and a
 * progress callback to runRestore. There is no bound input structure here: the two values are read
 * straight from the controls. The Outcome is presented when the work is over.
 */
#include "archives/ui/BACK2.h"

#include "archives/ui/archive_window_support.h"
#include "archives/restore_job.h"
#include "common/ui/forms/forms.h"
#include "common/ui/open_file_dialog.h"
#include "common/hourglass.h"

#include <QProgressBar>

namespace zenfo {

namespace {

FormSpec back2Spec() {
  FormSpec spec;
  spec.name = BACK2::WindowName;
  spec.caption = QStringLiteral("Ripristino archivi (effettuare l'operazione dal server)");
  spec.width = 7095;
  spec.height = 4260;
  spec.placement = Placement::Centred;
  return spec;
}

ControlTable back2Controls() {
  return {
      ctl::label(QStringLiteral("Label1"), QStringLiteral("Unità e nome file di backup"), 240, 255, 2295, 255),
      ctl::text(QStringLiteral("text1"), 240, 540, 5415, 285).maxLength(255).tabIndex(0),
      ctl::button(QStringLiteral("Command1"), QStringLiteral("&Sfoglia"), 5760, 510, 1095, 345).tabIndex(1),
      ctl::check(QStringLiteral("Check1"),
                 QStringLiteral("Ripristina dati elenco aziende: questa funzione effettua il ripristino anche dei file "
                                "delle scelte iniziali relativi a tutte le aziende aperte nel programma. Tale funzione "
                                "non deve essere selezionata se sono state create o cancellate altre aziende dopo aver "
                                "eseguito la copia di backup. Per ulteriori informazioni consultare il manuale d'uso."),
                 240, 1020, 6615, 1095)
          .tabIndex(2),
      ctl::label(QStringLiteral("Label2"), QStringLiteral("Attenzione: gli archivi saranno sostituiti con quelli di backup"),
                 240, 2220, 6615, 255),
      ctl::progress(QStringLiteral("ProgressBar1"), 240, 2640, 6615, 255),
      ctl::button(QStringLiteral("command2"), QStringLiteral("OK"), 1800, 3300, 1455, 375).tabIndex(3),
      ctl::button(QStringLiteral("Command3"), QStringLiteral("&Annulla"), 3840, 3300, 1455, 375).tabIndex(4),
  };
}

} // namespace

BACK2::BACK2() : Form(back2Spec(), back2Controls()) {
  // The button names differ from those of the neighbouring windows: here Command1 browses,
  // command2 is OK and Command3 cancels.
  onClick(QStringLiteral("Command1"), [this] { chooseArchive(); });
  onClick(QStringLiteral("command2"), [this] { restore(); });
  onClick(QStringLiteral("Command3"), [this] { unload(); });
}

void BACK2::load() {
  // The company list is restored unless the operator unticks this. The caption tells when to do
  // so: after companies have been created or deleted since the backup.
  setChecked(QStringLiteral("Check1"), true);
}

// Cancelling the dialog empties the name, as the operator then chose nothing.
void BACK2::chooseArchive() {
  setText(QStringLiteral("text1"), askOpenFile(QString(), QStringLiteral("Backup (*.zip)"), this));
}

void BACK2::restore() {
  auto* bar = control<QProgressBar>(QStringLiteral("ProgressBar1"));
  bar->setRange(0, 100);
  Outcome outcome;
  {
    const Hourglass busy;
    // The name goes over as it stands, even when empty, and what comes of it is in the Outcome.
    // The callback holds a plain pointer to the bar, which is valid because the form owns the bar
    // and the callback is used during this call.
    outcome = runRestore(text(QStringLiteral("text1")), isChecked(QStringLiteral("Check1")), [bar](int percent) {
      bar->setValue(percent);
      // Drawn at once, since the operator is waiting inside this same click.
      bar->repaint();
    });
  }
  presentOutcome(*this, outcome);
}

} // namespace zenfo
