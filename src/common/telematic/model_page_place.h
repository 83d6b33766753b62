// One place of a model page's table: which value of the record it prints, where on the page and
// under which condition. Each print formats its values its own way (`Form`, its enumeration of
// forms); the tables, the page pictures and the printing read the same places.
#pragma once

#include "common/telematic/model_values.h"

#include <QString>
#include <QStringView>

namespace zenfo {

// Whether a place prints its value, by the number the value stands for (numericValueOf).
enum class PlaceCondition { Always, IfNotZero, IfAboveZero };

inline bool placeConditionHolds(PlaceCondition condition, QStringView value) {
  switch (condition) {
    case PlaceCondition::Always: return true;
    case PlaceCondition::IfNotZero: return numericValueOf(value) != 0;
    case PlaceCondition::IfAboveZero: return numericValueOf(value) > 0;
  }
  return true;
}

template <class Form>
struct ModelPagePlace {
  int column = 0;   // a fixed slice of the record (a cover page, a page's heading) ...
  int width = 0;
  QString section;  // ... or the pair of this section (a quadro's row) and field
  QString field;
  double xMm = 0;
  double yMm = 0;
  Form form{};
  QString mark = QStringLiteral("1");  // the value a mark form prints "X" for, where the print has one
  bool joined = false;                 // a long text, whose continuation the next pair carries
  PlaceCondition condition = PlaceCondition::Always;
  QString skipWhen;  // a value printing nothing
  QString caption;   // the box's caption on the page picture; empty: no box of its own
  int characters = 0;  // the widest value the box shows

  // Whether the value prints at all (its condition, skipWhen); what prints is the print's form.
  bool printsValue(QStringView value) const {
    return placeConditionHolds(condition, value) && (skipWhen.isEmpty() || value != skipWhen);
  }
};

} // namespace zenfo
