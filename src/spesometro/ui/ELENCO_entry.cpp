// ELENCO's entry strips on the DF, FN and SE tabs, and the rental kind of the FE rows.
#include "common/lookups/look_up.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/lookups/name_index.h"
#include "common/ui/forms/amount_sign.h"
#include "common/ui/forms/ansi_input.h"
#include "common/ui/forms/forms.h"
#include "common/ui/lookups/name_fields.h"
#include "spesometro/cell_makers.h"
#include "spesometro/inline_rows.h"
#include "spesometro/spesometro_file.h"
#include "spesometro/ui/ELENCO.h"
#include "spesometro/ui/ELENCO2X.h"
#include "spesometro/ui/working_list_view.h"

#include <QComboBox>
#include <QRegularExpressionValidator>

namespace zenfo {

namespace {

// Where the fiscal code's look-up in the chart that could not be read is reported.
constexpr int16_t ElencoFiscalCodeLookupPosition = 2902;

const QStringList DfFields = {"Text700", "Text702", "Text703", "Text705"};
const QStringList FnFields = {"Text801", "Text802", "Text803", "Text804", "Text805", "Text806", "Text807",
                              "Text808", "Text809", "Text810", "Text811", "text812", "Text813", "Text814"};
const QStringList SeFields = {"Text901", "Text902", "Text903", "Text904", "Text905", "Text906", "Text907", "Text908",
                              "Text909", "Text910", "Text920", "Text911", "Text912", "Text913", "Text914"};
constexpr int RentalColumn = 9;  // "Noleggio" of the FE list

// The FN strip (sale) or the SE one: fields "Text801" ... "Text814" or "Text901" ... "Text914",
// the FN number in "text812", the SE VAT identifier in "Text920".
void bindNonResident(FieldBindings<NonResidentEntry>& strip, bool sale) {
  using E = NonResidentEntry;
  const QString prefix = sale ? QStringLiteral("Text8") : QStringLiteral("Text9");
  auto field = [&prefix](int n) { return prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  strip.text(field(1), &E::companyName)
      .text(field(2), &E::address)
      .text(field(3), &E::city)
      .text(field(4), &E::stateCode)
      .text(field(5), &E::surname)
      .text(field(6), &E::firstName)
      .text(field(7), &E::birthDate)
      .text(field(8), &E::birthTown)
      .text(field(9), &E::birthProvince)
      .text(field(10), &E::domicileStateCode);
  if (!sale) strip.text("Text920", &E::vatIdentifier);
  strip.text(field(11), &E::date)
      .text(sale ? QStringLiteral("text812") : field(12), &E::number)
      .amount(field(13), &E::taxable)
      .amount(field(14), &E::vat);
}

} // namespace

void ELENCO::bindEntryStrips() {
  resident_.typed.text(DfFields[0], &ResidentEntry::name)
      .text(DfFields[1], &ResidentEntry::fiscalCode)
      .text(DfFields[2], &ResidentEntry::date)
      .text(DfFields[3], &ResidentEntry::amountText);
  resident_.kept.comboItem("Combo800x", &ResidentEntry::rental);
  bindNonResident(foreignSale_.typed, true);
  foreignSale_.kept.comboItem("Combo800", &NonResidentEntry::rental);
  bindNonResident(foreignPurchase_.typed, false);
}

void ELENCO::setUpEntryRules() {
  bindEntryStrips();
  onLookup("Text700", [this] {
    showLookupWindow(NameKind::Customer);
    LookupResult = LookupResult.trimmed();
    setText("Text700", LookupResult);
    fiscalCodeFromChart();
  });
  onLeave("Text700", [this] { fiscalCodeFromChart(); });
  for (const char* field : {"Text703", "Text811", "Text911"})
    onGotFocus(QString::fromLatin1(field), [this, field] { PresetDateField(lineEdit(QString::fromLatin1(field))); });

  // The DF amount: digits and at most two decimals after a comma, never a sign.
  lineEdit("Text705")->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,11}(,\\d{0,2})?")), lineEdit("Text705")));

  // Operations of these quadri are never negative.
  for (const char* amount : {"Text813", "Text814", "Text913", "Text914"})
    refuseNegativeAmounts(control<AmountField>(QString::fromLatin1(amount)));

  // Their texts go into the telematic file, written in Windows-1252.
  for (const QStringList* fields : {&DfFields, &FnFields, &SeFields})
    for (const QString& name : *fields)
      if (controlSpec(name)->kind == ControlKind::Text && name != QLatin1String("Text705"))
        useAnsiOnlyInput(*this, name);

  onClick("XPButton2013", [this] { insertResidentRow(); });
  onClick("XPButton2016", [this] { insertNonResidentRow(Quadro::FN); });
  onClick("XPButton209", [this] { insertNonResidentRow(Quadro::SE); });
  onClick("command5", [this] { ApplyRentalType(); });
}

void ELENCO::fillRentalLists() {
  for (const char* name : {"Combo800x", "Combo800"}) {
    auto* rental = control<QComboBox>(QString::fromLatin1(name));
    rental->addItems(rentalEntries());
    rental->setCurrentIndex(0);
  }
}

void ELENCO::fiscalCodeFromChart() {
  ClearStatusHint();
  const QString name = text("Text700").trimmed();
  if (name.isEmpty()) return;
  // A name not in the chart leaves the field as typed; a chart that could not be read is said.
  ChartEntry party;
  if (findChartNameAnyCase(name, NameKind::ChartEntry, ElencoFiscalCodeLookupPosition, party) == Lookup::Found)
    setText("Text702", party.record.FiscalCode);
}

void ELENCO::insertResidentRow() {
  const ResidentEntry entry = resident_.read();
  const Outcome outcome = checkResidentEntry(entry, QStringLiteral("Text703"));
  if (!outcome.done()) return presentOutcome(*this, outcome);
  if (!appendCheckedRow(Quadro::DF, residentRow(entry), *this, QStringLiteral("Text702"))) return;
  resident_.typed.clear();
  setFocusTo("Text700");
}

void ELENCO::insertNonResidentRow(Quadro quadro) {
  const bool sale = quadro == Quadro::FN;
  const QString p = sale ? QStringLiteral("Text8") : QStringLiteral("Text9");
  const RowEntryFields<NonResidentEntry>& strip = sale ? foreignSale_ : foreignPurchase_;
  const NonResidentEntry entry = strip.read();
  const Outcome outcome = checkNonResidentEntry(entry, p + QStringLiteral("11"), p + QStringLiteral("07"));
  if (!outcome.done()) return presentOutcome(*this, outcome);
  if (!appendCheckedRow(quadro, sale ? foreignSaleRow(entry) : foreignPurchaseRow(entry), *this, p + QStringLiteral("01")))
    return;
  strip.typed.clear();
  setFocusTo(p + QStringLiteral("01"));
}

bool ELENCO::appendCheckedRow(Quadro quadro, const WorkingRow& row, Form& asking, const QString& focus) {
  // The lists have no edit: a row the file would refuse is caught while its fields are there.
  Outcome refused = checkSpesometroRow(quadro, list(quadro).count() + 1, row);
  if (!refused.done()) {
    refused.focus = focus;
    presentOutcome(asking, refused);
    return false;
  }
  list(quadro).append(row);
  return true;
}

void ELENCO::ApplyRentalType() {
  const std::optional<QString> rental = ELENCO2X::pick();
  if (!rental) return;
  for (int row : selectedRows(Quadro::FE)) list(Quadro::FE).setCell(row, RentalColumn, *rental);
}

} // namespace zenfo
