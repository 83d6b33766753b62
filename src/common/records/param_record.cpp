/*
 * Instantiates the parameter record's base once, for its extern declaration.
 */
#include "common/records/param_record.h"

namespace zenfo {

template struct RecordType<ParamRecord>;

} // namespace zenfo
