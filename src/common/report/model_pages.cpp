/*
 * Collects pages as data, each a picture with texts placed in millimetres; a text that arrives
 * before any beginPage opens a page with an empty picture name.
 */
#include "common/report/model_pages.h"

namespace zenfo {

void ModelPages::beginPage(const QString& picture) { pages_.append(ModelPage{picture, {}}); }

void ModelPages::placeText(double xMm, double yMm, const QString& text) {
  if (pages_.isEmpty()) beginPage({});
  pages_.last().texts.append(ModelPageText{xMm, yMm, text});
}

} // namespace zenfo
