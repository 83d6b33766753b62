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
  return QStringLiteral("errore di sistema %1").arg(error);
}

} // namespace zenfo
