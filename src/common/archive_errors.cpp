#include "common/archive_errors.h"

#include "common/activity_log.h"
#include "common/message.h"
#include "common/numbers.h"
#include "common/working_context.h"
#include "isam/isam.h"
#include "platform/seam.h"

#include <array>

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

struct StatusBox {
  int16_t status;
  const char16_t* text;
  const char16_t* title;
};
constexpr std::array<StatusBox, 6> kStatusBoxes{{
    {12, u"OUT OF MEMORY", u""},
    {11, u"DISCO PIENO", u"Errore"},
    {13, u"ERRORE DOS", u"Errore"},
    {14, u"ERRORE DISCO", u"Errore"},
    {18, u"TROPPI FILE APERTI", u"Errore"},
    {21, u"Gli archivi dell'azienda sono stati sostituiti su un'altra postazione (ripristino o ricostruzione degli "
         u"indici): l'operazione non è stata eseguita. Gli archivi sono stati riaperti: ripetere l'operazione.",
     u"Attenzione"},
}};

template <std::size_t N>
QString nameIn(const std::array<const char16_t*, N>& names, int code) {
  return code >= 0 && std::size_t(code) < N ? QString::fromUtf16(names[std::size_t(code)]) : QString();
}

Seam<ArchiveErrorReporter> reporter;

} // namespace

QString archiveOperationName(int operation) { return nameIn(kOperationNames, operation); }
QString archiveName(int archive) { return nameIn(kArchiveNames, archive); }

QString unfinishedReadText(int16_t status) {
  switch (status) {
  case 7:
    return QStringLiteral("Lettura non completata: l'archivio è stato tenuto occupato da un'altra postazione. "
                          "Riprovare tra qualche istante.");
  case 20:
    return QStringLiteral("Lettura non completata: l'archivio è danneggiato. "
                          "Eseguire \"Ricostruzione indici archivi\".");
  default:
    return {};
  }
}

QString archiveErrorText(int16_t status, int16_t operation, int16_t archive, int16_t position) {
  QString text = QStringLiteral("Errore: ") + numberText(status) + QStringLiteral("\rOperazione: ") +
                 archiveOperationName(operation) + QStringLiteral("\rArchivio: ") + archiveName(archive) +
                 QStringLiteral("\rPosizione: ") + numberText(position);
  // An open that failed so is a read that did not finish for whatever needed the file.
  if ((operation == OpRead || operation == OpOpen) && !unfinishedReadText(status).isEmpty())
    text += QStringLiteral("\r\r") + unfinishedReadText(status);
  return text;
}

std::optional<ArchiveStatusBox> archiveStatusBox(int16_t status) {
  for (const StatusBox& box : kStatusBoxes)
    if (box.status == status) return ArchiveStatusBox{QString::fromUtf16(box.text), QString::fromUtf16(box.title)};
  return std::nullopt;
}

ArchiveErrorReporter setArchiveErrorReporter(ArchiveErrorReporter handler) { return reporter.set(std::move(handler)); }

void ReportArchiveError(int16_t status, int16_t operation, int16_t archive, int16_t position) {
  if (status == 0) return;
  // The files another workstation put in place are the ones the next operation works on.
  if (status == isam::Replaced) workingContext().reopenReplacedFiles();
  if (reporter) {
    reporter.get()(status, operation, archive, position);
    return;
  }
  beep();

  if (const auto box = archiveStatusBox(status))
    ShowMessage(box->prompt, 16, box->title.isEmpty() ? QStringLiteral("Zenfo") : box->title);
  if (operation != OpClose)
    ShowMessage(archiveErrorText(status, operation, archive, position), 48,
                QStringLiteral("Errore durante operazione sugli archivi"));

  ActivityLogLine = QStringLiteral("Errore: ") + numberText(status) + QStringLiteral(" Operazione: ") +
                    archiveOperationName(operation) + QStringLiteral(" Archivio: ") + archiveName(archive) +
                    QStringLiteral(" Posizione: ") + numberText(position);
  AppendActivityLog();
}

bool readFinished(int16_t status, int16_t archive, int16_t position) {
  ReportArchiveError(status, OpRead, archive, position);
  return status == 0;
}

} // namespace zenfo
