// ELENCO's "Generazione file": the telematic file written from the cover and the lists as they
// stand on screen.
#include "common/ui/forms/outcome_presenter.h"
#include "spesometro/spesometro_file_writer.h"
#include "spesometro/ui/ELENCO.h"

namespace zenfo {

void ELENCO::WriteSpesometroFile() {
  std::vector<std::vector<WorkingRow>> rows;
  for (Quadro quadro : AllQuadri) rows.push_back(list(quadro).rows());
  const Outcome outcome = zenfo::WriteSpesometroFile(spesometroInput(coverValues(), std::move(rows)));
  presentOutcome(*this, outcome);
  if (outcome.done()) setText("Label999", outcome.key);
}

} // namespace zenfo
