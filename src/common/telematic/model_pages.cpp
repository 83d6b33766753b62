#include "common/telematic/model_pages.h"

namespace zenfo {

void ModelPages::beginPage(const QString& picture, qsizetype texts) {
  pages_.append(ModelPage{picture, {}});
  if (texts > 0) pages_.last().texts.reserve(texts);
}

void ModelPages::placeText(double xMm, double yMm, const QString& text) {
  if (pages_.isEmpty()) beginPage({});
  pages_.last().texts.append(ModelPageText{xMm, yMm, text});
}

} // namespace zenfo
