/*
 * Hands the file to the shared model-page printer with this communication's title and composer,
 * and a lookup that turns each page id into its ruled picture.
 */
#include "spesometro/ui/spesometro_print_run.h"

#include "common/ui/report/model_page_printer.h"
#include "common/ui/report/ruled_page_painter.h"
#include "spesometro/spesometro_page_pictures.h"
#include "spesometro/spesometro_print.h"

namespace zenfo {

PrintOutcome PrintSpesometroFile(const QString& path, bool preview) {
  return printModelPagesOfFile(path, preview, QStringLiteral("Stampa comunicazione"), composeSpesometroPrint,
                               [](const QString& id) { return ruledPagePicture(spesometroRuledPageById(id)); });
}

} // namespace zenfo
