/*
 * Turns one page from a SANE device, or one image file, into a QImage. A scan opens the device,
 * sets resolution and scan area, then takes frame after frame: each is started, read whole into
 * memory and copied sample by sample into one image, until the device marks the last. Progress is
 * reported from the read loop, which is also where a running scan can be cancelled. Callers reach
 * a source through a replaceable pointer that falls back to SANE.
 */
#include "platform/ui/scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace zenfo {

namespace {

// Not owned: whoever installs a source keeps it alive until another replaces it.
ImageSource* installed = nullptr;

QString saneError(SANE_Status status) { return QString::fromUtf8(sane_strstatus(status)); }

// SANE is started once for the program's life: its backends keep state between calls.
bool saneReady() {
  // Runs on the first call only, so a failed start is remembered and not tried again.
  static const bool ready = [] {
    SANE_Int version = 0;
    return sane_init(&version, nullptr) == SANE_STATUS_GOOD;
  }();
  return ready;
}

// Owns an open SANE handle, so every return from a scan closes the device; a copy would close it
// twice.
class SaneDevice {
 public:
  explicit SaneDevice(const QString& name) { status_ = sane_open(name.toUtf8().constData(), &handle_); }
  ~SaneDevice() {
    if (handle_) sane_close(handle_);
  }
  SaneDevice(const SaneDevice&) = delete;
  SaneDevice& operator=(const SaneDevice&) = delete;

  SANE_Status status() const { return status_; }
  SANE_Handle handle() const { return handle_; }

  // Sets the option `name` to the end of its range (or to `wanted`, within the range) where the
  // device offers it as a settable number; others are left at the device's value.
  void setNumber(const char* name, std::optional<double> wanted, bool upperEnd) {
    // Option 0 holds the option count, so the search starts at 1 and ends at the first index
    // without a descriptor.
    for (SANE_Int i = 1;; ++i) {
      const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle_, i);
      if (!option) return;
      // An option may have no name, and strcmp must not see a null.
      if (!option->name || std::strcmp(option->name, name) != 0) continue;
      if (!SANE_OPTION_IS_SETTABLE(option->cap) || !SANE_OPTION_IS_ACTIVE(option->cap)) return;
      if (option->type != SANE_TYPE_INT && option->type != SANE_TYPE_FIXED) return;
      // SANE_TYPE_FIXED carries 16 fractional bits, so 210.0 becomes 13762560; an integer option
      // drops the fraction.
      auto toWord = [&](double v) -> SANE_Word { return option->type == SANE_TYPE_FIXED ? SANE_FIX(v) : SANE_Word(v); };
      auto fromWord = [&](SANE_Word w) -> double { return option->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w); };
      SANE_Word value = 0;
      if (option->constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range* range = option->constraint.range;
        const double low = fromWord(range->min), high = fromWord(range->max);
        value = toWord(wanted ? std::clamp(*wanted, low, high) : (upperEnd ? high : low));
      } else if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* list = option->constraint.word_list;
        // The listed value nearest the one wanted, or the list's end.
        value = list[list[0] > 0 ? 1 : 0];
        // Entry 0 is the list's length, the values follow. With 75, 150 and 600 listed and 300
        // wanted, 150 wins (150 away, against 225 and 300); on a tie the earlier entry stays.
        for (SANE_Int k = 1; k <= list[0]; ++k) {
          const double v = fromWord(list[k]);
          if (wanted ? std::abs(v - *wanted) < std::abs(fromWord(value) - *wanted) : (upperEnd ? v > fromWord(value) : v < fromWord(value)))
            value = list[k];
        }
      } else if (wanted) {
        value = toWord(*wanted);
      } else {
        // Without a constraint there is no end to go to, so the device keeps its value.
        return;
      }
      SANE_Int info = 0;
      sane_control_option(handle_, i, SANE_ACTION_SET_VALUE, &value, &info);
      return;
    }
  }

 private:
  SANE_Handle handle_ = nullptr;
  SANE_Status status_ = SANE_STATUS_INVAL;
};

// One sample of a line as 8 bits.
int sampleAt(const uchar* line, int index, int depth) {
  // SANE delivers 16-bit samples in the machine's byte order; the high byte is kept, 0xABCD giving
  // 0xAB.
  if (depth == 16) return qFromUnaligned<quint16>(line + 2 * index) >> 8;
  if (depth == 1) return (line[index / 8] & (0x80 >> (index % 8))) ? 0 : 255;  // 1 is black
  return line[index];
}

// Reads one frame's bytes, reporting progress against the expected size.
SANE_Status readFrame(SANE_Handle handle, const SANE_Parameters& p, QByteArray& data, const ScanProgress& progress,
                      int frame, int frames, bool& cancelled) {
  std::vector<SANE_Byte> buffer(64 * 1024);
  // A device that cannot tell the height beforehand reports -1 lines; progress then stays at 0
  // while the data still comes in.
  const qint64 expected = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line : 0;
  for (;;) {
    SANE_Int length = 0;
    const SANE_Status status = sane_read(handle, buffer.data(), SANE_Int(buffer.size()), &length);
    // End of file is how a frame ends normally, not an error.
    if (status == SANE_STATUS_EOF) return SANE_STATUS_GOOD;
    if (status != SANE_STATUS_GOOD) return status;
    data.append(reinterpret_cast<const char*>(buffer.data()), length);
    // Earlier frames count as full shares: halfway through the second of three, (100 + 50) / 3
    // gives 50.
    const int percent = expected > 0 ? int((frame * 100 + 100 * data.size() / expected) / frames) : 0;
    if (progress && !progress(std::min(percent, 100))) {
      cancelled = true;
      sane_cancel(handle);
      return SANE_STATUS_CANCELLED;
    }
  }
}

