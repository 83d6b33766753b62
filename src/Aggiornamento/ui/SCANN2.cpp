#include "Aggiornamento/ui/SCANN2.h"

#include "Aggiornamento/previous_version_copy.h"
#include "common/ui/forms/forms.h"
#include "common/ui/forms/outcome_presenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>

namespace zenfo::aggiornamento {

namespace {

FormSpec scann2Spec() {
  FormSpec spec;
  spec.name = SCANN2::WindowName;
  spec.caption = QStringLiteral("Aggiornamento");
  spec.width = 6150;
  spec.height = 3135;
  spec.placement = Placement::Centred;
  spec.defaultButton = QStringLiteral("command1");
  spec.background = QColor(237, 237, 232);
  return spec;
}

ControlTable scann2Controls() {
  return {
      ctl::label("Label1", QStringLiteral("Cartella d'installazione della versione precedente"), 120, 60, 5895, 255),
      ctl::tree("Dir1", 120, 360, 3975, 1440).tabIndex(0),
      ctl::label("Label2", QStringLiteral("Unità"), 120, 1950, 3975, 255),
      ctl::combo("Drive1", 120, 2250, 3975, 315).tabIndex(1),
      ctl::button("command1", QStringLiteral("OK"), 4440, 360, 1455, 375).tabIndex(2),
      ctl::button("Command2", QStringLiteral("&Annulla"), 4440, 840, 1455, 375).tabIndex(3),
  };
}

} // namespace

SCANN2::SCANN2(const QString& dataPath) : Form(scann2Spec(), scann2Controls()), dataPath_(dataPath) {
  onClick("command1", [this] { copy(); });
  onClick("Command2", [this] { unload(); });
}

void SCANN2::load() { browser_.start(QDir::homePath()); }

void SCANN2::copy() {
  QProgressDialog progress(QStringLiteral("Copia degli archivi in corso..."), QStringLiteral("Annulla"), 0, 1000, this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  PreviousVersionCopy request;
  request.sourceFolder = openFolder();
  request.dataPath = dataPath_;
  request.progress = [&progress](qint64 done, qint64 total) {
    progress.setValue(total > 0 ? int(done * 1000 / total) : 0);
    QCoreApplication::processEvents();
    return !progress.wasCanceled();
  };
  const Outcome outcome = CopyPreviousVersion(request);
  progress.reset();
  presentOutcome(*this, outcome);
}

} // namespace zenfo::aggiornamento
