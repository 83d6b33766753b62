// The pictures of the Spesometro model pages, drawn by the program: for each page of the printout
// a ruled page with its title (the model's page or quadro name), a band for each row or section
// and a box, captioned, at every place the page's table prints a value.
#pragma once

#include "common/report/ruled_page.h"
#include "spesometro/spesometro_print.h"

namespace zenfo {

RuledPage spesometroRuledPage(SpesometroPage page);
// The description of a picture by the id its pages carry ("Spesometro/Image6"); an empty page
// for an unknown id.
RuledPage spesometroRuledPageById(const QString& pictureId);

} // namespace zenfo
