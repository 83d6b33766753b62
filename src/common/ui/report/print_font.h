// The fixed-pitch print font: building the QFont for a font name and size, telling whether a
// font is present, and measuring text in millimetres independently of any screen or printer,
// so the page model is the same whatever it is later rendered on.
#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;

namespace zenfo {

struct PrintFontSpec {
  QString name;
  double pointSize = 10;
  bool bold = false;
  bool italic = false;
  bool strikeOut = false;
  bool underline = false;

  friend bool operator==(const PrintFontSpec&, const PrintFontSpec&) = default;
};

QFont makePrintFont(const PrintFontSpec& spec);

// A font counts as present when the font system resolves the name to that family or to a
// metric-compatible one ("Courier New" to Liberation Mono): the columns of a report come out
// the same.
bool printFontIsPresent(const QString& name);

// The resolution used for measuring; the page model stores millimetres derived from it.
inline constexpr double kReferenceDpi = 1200.0;
QPaintDevice* referenceDevice();

struct FontMetricsMm {
  double ascent = 0;
  double lineHeight = 0;
};

FontMetricsMm measureFont(const PrintFontSpec& spec);
double textWidthMm(const PrintFontSpec& spec, const QString& text);

} // namespace zenfo
