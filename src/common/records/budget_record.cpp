/*
 * Instantiates the budget record's template, which the header declares extern.
 */
#include "common/records/budget_record.h"

namespace zenfo {

template struct RecordType<BudgetRecord>;

} // namespace zenfo
