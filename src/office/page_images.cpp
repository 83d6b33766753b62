/*
 * Names the image files of a document's pages, steps the capture and counts stored pages. The
 * count probes the same page parts that the naming writes, so the two must change together. Disk
 * access is left to the caller's exists function.
 */
#include "office/page_images.h"

namespace zenfo {

QString imageExtension(int format) {
  switch (format) {
    case 1: return QStringLiteral(".jpg");
    case 2: return QStringLiteral(".bmp");
    case 3: return QStringLiteral(".tif");
    default: return QString();
  }
}

QString pageImageStem(const QString& folder, const QString& year, const QString& company, int kind, qint64 number) {
  const QString separator = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
  // Year "2024", company "01", kind 1 and number 42 in "/scan" give "/scan/202401-A-000042-";
  // every kind but 2 takes "-A-".
  return folder + separator + year + company + (kind == 2 ? QStringLiteral("-V-") : QStringLiteral("-A-")) +
         QLatin1Char('0') + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')) + QLatin1Char('-');
}

QString pageImageFileName(const QString& folder, const QString& year, const QString& company, int kind,
                          qint64 number, int total, int page, int format) {
  const QString pagePart = total == 1 ? QStringLiteral("0") : total > 1 ? QString::number(page) : QString();
  return pageImageStem(folder, year, company, kind, number) + pagePart + imageExtension(format);
}

CaptureStep captureStepAfterStore(int total, int page, bool offeredAfterRegistration) {
  // With a total of 3, page 1 gives NextPage and page 3 ends the document.
  if (total == page) return offeredAfterRegistration ? CaptureStep::CloseWindow : CaptureStep::NextDocument;
  if (total > page) return CaptureStep::NextPage;
  return CaptureStep::Stay;
}

int storedPageCount(const QString& stem, const QString& extension, const std::function<bool(const QString&)>& exists) {
  // The "0" file is tried first and settles the count at 1, even if numbered pages exist beside
  // it.
  if (exists(stem + QLatin1Char('0') + extension)) return 1;
  int pages = 0;
  while (pages < 99 && exists(stem + QString::number(pages + 1) + extension)) ++pages;
  // Pages 1, 2 and 4 count as 2, since the gap ends the walk.
  return pages;
}

} // namespace zenfo
