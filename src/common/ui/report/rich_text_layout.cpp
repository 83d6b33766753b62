/*
 * Lays HTML out as a text document in reference-resolution units, then cuts the layout into
 * vertical pieces without splitting a line. Pagination reads line positions from the document, so
 * it needs one whose device, font and width are already set. Each piece holds its span in document
 * units and the plain text of its lines.
 */
#include "common/ui/report/rich_text_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "common/report/measure.h"
#include "common/ui/report/print_font.h"

namespace zenfo {

double richTextUnitsToMm(double units) { return units * kMmPerInch / kReferenceDpi; }
double mmToRichTextUnits(double mm) { return mm * kReferenceDpi / kMmPerInch; }

std::shared_ptr<QTextDocument> layOutRichText(const QString& html, const QFont& defaultFont,
                                              double widthMm) {
  auto document = std::make_shared<QTextDocument>();
  // Fonts are resolved at the reference resolution, so the layout is the same whether the
  // pages are later shown or printed.
  document->documentLayout()->setPaintDevice(referenceDevice());
  document->setDefaultFont(defaultFont);
  document->setDocumentMargin(0);
  document->setHtml(html);
  // A zero or negative width is raised to 1 mm, since Qt takes a negative text width as no
  // wrapping.
  document->setTextWidth(mmToRichTextUnits(std::max(widthMm, 1.0)));
  return document;
}

namespace {

struct LaidOutLine {
  double top;
  double bottom;
  QString text;
};

std::vector<LaidOutLine> linesOf(QTextDocument& document) {
  std::vector<LaidOutLine> out;
  auto* layout = document.documentLayout();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* textLayout = block.layout();
    if (!textLayout) continue;
    const QRectF blockRect = layout->blockBoundingRect(block);
    const QString text = block.text();
    for (int i = 0; i < textLayout->lineCount(); ++i) {
      const QTextLine line = textLayout->lineAt(i);
      QString piece = text.mid(line.textStart(), line.textLength());
      piece.replace(QChar::LineSeparator, QLatin1Char(' '));
      while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
      const double top = blockRect.top() + line.y();
      out.push_back({top, top + line.height(), piece});
    }
  }
  // Table cells side by side follow one another in document order, so tops can go back up.
  // Pagination needs them ascending; lines of equal top keep their document order.
  std::stable_sort(out.begin(), out.end(),
                   [](const LaidOutLine& a, const LaidOutLine& b) { return a.top < b.top; });
  return out;
}

} // namespace

std::vector<RichTextPiece> paginateRichText(QTextDocument& document, double firstHeightMm,
                                            double pageHeightMm) {
  std::vector<RichTextPiece> pieces;
  const auto lines = linesOf(document);
  if (lines.empty()) return pieces;

  double available = mmToRichTextUnits(firstHeightMm);
  RichTextPiece current{0, 0, {}};
  for (const auto& line : lines) {
    // A line at the piece's own top stays even when too tall, so a cut always moves down. With 100
    // units available and 40-unit lines from 0, the third would end at 120: the piece closes at 80
    // and the next starts there.
    if (line.bottom - current.top > available && line.top > current.top) {
      // The piece ends with its last line; the spacing before the next line is not carried.
      pieces.push_back(current);
      current = RichTextPiece{line.top, line.top, {}};
      available = mmToRichTextUnits(pageHeightMm);
    }
    current.lines << line.text;
    current.bottom = std::max(current.bottom, line.bottom);
  }
  pieces.push_back(current);
  return pieces;
}

} // namespace zenfo
