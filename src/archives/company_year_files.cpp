/*
 * Closes three record files through the shared working context and opens them again there; the two
 * functions are a pair, and each call passes its own position number.
 */
#include "archives/company_year_files.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/working_context.h"

namespace zenfo {

void closeYearFilesInUse() {
  workingContext().close<AccountRecord>(655);
  workingContext().close<CounterRecord>(656);
  workingContext().close<YearStatusRecord>(657);
}

void reopenYearFilesInUse() {
  workingContext().openPlain<AccountRecord>(770);
  workingContext().openPlain<CounterRecord>(771);
  workingContext().openPlain<YearStatusRecord>(772);
}

} // namespace zenfo
