/*
 * Holds the single instantiation of RecordType per record that the header's extern declarations
 * leave to the linker.
 */
#include "common/records/company_records.h"

namespace zenfo {

template struct RecordType<CompanyRecord>;
template struct RecordType<YearStatusRecord>;
template struct RecordType<CounterRecord>;

} // namespace zenfo
