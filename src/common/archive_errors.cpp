#include "common/archive_errors.h"

#include "common/activity_log.h"
#include "common/message.h"
#include "common/numbers.h"
#include "common/working_context.h"
#include "isam/isam.h"
#include "platform/seam.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <array>
#include <vector>

namespace zenfo {

namespace {

constexpr std::array<const char16_t*, 8> kOperationNames{
    u"", u"creazione archivi", u"apertura file", u"chiusura file", u"registrazione dati",
    u"lettura dati", u"cancellazione dati", u"cancellazione archivi"};

constexpr std::array<const char16_t*, 39> kArchiveNames{
    u"",                   // 0
    u"piano conti",        u"ct",                 u"azienda",            u"progressivi",
    u"iva vendite",        u"iva acquisti",       u"iva corrisp.",       u"mov. contabili",
    u"codici iva",         u"auto prima nota",    u"saldi iva",          u"documenti",
    u"fatt.",              u"magazzino",          u"movim. magazzino",   u"agente",
    u"scad. clienti rd",   u"scad. clienti rb",   u"scad. fornitori",    u"codici pag.",
    u"agenda",             u"parametri",          u"modulo",             u"scelta modulo",
    u"tt",                 u"schema documento",   u"bilancio cee",       u"lifo",
    u"modulo rb",          u"prodotto finito",    u"componente",         u"movimento componenti",
    u"",                   // 33 has no name
    u"beni amm.",          u"conti correnti",     u"mov. cassa",         u"ritenute acconto",
    u"bilancio prev."};

// The statuses the system names in a box of its own, their names kept as the program always
// showed them.
struct StatusSystemName {
  int16_t status;
  const char16_t* name;
};
constexpr std::array<StatusSystemName, 5> kStatusSystemNames{{
    {isam::OutOfMemory, u"OUT OF MEMORY"},
    {isam::DiskFull, u"DISCO PIENO"},
    {isam::FileMissing, u"ERRORE DOS"},
    {isam::IoError, u"ERRORE DISCO"},
    {isam::TooManyFiles, u"TROPPI FILE APERTI"},
}};

// Why a call ended with `status` and what to do about it. Every status the engine gives has a
// case and there is no default, so a status added to the engine does not build until it has its
// reason; a code it does not give is the caller's to say.
const char16_t* failureReason(isam::StatusCode status) {
  switch (status) {
    case isam::Ok: // no failure: never reported
      break;
    case isam::NotFound:
      return u"Nell'archivio manca un dato che il programma vi cerca. Annotare i numeri qui sopra e rivolgersi "
             u"all'assistenza.";
    case isam::Duplicate:
      return u"Nell'archivio c'è già un dato con lo stesso codice: niente è stato scritto. Controllare il codice e "
             u"ripetere l'operazione; se l'errore resta, annotare i numeri qui sopra e rivolgersi all'assistenza.";
    case isam::BadArgument:
      return u"Il programma ha chiesto all'archivio un'operazione che non può fare: niente è stato scritto. Annotare "
             u"i numeri qui sopra e rivolgersi all'assistenza.";
    case isam::DamagedMap:
      return u"Il file indice dell'archivio (.ISM) manca o è danneggiato. Eseguire \"Ricostruzione indici\" dal "
             u"menu Varie: ricostruisce gli indici dai dati, che restano come sono.";
    case isam::BadHandle:
      return u"L'archivio non è aperto. Chiudere la finestra e riaprirla; se l'errore resta, annotare i numeri qui "
             u"sopra e rivolgersi all'assistenza.";
    case isam::FileExists:
      return u"Il file dell'archivio c'è già nella cartella dei dati: non è stato creato di nuovo e niente è stato "
             u"cambiato. Controllare la cartella dei dati prima di ripetere l'operazione.";
    case isam::Busy:
      return u"L'archivio è stato tenuto occupato da un'altra postazione: l'operazione non è stata completata. "
             u"Riprovare tra qualche istante.";
    case isam::Locked:
      return u"Il dato è in uso su un'altra postazione: l'operazione non è stata completata. Riprovare quando "
             u"l'altra postazione ha finito.";
    case isam::DiskFull:
      return u"Il disco della cartella dei dati è pieno: l'operazione non è stata completata. Liberare spazio sul "
             u"disco e ripetere l'operazione.";
    case isam::OutOfMemory:
      return u"La memoria del computer non è bastata: l'operazione non è stata completata. Chiudere le finestre e i "
             u"programmi che non servono e ripetere l'operazione.";
    case isam::FileMissing:
      return u"Il file dei dati dell'archivio (.ISD) non c'è nella cartella dei dati. Rimetterlo con \"Ripristino "
             u"archivi\" dal menu Varie, da una copia di sicurezza, o ricopiarlo nella cartella dei dati.";
    case isam::IoError:
      return u"Il disco o la cartella di rete ha dato un errore leggendo o scrivendo il file dell'archivio: "
             u"l'operazione non è stata completata. Controllare che il disco o la cartella di rete sia raggiungibile, "
             u"poi ripetere l'operazione.";
    case isam::ReadOnly:
      return u"Il file dell'archivio si può soltanto leggere: è in sola lettura per l'utente del programma, o il "
             u"disco o la cartella di rete non ne consente la scrittura. Niente vi è stato scritto. Controllare i "
             u"permessi del file nella cartella dei dati e che il disco o la cartella di rete si possa scrivere, poi "
             u"ripetere l'operazione.";
    case isam::NoPermission:
      return u"Il sistema non consente all'utente del programma di usare il file dell'archivio o la sua cartella: "
             u"l'operazione non è stata completata. Controllare i permessi dei file e della cartella dei dati, poi "
             u"ripetere l'operazione.";
    case isam::NotConfirmed:
      return u"Il dato è stato registrato nell'archivio, ma il disco non ha confermato di averlo scritto: non "
             u"ripetere la registrazione, che lo scriverebbe due volte. Controllare il disco o la cartella di rete "
             u"e, alla prossima apertura, che il dato ci sia.";
    case isam::TooManyFiles:
      return u"Sono aperti troppi file insieme: l'operazione non è stata completata. Chiudere le finestre che non "
             u"servono e ripetere l'operazione.";
    case isam::Corrupt:
      return u"L'archivio è danneggiato: l'operazione non è stata completata. Eseguire \"Ricostruzione indici\" "
             u"dal menu Varie; se l'errore resta, rimettere l'archivio con \"Ripristino archivi\" da una copia di "
             u"sicurezza.";
    case isam::Replaced:
      return u"Gli archivi dell'azienda sono stati sostituiti su un'altra postazione (ripristino o ricostruzione "
             u"degli indici): l'operazione non è stata eseguita. Gli archivi sono stati riaperti: ripetere "
             u"l'operazione.";
  }
  return nullptr;
}

template <std::size_t N>
QString nameIn(const std::array<const char16_t*, N>& names, int code) {
  return code >= 0 && std::size_t(code) < N ? QString::fromUtf16(names[std::size_t(code)]) : QString();
}

[[nodiscard]] std::optional<QString> systemNameOf(isam::Status status) {
  for (const StatusSystemName& name : kStatusSystemNames)
    if (name.status == status) return QString::fromUtf16(name.name);
  return std::nullopt;
}

Seam<ArchiveErrorReporter> reporter;

// The failed opens shown since the operator's last action, by archive and status: what else
// reports the same failure meanwhile is the same failure seen again.
struct ShownOpen {
  int16_t archive;
  isam::Status status;
  bool operator==(const ShownOpen&) const = default;
};
Seam<std::vector<ShownOpen>> shownOpens;

// The operator's next action comes in through the event loop once the program has gone back to
// it; a box of this operation spins a loop of its own, which is no new action, so the memory is
// kept while one is up. A program without an event loop has no next action: what it showed
// stays shown.
void forgetShownOpensAtNextAction() {
  if (!QCoreApplication::instance()) return;
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    if (messageShowing()) {
      QTimer::singleShot(100, QCoreApplication::instance(), forgetShownOpensAtNextAction);
      return;
    }
    shownOpens.set({});
  });
}

