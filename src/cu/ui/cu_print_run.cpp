/*
 * Joins the page composer to the common printing routine, which hands the file's bytes to one
 * callback and asks the other for each page's picture by its id.
 */
#include "cu/ui/cu_print_run.h"

#include "common/ui/report/model_page_printer.h"
#include "common/ui/report/ruled_page_painter.h"
#include "cu/cu_page_pictures.h"

namespace zenfo {

PrintOutcome PrintCuFromFile(CuEditionId edition, CuModel model, const QString& path, bool preview) {
  return printModelPagesOfFile(
      path, preview, QStringLiteral("Stampa certificazioni"),
      [&](const QByteArray& bytes, const QString& fileName, const std::function<bool(int, int)>& keepGoing) {
        return composeCuPrint(edition, model, bytes, fileName, keepGoing);
      },
      [](const QString& id) { return ruledPagePicture(cuRuledPageById(id)); });
}

} // namespace zenfo
