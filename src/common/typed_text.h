// Texts as an office types them, pastes them or imports them from a sheet, made into what a
// one-line field stores and how two names are told the same or put in order.
//
// A cell typed with Alt+Enter, a name pasted from an e-mail or a PDF brings line breaks, tabs,
// decomposed accents and halves of characters that a record, a work file or a line of an export
// cannot keep as they are: a work file holds one text a line, and an export one record a line.
#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace zenfo {

// `text` on one line: each line break (CR LF counts as one), tab or other control character is
// one blank. Nothing else changes.
[[nodiscard]] QString oneLineText(const QString& text);

// The first `length` UTF-16 units of `text`, or fewer, cut only between whole characters: never
// inside a pair of surrogates, nor between a letter and the accents that follow it. A lone half
// of a pair at the end (a text cut elsewhere) is left out too.
[[nodiscard]] QString leftWhole(const QString& text, qsizetype length);

// A name or other one-line text as a record stores it: on one line, accents composed, no blanks
// around it, at most `length` units (when given) cut at a whole character.
[[nodiscard]] QString storedLineText(const QString& typed, qsizetype length = std::numeric_limits<qsizetype>::max());

// How a name is told from another: on one line, blanks around it ignored and those inside it of any
// kind (a no-break space, a double blank) read as one, accents composed, letter case folded, the
// typographic apostrophes as the plain one. Two names with the same key are one name to the office.
[[nodiscard]] QString sameNameKey(const QString& name);
// The same without folding letter case, for texts whose capitals tell them apart (an asset's
// description).
[[nodiscard]] QString sameTextKey(const QString& text);
[[nodiscard]] bool sameName(const QString& a, const QString& b);

// The order a reader expects of names: letter case and accents do not separate names ("Città"
// beside "citta", "Èlite" among the e), the two apostrophes are one, blanks around a name are
// ignored, and names written as numbers stand first in the order of their values. Names equal
// so far are put in the order of their characters, so the order is total and the same on every
// workstation.
[[nodiscard]] int compareNames(QStringView a, QStringView b);

// A name's place in that order, worked out once for a list that sorts many names.
class NameOrderKey {
 public:
  explicit NameOrderKey(const QString& name);
  const QString& name() const { return name_; }
  // The order without its last step: names the same but for letter case, accents or the kind of
  // apostrophe compare equal.
  [[nodiscard]] int compareLetters(const NameOrderKey& other) const;
  // The whole order, as compareNames.
  [[nodiscard]] int compare(const NameOrderKey& other) const;
  // Whether the name begins with `typed` as the order reads them.
  [[nodiscard]] bool beginsWith(const NameOrderKey& typed) const;

 private:
  QString name_;
  bool number_ = false;
  QString letters_;  // a number's digits without leading zeros, else the folded letters
  QString lettersToEnd_;  // the name as the order reads it, with the blanks after it
};

// Puts `items` in the order compareNames gives the names `nameOf` reads from them, keeping the
// order of equal names; each name's place is worked out once.
template <class T, class NameOf>
void sortByName(std::vector<T>& items, NameOf nameOf) {
  std::vector<std::pair<NameOrderKey, std::size_t>> order;
  order.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) order.emplace_back(NameOrderKey(nameOf(items[i])), i);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const auto& [key, i] : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}

// A text's letters as the name order reads them: accents and other marks dropped, letter case
// folded, "ß" as "ss", the typographic apostrophes as the plain one, no blanks around it. Two
// texts a reader takes for the same letters have the same; a search over names compares these.
[[nodiscard]] QString nameLetters(QStringView text);

// Whether `name` begins with `typed` as compareNames reads them (letter case, accents and the
// kind of apostrophe ignored).
[[nodiscard]] bool nameBeginsWith(QStringView name, QStringView typed);

// What of `name` follows the part that reads as `typed` (nameBeginsWith), cut between whole
// characters (never between a letter and its accent): what a type-ahead offers after what the
// operator typed. Empty when `name` does not begin with `typed`.
[[nodiscard]] QString nameRestAfter(const QString& name, const QString& typed);

} // namespace zenfo
