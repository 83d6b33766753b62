#include "office/ui/page_image_writer.h"

#include <QSaveFile>

namespace zenfo {

bool writePageImage(const QImage& image, const QString& fileName, int format) {
  const char* type = format == 1 ? "JPG" : format == 2 ? "BMP" : format == 3 ? "TIFF" : nullptr;
  if (!type || image.isNull()) return false;
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  if (!rgb.save(&file, type, format == 1 ? 100 : -1)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

} // namespace zenfo
