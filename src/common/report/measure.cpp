/*
 * Turns a length text into millimetres in two steps: a regular expression parts the number from
 * its unit, then the unit picks the factor. The picture variant looks for a percentage first and
 * hands everything else to the plain length path.
 */
#include "common/report/measure.h"

#include <QRegularExpression>

namespace zenfo {

namespace {

struct Parsed {
  double value;
  QString unit;
};

[[nodiscard]] std::optional<Parsed> split(const QString& text) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*([+-]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+))\\s*([a-zA-Z%]*)\\s*$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  QString number = m.captured(1);
  number.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double value = number.toDouble(&ok);
  if (!ok) return std::nullopt;
  return Parsed{value, m.captured(2).toLower()};
}

} // namespace

std::optional<double> parseLengthMm(const QString& text) {
  const auto p = split(text);
  if (!p) return std::nullopt;
  if (p->unit == QLatin1String("mm")) return p->value;
  if (p->unit == QLatin1String("cm")) return p->value * 10.0;
  if (p->unit == QLatin1String("in")) return p->value * kMmPerInch;
  // 72 points to the inch: "36pt" gives 36 * 25.4 / 72 = 12.7 mm.
  if (p->unit == QLatin1String("pt")) return p->value * kMmPerInch / 72.0;
  if (p->unit.isEmpty() || p->unit == QLatin1String("tw")) return p->value * kMmPerTwip;
  return std::nullopt;
}

double lengthMmOr0(const QString& text) { return parseLengthMm(text).value_or(0.0); }

double pictureSizeMm(const QString& text, double naturalMm) {
  const auto p = split(text);
  if (p && p->unit == QLatin1String("%")) return naturalMm * p->value / 100.0;
  return lengthMmOr0(text);
}

} // namespace zenfo
