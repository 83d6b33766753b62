// The theme: when the parameters choose one, the shell hands its picture over here and every
// window that follows the theme (FormSpec::themed) takes it as its background as it first shows.
#pragma once

#include <QColor>

class QPixmap;
class QTabWidget;
class QWidget;

namespace zenfo {

void setWindowThemePicture(const QPixmap& picture);  // a null picture turns the theme off
void ApplyWindowTheme(QWidget* window);

// The grounds of a tab strip's pages under background styles 1, 2 and 3. Most windows take the
// standard ones; a window with grounds of its own hands its palette over.
struct TabStripPalette {
  QColor style1;
  QColor style2;
  QColor style3;
};
const TabStripPalette& standardTabStripPalette();

// The ground of a tab strip's pages under background style 1 to 3; invalid for none.
QColor tabStripColour(int themeIndex, const TabStripPalette& palette = standardTabStripPalette());
// Gives every page of the tab strip that ground; nothing under no style.
void applyTabStripColour(QTabWidget* tabs, int themeIndex,
                         const TabStripPalette& palette = standardTabStripPalette());

} // namespace zenfo
