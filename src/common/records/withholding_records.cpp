/*
 * Instantiates RecordType here once for both layouts, matching the header's extern declarations.
 */
#include "common/records/withholding_records.h"

namespace zenfo {

template struct RecordType<WithholdingRecord>;
template struct RecordType<WithholdingCuRecord>;

} // namespace zenfo
