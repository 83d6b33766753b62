#include "common/records/key_range.h"

#include "isam/isam.h"

namespace zenfo {

namespace {

// Whether `text`, followed by digits, is a number to the engine: blanks, then digits.
bool leadsANumber(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos || isam::isNumberKey(text);
}

} // namespace

KeyRange KeyRange::whole() {
  KeyRange range;
  range.spans_.push_back({});
  return range;
}

KeyRange KeyRange::between(const std::optional<KeyText>& from, const std::optional<KeyText>& to) {
  KeyRange range;
  Span span;
  // An empty start is the beginning, but for a range of the empty value alone.
  const bool emptyValueAlone = from && to && from->text().empty() && to->text().empty();
  if (from && (!from->text().empty() || emptyValueAlone)) span.from = from->text();
  if (to) span.to = to->text();
  range.spans_.push_back(std::move(span));
  return range;
}

KeyRange KeyRange::withPrefix(const QString& prefix, const std::vector<int>& widths) {
  if (prefix.isEmpty()) return whole();
  KeyRange range;
  range.prefix_ = prefix;
  const std::string p = prefix.toStdString();
  if (isam::isNumberKey(p)) range.spans_.push_back({p, p});
  // The prefix and `width` digits are the numbers from p·10^width to p·10^width + 10^width - 1:
  // each width its own stretch, the narrower ones first.
  for (const int width : widths)
    if (leadsANumber(p) && width > 0)
      range.spans_.push_back({p + std::string(std::size_t(width), '0'), p + std::string(std::size_t(width), '9')});
  // Every other text that begins with the prefix, byte-wise after the numbers. A prefix that is
  // a number is no such text itself; what follows it starts above the lowest byte a stored text
  // holds. No stored text, UTF-8 as they all are, holds a 0xFF byte.
  range.spans_.push_back({isam::isNumberKey(p) ? p + '\x01' : p, p + '\xff'});
  return range;
}

KeyRange KeyRange::withPrefix(const QString& prefix, const QString& low, const QString& high) {
  KeyRange range;
  range.prefix_ = prefix;
  range.spans_.push_back({(prefix + low).toStdString(), (prefix + high).toStdString()});
  return range;
}

} // namespace zenfo
