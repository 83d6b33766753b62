// The scanned pages of a document: the name of each page file, the capture's walk through a
// document's pages, and the count of a stored document's pages.
#pragma once

#include <QString>

#include <functional>

namespace zenfo {

// The extension of ImageFormat 1, 2, 3 (".jpg", ".bmp", ".tif"); empty for any other value.
QString imageExtension(int format);

// folder "/" year company "-A-" (kind 1) or "-V-" (kind 2) "0" number in five digits or more
// "-", the page part and the extension. The page part is "0" for a document of one page, the
// page for one of more, nothing when the total is below 1. A folder that already ends with "/"
// gets no second one.
QString pageImageFileName(const QString& folder, const QString& year, const QString& company, int kind,
                          qint64 number, int total, int page, int format);
// The name without its page part and extension.
QString pageImageStem(const QString& folder, const QString& year, const QString& company, int kind, qint64 number);

// What the capture does after storing page `page` of `total`.
enum class CaptureStep {
  CloseWindow,   // the last page of a document offered after a registration
  NextDocument,  // the last page: ready for the next document
  NextPage,
  Stay,          // the total was lowered below the page: nothing moves
};
CaptureStep captureStepAfterStore(int total, int page, bool offeredAfterRegistration);

// The pages of a stored document: 1 when its "0" file exists, else the pages "1", "2" ... up to
// the first one missing (at most 99), 0 when there is none.
int storedPageCount(const QString& stem, const QString& extension, const std::function<bool(const QString&)>& exists);

} // namespace zenfo
