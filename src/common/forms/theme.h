// The theme: when the parameters choose one, the shell hands its picture over here and every
// window that follows the theme (FormSpec::themed) takes it as its background as it first shows.
#pragma once

class QPixmap;
class QWidget;

namespace zenfo {

void setWindowThemePicture(const QPixmap& picture);  // a null picture turns the theme off
void ApplyWindowTheme(QWidget* window);

} // namespace zenfo
