/*
 * Checks the placed texts of each page against the boxes ruled on its picture and collects the
 * faults as readable lines. Three checks run: every text within a box, comb values cell by cell,
 * and every pair of texts for overlap.
 */
#include "support/model_page_checks.h"

#include <map>

namespace zenfo::test {

namespace {

// The runs of characters a comb value prints, as ranges of millimetres from x.
QList<std::pair<double, double>> printedRuns(double xMm, const QString& text) {
  QList<std::pair<double, double>> runs;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A run starts only at a character with a blank or nothing before it. "AB C" gives two runs,
    // from 0 to 2 and from 3 to 4 character widths.
    if (text.at(i) == u' ' || (i > 0 && text.at(i - 1) != u' ')) continue;
    qsizetype end = i;
    while (end < text.size() && text.at(end) != u' ') ++end;
    runs.append({xMm + i * ModelFontCharWidthMm, xMm + end * ModelFontCharWidthMm});
  }
  return runs;
}

std::string quoted(const ModelPage& page, const ModelPageText& text) {
  return page.picture.toStdString() + " " + std::to_string(text.xMm) + " " + std::to_string(text.yMm) + " |" +
         text.text.toStdString() + "|";
}

} // namespace

// Only the length matters for a shrunk text, so as many "W" as its room stand in for it.
QString asDrawn(const ModelPageText& text) { return text.drawnScale() < 1 ? QString(text.room, u'W') : text.text; }

std::vector<std::string> modelPageFaults(const ModelPages& pages,
                                         const std::function<RuledPage(const QString& picture)>& ruledPage) {
  std::vector<std::string> faults;
  for (const ModelPage& page : pages.pages()) {
    const RuledPage ruled = ruledPage(page.picture);
    // The runs each comb's cells hold, by the comb's box.
    std::map<const RuledBox*, std::map<int, QString>> cellsHeld;
    for (const ModelPageText& text : page.texts) {
      if (!ruled.holdsText(text.xMm, text.yMm, asDrawn(text))) faults.push_back(quoted(page, text) + " outside every box");
      // A comb's value: each run of characters inside a cell of its own, a code's single
      // character in the middle of it.
      if (text.drawnScale() < 1) continue;
      for (const RuledBox& box : ruled.boxes) {
        // A box of fewer than two cells is no comb. The 0.1 mm moves the point off the box's edge,
        // so a text starting right on it is found in the box.
        if (box.cells < 2 || !box.rectMm.contains(QPointF(text.xMm + 0.1, text.yMm + 0.1))) continue;
        for (const auto& [left, right] : printedRuns(text.xMm, text.text)) {
          // The first cell ending beyond the run's left edge, or the last cell when none does; a
          // run past the comb is then reported as out of that cell.
          int cell = 0;
          while (cell + 1 < box.cells && box.cellSpanMm(cell).second <= left) ++cell;
          const auto [cellLeft, cellRight] = box.cellSpanMm(cell);
          const std::string what = quoted(page, text) + " in " + box.caption.toStdString() + " cell " + std::to_string(cell);
          if (left < cellLeft || right > cellRight) faults.push_back(what + " runs out of the cell");
          if (cellsHeld[&box].contains(cell))
            faults.push_back(what + " shares it with |" + cellsHeld[&box][cell].toStdString() + "|");
          cellsHeld[&box][cell] = text.text;
          // Under one and a half widths means a single character; longer runs need only stay
          // within the cell.
          if (right - left < ModelFontCharWidthMm * 1.5 && qAbs((left + right) / 2 - (cellLeft + cellRight) / 2) > 0.01)
            faults.push_back(what + " off the middle of the cell");
        }
      }
    }
    QList<QRectF> printed;
    for (const ModelPageText& text : page.texts) {
      const QString drawn = asDrawn(text);
      int first = 0;
      while (first < drawn.size() && drawn.at(first) == u' ') ++first;
      // One rectangle for each text, in the same order, so an index serves both lists. Leading
      // blanks are skipped and trailing ones trimmed, as they print nothing; blanks between
      // characters count.
      printed << modelTextRect(text.xMm + first * ModelFontCharWidthMm, text.yMm, int(drawn.trimmed().size()));
    }
    // Takes each pair once.
    for (qsizetype i = 0; i < printed.size(); ++i)
      for (qsizetype j = i + 1; j < printed.size(); ++j)
        if (printed[i].topLeft() != printed[j].topLeft() && printed[i].intersects(printed[j]))
          faults.push_back(quoted(page, page.texts[i]) + " meets |" + page.texts[j].text.toStdString() + "|");
  }
  return faults;
}

} // namespace zenfo::test
