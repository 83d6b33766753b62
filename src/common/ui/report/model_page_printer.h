// Prints model pages a rule composed (model_pages.h) as one document in the model-page set-up:
// on each page its picture at the paper's corner at 77 %, then its texts; the preview ANTEP when
// asked, otherwise the printer.
#pragma once

#include <QImage>
#include <QString>

#include <functional>

#include "common/report/model_pages.h"
#include "common/report/print_outcome.h"

namespace zenfo {

class ReportPrinter;

// The picture of a page by its id.
using ModelPictureLookup = std::function<QImage(const QString& picture)>;

// Adds the pages to a document the printer has begun.
void placeModelPages(ReportPrinter& printer, const ModelPages& pages, const ModelPictureLookup& picture);

// Begins the document, places the pages, ends it. Answers where the pages went.
PrintOutcome printModelPages(const ModelPages& pages, bool preview, const ModelPictureLookup& picture);

} // namespace zenfo
