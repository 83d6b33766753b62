// Writing one scanned page: 24 bits per pixel in the format of ImageFormat (1 JPEG at the
// encoder's best quality, 2 Windows bitmap, 3 TIFF), under a temporary name in the page's
// folder, renamed into place only when complete. A failed write leaves no half file, and a page
// being replaced stays whole until the new one is complete.
#pragma once

#include <QImage>
#include <QString>

namespace zenfo {

bool writePageImage(const QImage& image, const QString& fileName, int format);

} // namespace zenfo