// Whether the failure is one already shown in this action; an open's failure is remembered.
bool shownAlready(isam::Status status, int16_t operation, int16_t archive) {
  const ShownOpen failure{archive, status};
  if (std::ranges::find(shownOpens.get(), failure) != shownOpens.get().end()) return true;
  if (operation == OpOpen) {
    std::vector<ShownOpen> shown = shownOpens.get();
    if (shown.empty()) forgetShownOpensAtNextAction();
    shown.push_back(failure);
    shownOpens.set(std::move(shown));
  }
  return false;
}

} // namespace

QString archiveOperationName(int operation) { return nameIn(kOperationNames, operation); }
QString archiveName(int archive) { return nameIn(kArchiveNames, archive); }

QString archiveFailureReason(isam::Status status) {
  if (const char16_t* reason = failureReason(isam::StatusCode(status.code()))) return QString::fromUtf16(reason);
  return QStringLiteral("Errore non previsto dell'archivio. Annotare i numeri qui sopra e rivolgersi all'assistenza.");
}

QString archiveErrorText(isam::Status status, int16_t operation, int16_t archive, int16_t position) {
  return QStringLiteral("Errore: ") + numberText(status.code()) + QStringLiteral("\rOperazione: ") +
         archiveOperationName(operation) + QStringLiteral("\rArchivio: ") + archiveName(archive) +
         QStringLiteral("\rPosizione: ") + numberText(position) + QStringLiteral("\r\r") + archiveFailureReason(status);
}

