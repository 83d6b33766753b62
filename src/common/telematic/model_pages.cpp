#include "common/telematic/model_pages.h"

namespace zenfo {

void ModelPages::beginPage(const QString& picture, qsizetype texts) {
  pages_.append(ModelPage{picture, {}});
  if (texts > 0) pages_.last().texts.reserve(texts);
}

void ModelPages::placeText(double xMm, double yMm, const QString& text, int room) {
  if (pages_.isEmpty()) beginPage({});
  pages_.last().texts.append(ModelPageText{xMm, yMm, text, room});
}

double ModelPageText::drawnScale() const {
  qsizetype used = text.size();
  while (used > 0 && text.at(used - 1) == u' ') --used;
  return room > 0 && used > room ? double(room) / double(used) : 1.0;
}

} // namespace zenfo
