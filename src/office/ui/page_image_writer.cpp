/*
 * Encodes an image as 24-bit RGB through saveWholeFileFrom, after refusing a null image or a
 * format outside 1 to 3.
 */
#include "office/ui/page_image_writer.h"

#include "common/whole_file.h"

namespace zenfo {

bool writePageImage(const QImage& image, const QString& fileName, int format, QString& error) {
  const char* type = format == 1 ? "JPG" : format == 2 ? "BMP" : format == 3 ? "TIFF" : nullptr;
  if (!type || image.isNull()) {
    error = fileWriteFailure(fileName);
    return false;
  }
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  // Quality -1 leaves the setting to the encoder.
  return saveWholeFileFrom(
      fileName, [&](QIODevice& file) { return rgb.save(&file, type, format == 1 ? 100 : -1); }, error);
}

} // namespace zenfo
