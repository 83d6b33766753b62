// The VAT codes chosen on the tab "2) Parametri Iva", as the gatherings and the work files take
// them: twelve codes whose journal lines are left out, two that mark the VAT as not shown on the
// invoice and two that mark a purchase as reverse charge. Each box holds a code and its place in
// the box's list (-1 for no choice): the gatherings read the codes, the work files the places.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace zenfo {

struct VatCodeChoices {
  static constexpr int ExclusionCount = 12;
  static constexpr int BoxCount = 16;
  // Box order: the twelve exclusion boxes, then ComboX1, ComboX2, ComboY1, ComboY2.
  static constexpr int NotShownFirst = 12;
  static constexpr int ReverseChargeFirst = 14;

  std::array<QString, BoxCount> codes{};
  std::array<int, BoxCount> positions{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

  // An exclusion code that is also one of the four marking codes, letter case included: the
  // gatherings refuse to run while there is one.
  bool exclusionConflict() const;
  // Whether lines with `code` are left out: it is one of the exclusion codes, letter case aside.
  bool excluded(const QString& code) const;
  // Whether `code` marks the document "IVA non esposta" (ComboX1, ComboX2) or reverse charge
  // (ComboY1, ComboY2), compared exactly. A box without a choice marks nothing.
  bool notShownMark(const QString& code) const;
  bool reverseChargeMark(const QString& code) const;

  bool operator==(const VatCodeChoices&) const = default;
};

// The designer names of the sixteen boxes in box order: "Combo1A(1)" ... "Combo1A(12)",
// "ComboX1", "ComboX2", "ComboY1", "ComboY2".
const QStringList& vatCodeBoxNames();

// The message of a gathering refused by an exclusion conflict.
extern const QString ExclusionConflictMessage;

// The items of every VAT-code box: the non-empty codes of the VAT-code table in row order. A
// row whose read failed is reported (reading, VAT codes, position 1264) and ends the list:
// nothing, as a list without it would leave its code out of every box.
[[nodiscard]] std::optional<QStringList> readVatCodeItems();

// The year of the books each edition of the communication is made for ("2014" for 2015).
bool editionFitsYear(int edition, const QString& year);

} // namespace zenfo
