// Sheets of labels as the program's page model, so they preview, print and go to PDF like every
// other print.
#pragma once

#include <QStringList>
#include <memory>

#include "reports/label_layout.h"

namespace zenfo {

struct ReportDocument;

// One label cell for each text, in fill order, on the layout's paper in its font and alignment;
// `framed` outlines every cell, as the preview shows them. A document with no text has one
// empty page.
std::shared_ptr<const ReportDocument> composeLabelDocument(const LabelLayout& layout, const QStringList& texts,
                                                           bool framed);

// The alignment list's position (0 to 8) as a text alignment in the cell.
Qt::Alignment labelCellAlignment(int position);

} // namespace zenfo
