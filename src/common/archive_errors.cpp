#include "common/archive_errors.h"

#include "common/activity_log.h"
#include "common/message.h"
#include "common/numbers.h"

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
constexpr std::array<StatusBox, 5> kStatusBoxes{{
    {12, u"OUT OF MEMORY", u"Zenfo"},
    {11, u"DISCO PIENO", u"Errore"},
    {13, u"ERRORE DOS", u"Errore"},
    {14, u"ERRORE DISCO", u"Errore"},
    {18, u"TROPPI FILE APERTI", u"Errore"},
}};

template <std::size_t N>
QString nameIn(const std::array<const char16_t*, N>& names, int code) {
  return code >= 0 && std::size_t(code) < N ? QString::fromUtf16(names[std::size_t(code)]) : QString();
}

} // namespace

QString archiveOperationName(int operation) { return nameIn(kOperationNames, operation); }
QString archiveName(int archive) { return nameIn(kArchiveNames, archive); }

void ReportArchiveError(int16_t status, int16_t operation, int16_t archive, int16_t position) {
  if (status == 0) return;
  beep();

  const QString statusText = numberText(status);
  const QString operationName = archiveOperationName(operation);
  const QString archiveTitle = archiveName(archive);
  const QString positionText = numberText(position);

  for (const StatusBox& box : kStatusBoxes)
    if (box.status == status) {
      ShowMessage(QString::fromUtf16(box.text), 16, QString::fromUtf16(box.title));
      break;
    }

  if (operation != OpClose)
    ShowMessage(QStringLiteral("Errore: ") + statusText + QStringLiteral("\rOperazione: ") + operationName +
                    QStringLiteral("\rArchivio: ") + archiveTitle + QStringLiteral("\rPosizione: ") + positionText,
                48, QStringLiteral("Errore durante operazione sugli archivi"));

  ActivityLogLine = QStringLiteral("Errore: ") + statusText + QStringLiteral(" Operazione: ") + operationName +
                    QStringLiteral(" Archivio: ") + archiveTitle + QStringLiteral(" Posizione: ") + positionText;
  AppendActivityLog();
}

} // namespace zenfo
