// The pictures of the certification's model pages, drawn by the program: per edition, page and
// model a ruled page with its title, its sections and a box for every value the page places.
#pragma once

#include "common/report/ruled_page.h"
#include "cu/cu_print.h"

namespace zenfo {

RuledPage cuRuledPage(CuEditionId edition, CuPage page, CuModel model);
// The description of a picture by the id its pages carry ("CU2016/Image3X"); an empty page for
// an unknown id.
RuledPage cuRuledPageById(const QString& pictureId);

} // namespace zenfo
