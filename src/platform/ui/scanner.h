// Scanners: the devices that can acquire a page, and one page acquired from a named device
// into an image. The program's own source talks to SANE; a second source reads image files, for
// the windows that need a page without a scanner. The window layer asks the source in use
// (scannerSource), which tests replace.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace zenfo {

struct ScanResult {
  enum Status { Done, Cancelled, Failed };
  Status status = Failed;
  QImage image;   // Done: the page, grey or RGB at 8 bits per sample
  QString error;  // Failed: what the device said
};

// Called while a page comes in with the share received so far (0 to 100); false cancels.
using ScanProgress = std::function<bool(int percent)>;

class ImageSource {
 public:
  virtual ~ImageSource() = default;
  // The devices in the order the source lists them.
  virtual QStringList devices() = 0;
  // One page from `device`, over the device's whole scan area at `dpi` where it offers them.
  virtual ScanResult acquire(const QString& device, int dpi, const ScanProgress& progress) = 0;
};

// The scanners SANE finds (its configuration, SANE_CONFIG_DIR included, says which).
ImageSource& saneSource();

// A source with one device, "File", whose every page is the image file named.
class FileImageSource : public ImageSource {
 public:
  explicit FileImageSource(QString path) : path_(std::move(path)) {}
  QStringList devices() override { return {QStringLiteral("File")}; }
  ScanResult acquire(const QString& device, int dpi, const ScanProgress& progress) override;

 private:
  QString path_;
};

// The source the program acquires from: SANE unless a test installed another. Returns the
// previous one; nullptr goes back to SANE.
ImageSource& scannerSource();
ImageSource* setScannerSource(ImageSource* source);

} // namespace zenfo
