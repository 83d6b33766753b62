// A field drawn on its window's ground. Under a theme the ground is a picture, whose brush has no
// colour of its own (read as one it is black): such a field takes the program's usual ground.
#pragma once

#include <QColor>

class QWidget;

namespace zenfo {

// The plain colour of a window's ground: its own when plain, the program's usual one under a
// picture.
QColor windowGroundColour(const QWidget* window);
// The field's base becomes that colour, its text the colour that reads on it.
void takeWindowGround(QWidget* field, const QWidget* window);

} // namespace zenfo
