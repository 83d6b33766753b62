/*
 * Instantiates the templates of both account layouts, which the header declares extern.
 */
#include "common/records/account_record.h"

namespace zenfo {

template struct RecordType<AccountRecord>;
template struct RecordType<OldAccountRecord>;

} // namespace zenfo
