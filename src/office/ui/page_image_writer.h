// Writing one scanned page: 24 bits per pixel in the format of ImageFormat (1 JPEG at the
// encoder's best quality, 2 Windows bitmap, 3 TIFF), under a temporary name in the page's
// folder, renamed into place only when complete and on the disk (whole_file.h). A failed write
// leaves no half file, and a page being replaced stays whole until the new one is complete; what
// could not be done, why and what to do go in `error`.
#pragma once

#include <QImage>
#include <QString>

namespace zenfo {

[[nodiscard]] bool writePageImage(const QImage& image, const QString& fileName, int format, QString& error);

} // namespace zenfo
