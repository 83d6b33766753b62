// The stretch of an index a read goes over. Every range a rule reads is formed here, where the
// engine's order of values is known (src/isam/collation.cpp):
//
// - a value made only of digits, after optional leading blanks, compares as a number, and every
//   such value stands before every other; the others compare byte-wise;
// - so the empty text stands after every all-digit value: a find of it starts a walk past every
//   name such as "3" or "770". The beginning of an index is a rewind (whole(), or a start left
//   empty), never a find of "";
// - a key composed of digits, such as a party's five digits followed by a due date's eight,
//   compares as one number: the bare party "00012" is the number 12, which stands before every
//   thirteen-digit value, not before the ones that begin with it. The values that begin with a
//   prefix lie in up to three stretches of the index: the prefix alone, the prefix followed by
//   `width` digits (from the prefix and `width` "0"s to the prefix and `width` "9"s), and the
//   prefix followed by any other text (byte-wise, after every number). withPrefix() reads all
//   three, in the index's order, and hands over only the values that begin with the prefix.
//   A prefix followed by digits of another width, which no key the program writes holds, is
//   passed over.
//
//   dues.scan(index, KeyRange::withPrefix(partyKey, 8), Direction::Forward, visit);   // a party
//   dues.scan(index, KeyRange::withPrefix(partyKey, from, to), Direction::Forward, visit);
//   chart.scan(index, KeyRange::whole(), Direction::Forward, visit);
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zenfo {

// A key or an index value as the engine takes it: from a QString or any standard string.
class KeyText {
 public:
  KeyText(const QString& text) : text_(text.toStdString()) {}
  KeyText(std::string text) : text_(std::move(text)) {}
  KeyText(std::string_view text) : text_(text) {}
  KeyText(const char* text) : text_(text) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class KeyRange {
 public:
  // One stretch of the engine's order; an end left open reaches the end of the index.
  struct Span {
    std::optional<std::string> from;
    std::optional<std::string> to;
  };

  // Every value, from the beginning of the index to its end.
  static KeyRange whole();
  // The values from `from` to `to` (both included) in the engine's order. A `from` left open or
  // empty is the beginning of the index, but where `to` is empty as well: the empty value alone.
  static KeyRange between(const std::optional<KeyText>& from, const std::optional<KeyText>& to);
  // Every value that begins with `prefix` (see above): the prefix alone, the prefix followed by
  // `width` digits, and the prefix followed by any other text. An empty prefix is the whole index.
  static KeyRange withPrefix(const QString& prefix, int width) { return withPrefix(prefix, std::vector<int>{width}); }
  // The same where the digits after the prefix come in several widths (a month "201603" followed
  // by a day's two digits, or by a day's two and a number's five), narrowest first.
  static KeyRange withPrefix(const QString& prefix, const std::vector<int>& widths);
  // The values of `prefix` followed by a part from `low` to `high`, both written to the part's
  // width in digits ("00000000" to a day's "20160131"): one stretch of numbers.
  static KeyRange withPrefix(const QString& prefix, const QString& low, const QString& high);

  // The stretches to read, in the index's order.
  const std::vector<Span>& spans() const { return spans_; }
  // Whether an index value read in them belongs to the range: it begins with the prefix.
  [[nodiscard]] bool holds(const QString& value) const { return value.startsWith(prefix_); }

 private:
  std::vector<Span> spans_;
  QString prefix_;
};

} // namespace zenfo
