// What a model-page print must keep to on every page: each value inside a box of its page's
// picture as it is drawn (a value longer than its room drawn smaller, as wide as the room), a
// code's characters one to a cell of its comb and in the middle of it, and no two values meeting.
#pragma once

#include "common/report/ruled_page.h"
#include "common/telematic/model_pages.h"

#include <functional>
#include <string>
#include <vector>

namespace zenfo::test {

// The width a placed text takes as drawn, in characters of the font: a text longer than its
// room is drawn smaller, as wide as the room.
QString asDrawn(const ModelPageText& text);

// Every fault of the pages against their pictures, `ruledPage` giving a page's picture by its
// id; empty when there is none. Two values at one place (two values of one code, in turn) are
// no fault.
std::vector<std::string> modelPageFaults(const ModelPages& pages,
                                         const std::function<RuledPage(const QString& picture)>& ruledPage);

} // namespace zenfo::test
