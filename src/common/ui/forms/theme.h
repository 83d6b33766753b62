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

// The ground of a tab strip's pages under background style 1 to 3; invalid for none.
QColor tabStripColour(int themeIndex);
// Gives every page of the tab strip that ground; nothing under no style.
void applyTabStripColour(QTabWidget* tabs, int themeIndex);

} // namespace zenfo
