// Prints model pages a rule composed (model_pages.h) as one document in the model-page set-up:
// on each page its picture at the paper's corner at 77 %, then its texts; the preview ANTEP when
// asked, otherwise the printer.
#pragma once

#include <QImage>
#include <QString>

#include <functional>

#include "common/report/print_outcome.h"
#include "common/telematic/model_pages.h"

namespace zenfo {

class ReportPrinter;

// The picture of a page by its id.
using ModelPictureLookup = std::function<QImage(const QString& picture)>;

// Adds the pages to a document the printer has begun.
void placeModelPages(ReportPrinter& printer, const ModelPages& pages, const ModelPictureLookup& picture);

// Begins the document, places the pages, ends it. Answers where the pages went.
PrintOutcome printModelPages(const ModelPages& pages, bool preview, const ModelPictureLookup& picture);

// Composes the pages of a file's bytes; `keepGoing` is asked before each record and false
// drops everything.
using ModelPagesComposer = std::function<ModelPagesComposition(
    const QByteArray& bytes, const QString& fileName, const std::function<bool(int done, int total)>& keepGoing)>;

// "Stampa" of a telematic file on model pages. Nothing happens for an empty path or a path with
// no file behind it. A file that cannot be read, or that the composer refuses, shows its
// message and prints nothing. A file of more than a few hundred records shows the composing's
// progress, with "&Annulla", in place of the hourglass; cancelled, nothing is printed.
PrintOutcome printModelPagesOfFile(const QString& path, bool preview, const QString& progressTitle,
                                   const ModelPagesComposer& compose, const ModelPictureLookup& picture);

} // namespace zenfo
