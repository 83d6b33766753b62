/*
 * Instantiates RecordType for the journal, entry line and party default records; a record added to
 * the header's extern list needs its line here.
 */
#include "common/records/journal_records.h"

namespace zenfo {

template struct RecordType<SalesJournalRecord>;
template struct RecordType<PurchaseJournalRecord>;
template struct RecordType<ReceiptsJournalRecord>;
template struct RecordType<EntryLineRecord>;
template struct RecordType<PartyDefaultRecord>;

} // namespace zenfo
