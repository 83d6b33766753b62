/*
 * Turns an errno value into two separate Italian texts: a phrase naming the failure, and a
 * sentence saying what to do next. Each has its own switch over the same numbers, so a number
 * added to one is not picked up by the other. The advice also weighs the access that failed, and
 * takes its ending from the action to be repeated.
 */
#include "common/system_error_text.h"

#include <cerrno>

namespace zenfo {

QString systemErrorText(int error) {
  switch (error) {
    case ENOENT: return QStringLiteral("il file o la cartella non esiste");
    case EACCES:
    case EPERM: return QStringLiteral("permesso negato");
    case EISDIR: return QStringLiteral("è una cartella");
    case ENOTDIR: return QStringLiteral("una parte del percorso non è una cartella");
    case ELOOP: return QStringLiteral("è un collegamento simbolico");
    case ENOSPC: return QStringLiteral("il disco è pieno");
    case EDQUOT: return QStringLiteral("lo spazio concesso sul disco è esaurito");
    case EROFS: return QStringLiteral("il disco è in sola lettura");
    case EEXIST: return QStringLiteral("il file esiste già");
    case EBUSY: return QStringLiteral("il file è occupato");
    case EMFILE:
    case ENFILE: return QStringLiteral("troppi file aperti");
    case ENAMETOOLONG: return QStringLiteral("il nome è troppo lungo");
    case EXDEV: return QStringLiteral("i file sono su dischi diversi");
    case ENOMEM: return QStringLiteral("la memoria non basta");
    case EIO: return QStringLiteral("errore di lettura o scrittura sul disco");
    case ENOLCK: return QStringLiteral("il disco non permette di bloccare i file");
    case ENXIO:
    case ENODEV: return QStringLiteral("non è un file ordinario");
    default: break;
  }
  // A number not listed above keeps its value in the text: 110 gives "errore di sistema 110".
  return QStringLiteral("errore di sistema %1").arg(error);
}

namespace {

// The opening of the advice, without a final stop. A text that ends in a comma closes an aside and
// expects " e ripetere" after it, so a new text with an aside needs that comma too.
QString firstAdvice(int error, const FailedAccess& access) {
  const bool writing = access.kind == FailedAccess::Writing;
  switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("Liberare spazio sul disco");
    case EACCES:
    case EPERM:
    case EROFS:
      if (!writing) return QStringLiteral("Controllare che il file si possa leggere");
      return access.chosen ? QStringLiteral("Controllare che nella cartella si possa scrivere, o sceglierne un'altra,")
                           : QStringLiteral("Controllare che nella cartella si possa scrivere");
    case ENOTDIR:
    case EEXIST:
    case ENAMETOOLONG:
      if (access.chosen) return writing ? QStringLiteral("Scegliere un'altra cartella") : QStringLiteral("Scegliere un altro file");
      return QStringLiteral("Controllare la cartella");
    case EISDIR:
      if (!writing && access.chosen) return QStringLiteral("Scegliere un file, non una cartella,");
      // Writing, or a file the operator did not choose, falls to the general advice at the end.
      break;
    case ENOMEM: return QStringLiteral("Chiudere altri programmi");
    default: break;
  }
  return QStringLiteral("Controllare il disco");
}

} // namespace

QString whatToDoAfter(int error, const FailedAccess& access) {
  const QString first = firstAdvice(error, access);
  // With nothing to repeat, the aside's comma would stand right before the stop, so it is cut:
  // "Scegliere un file, non una cartella,." becomes "Scegliere un file, non una cartella."
  if (access.repeat.isEmpty()) return (first.endsWith(u',') ? first.chopped(1) : first) + u'.';
  return first + QStringLiteral(" e ripetere ") + access.repeat + u'.';
}

} // namespace zenfo
