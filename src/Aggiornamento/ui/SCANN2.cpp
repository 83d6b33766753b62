/*
 * Joins the folder list to the copy: "command1" passes the open folder and the data path to
 * CopyPreviousVersion, which runs on this thread and reports back through a progress dialog before
 * its outcome is shown.
 */
#include "Aggiornamento/ui/SCANN2.h"

#include "Aggiornamento/previous_version_copy.h"
#include "common/ui/forms/outcome_presenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>

namespace zenfo::aggiornamento {

namespace {

const FolderWindowLayout Layout{QStringLiteral("Aggiornamento"),
                                QStringLiteral("Cartella d'installazione della versione precedente"),
                                5895,
                                360,
                                1950,
                                2250,
                                3135};

} // namespace

SCANN2::SCANN2(const QString& dataPath) : Form(folderWindowSpec(WindowName, Layout), folderWindowControls(Layout)), dataPath_(dataPath) {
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
    // Bytes are scaled to the bar's 0 to 1000, so 3 MB of 12 MB gives 250; a zero total must not
    // be divided by.
    progress.setValue(total > 0 ? int(done * 1000 / total) : 0);
    // Without this, a click on "Annulla" would go unseen while the copy holds the thread.
    QCoreApplication::processEvents();
    return !progress.wasCanceled();
  };
  const Outcome outcome = CopyPreviousVersion(request);
  progress.reset();
  presentOutcome(*this, outcome);
}

} // namespace zenfo::aggiornamento