class SaneSource : public ImageSource {
 public:
  QStringList devices() override {
    QStringList names;
    if (!saneReady()) return names;
    const SANE_Device** list = nullptr;
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list) return names;
    // The list ends with a null pointer and belongs to SANE, so the names are copied out.
    for (int i = 0; list[i]; ++i) names << QString::fromUtf8(list[i]->name);
    return names;
  }

  ScanResult acquire(const QString& name, int dpi, const ScanProgress& progress) override {
    ScanResult result;
    if (!saneReady()) return result;
    SaneDevice device(name);
    if (device.status() != SANE_STATUS_GOOD) {
      result.error = saneError(device.status());
      return result;
    }
    SANE_Handle h = device.handle();
    // The device's own defaults may cover a corner only: the whole area at the resolution asked.
    device.setNumber(SANE_NAME_SCAN_RESOLUTION, double(dpi), false);
    device.setNumber(SANE_NAME_SCAN_TL_X, std::nullopt, false);
    device.setNumber(SANE_NAME_SCAN_TL_Y, std::nullopt, false);
    device.setNumber(SANE_NAME_SCAN_BR_X, std::nullopt, true);
    device.setNumber(SANE_NAME_SCAN_BR_Y, std::nullopt, true);

    QImage image;
    bool cancelled = false;
    for (int frame = 0;; ++frame) {
      SANE_Status status = sane_start(h);
      SANE_Parameters p{};
      // Only after sane_start are the parameters those of the actual frame; before it they are
      // estimates.
      if (status == SANE_STATUS_GOOD) status = sane_get_parameters(h, &p);
      QByteArray data;
      const bool threePass = p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE;
      if (status == SANE_STATUS_GOOD) status = readFrame(h, p, data, progress, threePass ? frame : 0, threePass ? 3 : 1, cancelled);
      if (cancelled) {
        result.status = ScanResult::Cancelled;
        return result;
      }
      if (status != SANE_STATUS_GOOD) {
        sane_cancel(h);
        result.error = saneError(status);
        return result;
      }
      const int width = p.pixels_per_line;
      // Counted from the bytes received, since the announced height may be unknown; an incomplete
      // last line is dropped.
      const int lines = p.bytes_per_line > 0 ? int(data.size() / p.bytes_per_line) : 0;
      // The first frame fixes the image's size and format; later colour passes fill in their own
      // channel of the same image.
      if (image.isNull()) {
        image = QImage(width, lines, p.format == SANE_FRAME_GRAY ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        image.fill(Qt::white);
      }
      // Bounded by the image too, as a later pass may bring more lines than the first.
      for (int y = 0; y < lines && y < image.height(); ++y) {
        const uchar* in = reinterpret_cast<const uchar*>(data.constData()) + qint64(y) * p.bytes_per_line;
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width && x < image.width(); ++x) {
          switch (p.format) {
            case SANE_FRAME_GRAY: out[x] = uchar(sampleAt(in, x, p.depth)); break;
            case SANE_FRAME_RGB:
              for (int c = 0; c < 3; ++c) out[3 * x + c] = uchar(sampleAt(in, 3 * x + c, p.depth));
              break;
            default:  // one colour of a three-pass scan
              // Red, green and blue are consecutive values, so the difference is the byte within
              // the pixel: green at x = 5 goes to byte 16.
              out[3 * x + (p.format - SANE_FRAME_RED)] = uchar(sampleAt(in, x, p.depth));
              break;
          }
        }
      }
      if (p.last_frame) break;
    }
    // SANE wants this after a completed scan as well, to end it before the device is closed.
    sane_cancel(h);
    result.status = ScanResult::Done;
    result.image = image;
    return result;
  }
};

} // namespace

ImageSource& saneSource() {
  static SaneSource source;
  return source;
}

ScanResult FileImageSource::acquire(const QString& device, int, const ScanProgress& progress) {
  ScanResult result;
  // An unknown device gives Failed with an empty error text.
  if (device != QLatin1String("File")) return result;
  // The only chance to cancel: the file is then loaded in one go.
  if (progress && !progress(0)) {
    result.status = ScanResult::Cancelled;
    return result;
  }
  QImage image(path_);
  if (image.isNull()) {
    result.error = QStringLiteral("unreadable");
    return result;
  }
  result.status = ScanResult::Done;
  result.image = image;
  return result;
}

ImageSource& scannerSource() { return installed ? *installed : saneSource(); }

ImageSource* setScannerSource(ImageSource* source) { return std::exchange(installed, source); }

} // namespace zenfo
