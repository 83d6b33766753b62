// ELENCO's "Carica dati" on the tabs of the FE, FR, NE and NR lists: the list replaced by the
// documents of the working year's journal.
#include "common/hourglass.h"
#include "common/message.h"
#include "spesometro/journal_gathering.h"
#include "spesometro/ui/ELENCO.h"

namespace zenfo {

namespace {

const QString ReplaceQuestion =
    QStringLiteral("I dati caricati sostituiranno quelli già presenti. Confermare l'operazione ?");
const QString WarningTitle = QStringLiteral("Attenziane");

} // namespace

void ELENCO::setUpGatherings() {
  onClick("command2", [this] { GatherIssuedInvoices(); });
  onClick("XPButton204", [this] { GatherIssuedCreditNotes(); });
  onClick("command10", [this] { GatherReceivedInvoices(); });
  onClick("XPButton202", [this] { GatherReceivedCreditNotes(); });
}

void ELENCO::GatherIssuedInvoices() { gather(GatheringProfile::IssuedInvoices); }
void ELENCO::GatherIssuedCreditNotes() { gather(GatheringProfile::IssuedCreditNotes); }
void ELENCO::GatherReceivedInvoices() { gather(GatheringProfile::ReceivedInvoices); }
void ELENCO::GatherReceivedCreditNotes() { gather(GatheringProfile::ReceivedCreditNotes); }

void ELENCO::gather(GatheringProfile profile) {
  WorkingList& target = list(quadroOf(profile));
  if (target.count() > 0 && ShowMessage(ReplaceQuestion, 292, QString()) != AnswerYes) return;
  const VatCodeChoices choices = vatCodeChoices();
  if (choices.exclusionConflict()) {
    ShowMessage(ExclusionConflictMessage, 48, QString());
    return;
  }

  Hourglass busy;
  JournalGathering run = gatherFromJournal(profile, choices);
  // A journal that could not be read, or a cancelled run, leaves the list as it was: its rows
  // are replaced only by a gathering that went to the end.
  if (run.status != JournalGathering::Done) return;
  target.replaceRows(std::move(run.gathered.rows));
  busy.restore();

  for (const QString& warning : run.gathered.warnings) ShowMessage(warning, 48, WarningTitle);
  if (!run.gathered.missingParties.isEmpty())
    ShowMessage(missingPartiesMessage(run.gathered.missingParties), 48, QString());
}

} // namespace zenfo
