#include "common/ui/report/print_font.h"

#include <QFontInfo>
#include <QHash>
#include <QFontMetricsF>
#include <QImage>

#include <optional>

#include "common/report/measure.h"
#include "common/ui/text_widths.h"

namespace zenfo {

namespace {

// Metric-compatible families shipped in place of the usual Windows fonts.
const QStringList& compatibleFamilies(const QString& name) {
  static const QHash<QString, QStringList> table = {
      {QStringLiteral("courier new"), {QStringLiteral("liberation mono"), QStringLiteral("cousine")}},
      {QStringLiteral("arial"), {QStringLiteral("liberation sans"), QStringLiteral("arimo")}},
      {QStringLiteral("times new roman"), {QStringLiteral("liberation serif"), QStringLiteral("tinos")}},
  };
  static const QStringList none;
  const auto it = table.find(name.trimmed().toLower());
  return it == table.end() ? none : *it;
}

} // namespace

QFont makePrintFont(const PrintFontSpec& spec) {
  QFont font(spec.name.trimmed());
  // A missing font must still give a fixed-pitch one, or the report's columns fall apart.
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSizeF(spec.pointSize > 0 ? spec.pointSize : 10.0);
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setStrikeOut(spec.strikeOut);
  font.setUnderline(spec.underline);
  font.setKerning(false);
  return font;
}

bool printFontIsPresent(const QString& name) {
  if (name.trimmed().isEmpty()) return false;
  QFont font(name.trimmed());
  const QString resolved = QFontInfo(font).family().trimmed().toLower();
  const QString wanted = name.trimmed().toLower();
  return resolved == wanted || compatibleFamilies(wanted).contains(resolved);
}

QPaintDevice* referenceDevice() {
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kReferenceDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
  }();
  return &device;
}

namespace {
constexpr double kMmPerReferencePixel = kMmPerInch / kReferenceDpi;

// A report measures every line in one font: the metrics of the last font asked for are kept, so
// a year's print does not resolve its font again for each of its lines; in a font of fixed
// pitch, a line's width is counted rather than measured (text_widths.h). Finding out whether the
// font is of fixed pitch measures a few hundred texts: it is done once a font has measured as many
// lines itself, never for a font asked for a few texts only (a model page's smaller sizes).
constexpr int kLinesBeforeCounting = 256;
struct Measures {
  PrintFontSpec spec;
  QFontMetricsF metrics;
  int measured = 0;
  std::optional<TextWidths> widths;
};
Measures& measuresOf(const PrintFontSpec& spec) {
  // Never destroyed: the font system may be gone before the statics are.
  static auto* last = new std::optional<Measures>;
  if (!*last || !((*last)->spec == spec))
    last->emplace(Measures{spec, QFontMetricsF(makePrintFont(spec), referenceDevice()), 0, std::nullopt});
  return **last;
}
} // namespace

FontMetricsMm measureFont(const PrintFontSpec& spec) {
  const QFontMetricsF& metrics = measuresOf(spec).metrics;
  return {metrics.ascent() * kMmPerReferencePixel, metrics.lineSpacing() * kMmPerReferencePixel};
}

double textWidthMm(const PrintFontSpec& spec, const QString& text) {
  Measures& measures = measuresOf(spec);
  if (!measures.widths && ++measures.measured >= kLinesBeforeCounting) measures.widths.emplace(measures.metrics);
  return (measures.widths ? measures.widths->width(text) : measures.metrics.horizontalAdvance(text)) * kMmPerReferencePixel;
}

} // namespace zenfo
