// Laying a rich text (Qt HTML, as the notes and the diary store it) out at the reference
// resolution and cutting it into page-sized pieces at line boundaries.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QTextDocument;

namespace zenfo {

std::shared_ptr<QTextDocument> layOutRichText(const QString& html, const QFont& defaultFont,
                                              double widthMm);

struct RichTextPiece {
  double top = 0;     // document units
  double bottom = 0;  // document units
  QStringList lines;
};

// Pieces of at most firstHeightMm for the first and pageHeightMm for the others; a line taller
// than a page gets a piece of its own. An empty text gives no piece.
std::vector<RichTextPiece> paginateRichText(QTextDocument& document, double firstHeightMm,
                                            double pageHeightMm);

double richTextUnitsToMm(double units);
double mmToRichTextUnits(double mm);

} // namespace zenfo
