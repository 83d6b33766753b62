/*
 * Turns a finished telematic file into the outcome shown to the operator, writing it only when the
 * layout check found nothing.
 */
#include "common/telematic/telematic_file.h"

#include "common/whole_file.h"

namespace zenfo {

namespace {
Outcome failure(const QString& description) { return Outcome::refusal(description, QStringLiteral("Errore")); }
} // namespace

Outcome telematicFileOverflow() {
  return failure(QStringLiteral("Il file non è stato creato: un record non può contenere tutti i dati."));
}

Outcome saveTelematicFile(const QString& path, const QByteArray& bytes, const QList<FixedFileFinding>& findings) {
  if (!findings.isEmpty()) return failure(describeFixedFileFinding(findings.first()));
  QString error;
  if (!saveWholeFile(path, bytes, error)) return failure(error);
  Outcome done = Outcome::success(path);
  done.message = QStringLiteral("Operazione effettuata. Il file è stato salvato nel percorso indicato.");
  done.style = 64;
  // The write succeeded, so text in `error` is a notice that the disk did not confirm the file:
  // the outcome stays a success, shown as a warning.
  if (!error.isEmpty()) {
    done.message += u'\n' + error;
    done.style = 48;
  }
  return done;
}

} // namespace zenfo
