// "Carica dati" over the journals as they stand: the working year's sales or purchase journal
// read on its number index in one scan, each party found by key in the chart of accounts, the
// lines handed to the gathering engine (document_gathering.h).
#pragma once

#include "spesometro/document_gathering.h"

namespace zenfo {

struct JournalGathering {
  enum Status { Done, Failed, Cancelled };
  Status status = Done;   // Failed: the journal's open or read reported it already
  GatheredRows gathered;  // complete only when Done
};

// The journal of the profile, the chart in use, the company's VAT number and the working year.
// A long gathering shows the progress window, whose "&Annulla" stops it.
JournalGathering gatherFromJournal(GatheringProfile profile, const VatCodeChoices& codes);

} // namespace zenfo
