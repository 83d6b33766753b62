/*
 * Closes and reopens, through the shared working context, the five record files kept open during
 * work, so that a job can replace them on disk in between. The restore reopens them whatever its
 * result.
 */
#include "archives/standing_files.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/working_context.h"

namespace zenfo {

void closeStandingFiles(const StandingFilePositions& positions) {
  workingContext().close<CompanyRecord>(positions.companies);
  workingContext().close<VatCodeRecord>(positions.vatCodes);
  workingContext().close<YearStatusRecord>(positions.yearStatus);
  workingContext().close<AccountRecord>(positions.accounts);
  workingContext().close<CounterRecord>(positions.counters);
}

// VAT codes come before companies here, the reverse of closing; positions are picked by field
// name, so the differing order cannot mix them up.
void reopenStandingFiles(const StandingFilePositions& positions) {
  workingContext().openPlain<VatCodeRecord>(positions.vatCodes);
  workingContext().openPlain<CompanyRecord>(positions.companies);
  workingContext().openPlain<YearStatusRecord>(positions.yearStatus);
  workingContext().openPlain<AccountRecord>(positions.accounts);
  workingContext().openPlain<CounterRecord>(positions.counters);
}

} // namespace zenfo
