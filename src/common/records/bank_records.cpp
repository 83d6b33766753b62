/*
 * Instantiates the templates of both bank records, which the header declares extern.
 */
#include "common/records/bank_records.h"

namespace zenfo {

template struct RecordType<BankAccountRecord>;
template struct RecordType<BankMovementRecord>;

} // namespace zenfo
