// The shell's pictures, drawn rather than shipped: the toolbar's background strip and button
// pictures (28 x 28 pixels) and the about box's pictures of its actions.
#pragma once

#include <QPixmap>

namespace zenfo {

// 2000 x 37 pixels, light blue at the top shading to dark blue at the bottom.
QPixmap toolbarBackground();

// The picture of toolbar button `index` (an open door for 0, cascaded windows for 1 ...).
QPixmap toolbarPicture(int index);

enum class AboutPicture { Help, Support, Suggestion };
QPixmap aboutBoxPicture(AboutPicture picture, QSize size);

} // namespace zenfo