ArchiveErrorBox archiveErrorBox(isam::Status status, int16_t operation, int16_t archive, int16_t position) {
  const std::optional<QString> systemName = systemNameOf(status);
  const QString title = QStringLiteral("Errore durante operazione sugli archivi");
  const QString text = archiveErrorText(status, operation, archive, position);
  if (!systemName) return ArchiveErrorBox{text, 48, title, false};
  return ArchiveErrorBox{*systemName + QStringLiteral("\r\r") + text, 16, title, true};
}

ArchiveErrorReporter setArchiveErrorReporter(ArchiveErrorReporter handler) { return reporter.set(std::move(handler)); }

void ReportArchiveError(isam::Status status, int16_t operation, int16_t archive, int16_t position, const QString& consequence) {
  if (status == isam::Ok) return;
  // The files another workstation put in place are the ones the next operation works on.
  if (status == isam::Replaced) workingContext().reopenReplacedFiles();
  const bool shown = shownAlready(status, operation, archive);
  if (reporter) {
    if (!shown) reporter.get()(status, operation, archive, position);
    return;
  }
  if (!shown) {
    beep();
    // A close that failed in a way the system does not name leaves the data as they were.
    const ArchiveErrorBox box = archiveErrorBox(status, operation, archive, position);
    const QString prompt = consequence.isEmpty() ? box.prompt : box.prompt + QStringLiteral("\r\r") + consequence;
    if (operation != OpClose || box.systemNamed) ShowMessage(prompt, box.style, box.title);
  }

  logArchiveError(status, operation, archive, position);
}

void logArchiveError(isam::Status status, int16_t operation, int16_t archive, int16_t position) {
  ActivityLogLine = QStringLiteral("Errore: ") + numberText(status.code()) + QStringLiteral(" Operazione: ") +
                    archiveOperationName(operation) + QStringLiteral(" Archivio: ") + archiveName(archive) +
                    QStringLiteral(" Posizione: ") + numberText(position);
  AppendActivityLog();
}

bool commitMade(isam::Status status, int16_t operation, int16_t archive, int16_t position) {
  ReportArchiveError(status, operation, archive, position);
  return status == isam::Ok || status == isam::NotConfirmed;
}

bool readFinished(isam::Status status, int16_t archive, int16_t position) {
  ReportArchiveError(status, OpRead, archive, position);
  return status == isam::Ok;
}

} // namespace zenfo
