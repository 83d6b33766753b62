#include "Importazione/import_run.h"

#include "Importazione/import_data_access.h"
#include "common/data_file_images.h"
#include "common/records/data_files.h"
#include "platform/seam.h"

#include <cstdlib>

namespace zenfo {

namespace {
Seam<ImportEndHandler> endHandler;
} // namespace

void endImportRun() {
  if (endHandler) {
    endHandler.get()();
    return;
  }
  closeImportYearFiles();
  workingContext().letGo<CompanyRecord>();
  // The run may be inside a modal window shown for one row; leaving the event loops would let
  // the caller go on with the next row.
  std::exit(0);
}

ImportEndHandler setImportEndHandler(ImportEndHandler handler) { return endHandler.set(std::move(handler)); }

} // namespace zenfo
