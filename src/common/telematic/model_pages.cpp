/*
 * Gathers pages of positioned texts: beginPage opens one, the placing methods add to the latest,
 * and drawnScale works out how far a text shrinks.
 */
#include "common/telematic/model_pages.h"

#include "common/report/ruled_page.h"

namespace zenfo {

void ModelPages::beginPage(const QString& picture, qsizetype texts) {
  pages_.append(ModelPage{picture, {}});
  if (texts > 0) pages_.last().texts.reserve(texts);
}

void ModelPages::placeText(double xMm, double yMm, const QString& text, int room) {
  if (pages_.isEmpty()) beginPage({});
  pages_.last().texts.append(ModelPageText{xMm, yMm, text, qMax(room, 1)});
}

void ModelPages::placeInCells(const RuledBox& comb, double yMm, QStringView code) {
  qsizetype used = code.size();
  while (used > 0 && code.at(used - 1) == u' ') --used;
  if (used > comb.cells) {
    placeText(comb.rectMm.left(), yMm, code.left(used).toString(), int(comb.rectMm.width() / ModelFontCharWidthMm));
    return;
  }
  for (qsizetype k = 0; k < used; ++k) {
    // A blank inside the code still uses up its cell, so later characters keep their places.
    if (code.at(k) == u' ') continue;
    const auto [left, right] = comb.cellSpanMm(int(k));
    // A text is placed by its left edge, so half a character's width comes off the cell's middle.
    placeText((left + right - ModelFontCharWidthMm) / 2, yMm, QString(code.at(k)), 1);
  }
}

double ModelPageText::drawnScale() const {
  qsizetype used = text.size();
  while (used > 0 && text.at(used - 1) == u' ') --used;
  // 20 characters in a room of 15 give 0.75.
  return room > 0 && used > room ? double(room) / double(used) : 1.0;
}

} // namespace zenfo
