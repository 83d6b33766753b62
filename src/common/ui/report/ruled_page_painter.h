// Paints a ruled page description (ruled_page.h) into the 992 x 1403 picture a model-page print
// draws at 77 % from the paper's corner, so each box lands where its value is placed.
#pragma once

#include <QImage>

#include <functional>

#include "common/report/ruled_page.h"

namespace zenfo {

QImage paintRuledPage(const RuledPage& page);

// The pixel size a fitted caption of a box (RuledPage::fitCaptions) is painted at so that it
// fits its width whole; 0 when not even the smallest size does, and the caption is cut.
int captionPixelSize(const RuledPage& page, const RuledBox& box);

// The picture of the page, painted the first time its id is asked for in this run and shared
// (QImage's implicit sharing) by every page and document that shows it.
QImage ruledPagePicture(const RuledPage& page);
// The same by the page's id; `describe` makes the description only the first time.
QImage ruledPagePicture(const QString& id, const std::function<RuledPage()>& describe);

} // namespace zenfo
