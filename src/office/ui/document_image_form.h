// What the capture and viewer windows share: the document their fields name (folder, kind,
// number), the checks of those fields, the folder picker, the zoom and the turn of the image
// area. Both windows name these controls alike: the path "text1", "Acquisto" "Option1",
// "Vendita" "Option2", the number "text3", the image area "Lead1", the zoom label "Label8".
#pragma once

#include <QString>

#include <cstdint>

namespace zenfo {

class Form;
class ImageArea;

struct DocumentFields {
  QString folder;
  int kind = 1;  // 1 purchase, 2 sale
  qint64 number = 0;
};

DocumentFields documentFields(const Form& window);

// The first of: empty path, sale without number, purchase without number; empty when none.
[[nodiscard]] QString documentFieldsRefusal(const DocumentFields& fields);

// A beep and the message, style 48 without a title.
void refuseWith(const QString& prompt);

// The folder picker SCANN2; cancelling it empties the path, as the picker hands back nothing.
void pickImageFolder(Form& window);

// The image area's zoom by ten per step, the label showing the zoom that holds.
void zoomImageBy(Form& window, int steps);

ImageArea* imageArea(const Form& window);

} // namespace zenfo
