/*
 * Tells how a VAT code is marked by the choices in the parameter boxes, where a blank box matches
 * nothing, and reads the codes on file.
 */
#include "spesometro/vat_code_choices.h"

#include "masterdata/vat_code_table.h"

namespace zenfo {

const QString ExclusionConflictMessage = QStringLiteral(
    "Nella scheda parametri iva sono stati inseriti dei codici da escludere che corrispondono a quelli che "
    "invece devono essere inclusi. Verificare i codici selezionati. I dati non saranno caricati.");

namespace {

// Each mark has two neighbouring boxes in codes, starting at first.
bool markedBy(const VatCodeChoices& choices, int first, const QString& code) {
  for (int box = first; box < first + 2; ++box) {
    const QString& chosen = choices.codes[size_t(box)];
    if (!chosen.isEmpty() && chosen == code) return true;
  }
  return false;
}

} // namespace

bool VatCodeChoices::exclusionConflict() const {
  for (int box = 0; box < ExclusionCount; ++box) {
    const QString& excludedCode = codes[size_t(box)];
    // Without this, a blank exclusion box and a blank mark box would count as a conflict.
    if (excludedCode.isEmpty()) continue;
    for (int special = NotShownFirst; special < BoxCount; ++special)
      if (excludedCode == codes[size_t(special)]) return true;
  }
  return false;
}

// Upper and lower case count as the same: "n1" excludes "N1".
bool VatCodeChoices::excluded(const QString& code) const {
  for (int box = 0; box < ExclusionCount; ++box) {
    const QString& excludedCode = codes[size_t(box)];
    if (!excludedCode.isEmpty() && excludedCode.compare(code, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool VatCodeChoices::notShownMark(const QString& code) const { return markedBy(*this, NotShownFirst, code); }

bool VatCodeChoices::reverseChargeMark(const QString& code) const {
  return markedBy(*this, ReverseChargeFirst, code);
}

// Built on the first call and kept; the exclusion names count from 1, while codes is indexed from
// 0.
const QStringList& vatCodeBoxNames() {
  static const QStringList names = [] {
    QStringList list;
    for (int i = 1; i <= VatCodeChoices::ExclusionCount; ++i) list << QStringLiteral("Combo1A(%1)").arg(i);
    list << QStringLiteral("ComboX1") << QStringLiteral("ComboX2") << QStringLiteral("ComboY1")
         << QStringLiteral("ComboY2");
    return list;
  }();
  return names;
}

std::optional<QStringList> readVatCodeItems() {
  constexpr int16_t FillPosition = 1264;
  QStringList items;
  for (int row = 0; row < VatCodeRowCount; ++row) {
    const Read<VatCodeRecord> read = readVatCodeRowOutcome(row, FillPosition);
    // A missing row is just skipped, but any other read failure gives up the whole list, so a
    // partial one is never returned.
    if (!read && read.status() != isam::NotFound) return std::nullopt;
    if (read && !read.record().VatCode.isEmpty()) items << read.record().VatCode;
  }
  return items;
}

// Each of the two editions goes with the year before it; any other pairing is refused.
bool editionFitsYear(int edition, const QString& year) {
  return (edition == 2015 && year == QLatin1String("2014")) || (edition == 2016 && year == QLatin1String("2015"));
}

} // namespace zenfo
