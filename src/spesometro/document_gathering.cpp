/*
 * Turns a stream of journal lines into one row per document. add() drops the lines that do not
 * count, closes the open group when the number changes and sums the rest; closeGroup() judges the
 * sums, finds the party and builds the row; finish() closes the last group and hands over the
 * result. The lines of one document must follow one another, because a number that comes back
 * after another one opens a second document.
 */
#include "spesometro/document_gathering.h"

#include <utility>

namespace zenfo {

namespace {

bool isPurchases(GatheringProfile profile) {
  return profile == GatheringProfile::ReceivedInvoices || profile == GatheringProfile::ReceivedCreditNotes;
}

bool isNotes(GatheringProfile profile) {
  return profile == GatheringProfile::IssuedCreditNotes || profile == GatheringProfile::ReceivedCreditNotes;
}

// A number held only by digits, as its whole value; nothing for an empty text or one with any
// other character (the lines of amounts outside VAT, the cost line of non-deductible VAT).
[[nodiscard]] std::optional<qint64> numberValue(const QString& text) {
  // Eighteen digits always fit a qint64, so the multiplication below cannot overflow. Leading
  // zeros count towards the length but not the value: "007" gives 7.
  if (text.isEmpty() || text.size() > 18) return std::nullopt;
  qint64 value = 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

QString invoiceAmount(Currency sum) { return QString::number(floorToWhole(sum)); }

// Notes show the whole euros of the magnitude after a minus; under one euro, "0".
QString noteAmount(Currency sum) {
  // The sign is taken off before the cents are cut: -12.70 becomes 12 and shows "-12", while -0.40
  // becomes 0 and shows "0" without a minus.
  const int64_t whole = floorToWhole(sum < Currency{} ? -sum : sum);
  return whole == 0 ? QStringLiteral("0") : QStringLiteral("-") + QString::number(whole);
}

WorkingCell left(QString text) { return {std::move(text), CellAlignment::Left}; }
WorkingCell right(QString text) { return {std::move(text), CellAlignment::Right}; }
WorkingCell centred(bool marked) { return {marked ? QStringLiteral("X") : QString(), CellAlignment::Centre}; }

const QString kNotShownWarning =
    QStringLiteral("Risulta una fatture marcata con iva non esposta, ma l'importo dell'iva non è zero.");
const QString kReverseSelfInvoiceWarning =
    QStringLiteral("Risulta una fatture marcata sia come reverse charge, sia come autofattura. Non è ammesso.");

} // namespace

Quadro quadroOf(GatheringProfile profile) {
  switch (profile) {
    case GatheringProfile::IssuedInvoices: return Quadro::FE;
    case GatheringProfile::IssuedCreditNotes: return Quadro::NE;
    case GatheringProfile::ReceivedInvoices: return Quadro::FR;
    case GatheringProfile::ReceivedCreditNotes: return Quadro::NR;
  }
  return Quadro::FE;
}

DocumentGathering::DocumentGathering(GatheringProfile profile, PartyLookup accountOf, VatCodeChoices codes,
                                     QString companyVatNumber, QString workYear)
    : profile_(profile),
      accountOf_(std::move(accountOf)),
      codes_(std::move(codes)),
      companyVatNumber_(std::move(companyVatNumber)),
      workYear_(std::move(workYear)) {}

// The three filters come before the change of number is looked at, so a skipped line neither opens
// nor closes a document: 5, 6 (excluded code), 5 is still one document 5.
void DocumentGathering::add(GatheringLine line) {
  const std::optional<qint64> number = numberValue(line.number);
  if (!number) return;
  // The year is compared as text, on the last four characters: "31/12/2023" belongs to "2023".
  if (QStringView(line.registrationDate).right(4) != workYear_) return;
  if (codes_.excluded(line.vatCode)) return;

  // A line numbered 0 opens no document: it joins the next one.
  if (current_ != 0 && *number != current_) {
    // This must come before the sums are cleared and last_ is replaced, since closeGroup() reads
    // both for the document that ends here.
    closeGroup();
    taxable_ = vat_ = Currency{};
    current_ = *number;
  }
  taxable_ += line.taxable;
  vat_ += line.vat;
  last_ = std::move(line);
  lastNumber_ = *number;
  // Gives the group its number once a numbered line arrives: 0, 0, 5, 5 makes one document 5 with
  // the sums of all four lines.
  if (current_ == 0) current_ = *number;
}

// The sign is tested before the party is looked up, so a missing party is reported just for
// documents that belong to the profile.
void DocumentGathering::closeGroup() {
  if (!last_) return;
  const Currency zero;
  // One sum with the right sign is enough: an invoice with taxable 0 and VAT 10 is kept. With both
  // at zero no profile keeps the document.
  const bool kept = isNotes(profile_) ? (taxable_ < zero || vat_ < zero) : (taxable_ > zero || vat_ > zero);
  if (!kept) return;

  const QString numberText = QString::number(lastNumber_);
  const std::optional<GatheringParty> party = accountOf_(last_->partyKey);
  if (!party) {
    gathered_.missingParties << numberText;
    return;
  }
  const bool hasVatNumber = !party->vatNumber.trimmed().isEmpty();
  // A purchase needs a VAT number; a sale can do with the fiscal code. A document dropped here is
  // not listed in missingParties, because its party does exist in the chart.
  if (!hasVatNumber && (isPurchases(profile_) || party->fiscalCode.trimmed().isEmpty())) return;

  WorkingRow row;
  row.text = party->name.contains(u'&') ? QString(party->name).replace(QStringLiteral("&"), QStringLiteral("&&"))
                                        : party->name;
  row.partyKey = last_->partyKey;
  QString taxable = isNotes(profile_) ? noteAmount(taxable_) : invoiceAmount(taxable_);
  QString vat = isNotes(profile_) ? noteAmount(vat_) : invoiceAmount(vat_);
  // The marks follow the VAT code of the document's last line; the codes of its earlier lines have
  // no say.
  const bool notShown = codes_.notShownMark(last_->vatCode);
  const bool reverseCharge = codes_.reverseChargeMark(last_->vatCode);
  // With no VAT number of its own the company has no self-invoice to recognise.
  const bool selfInvoice = !companyVatNumber_.isEmpty() && party->vatNumber == companyVatNumber_;

  // A year has many documents: the cells are put in place rather than copied from a list.
  std::vector<WorkingCell>& cells = row.cells;
  // The invoice profiles fill ten cells and the notes seven, so the vector never grows while the
  // row is built. The order of the calls is the order of the columns.
  cells.reserve(11);
  cells.push_back(left(party->vatNumber));
  switch (profile_) {
    case GatheringProfile::IssuedInvoices:
    case GatheringProfile::IssuedCreditNotes:
      // The cell is added even when empty, otherwise the date and all that follows would move one
      // column to the left.
      cells.push_back(left(hasVatNumber ? QString() : party->fiscalCode));
      cells.push_back(left(last_->registrationDate));
      cells.push_back(left(numberText));
      cells.push_back(right(std::move(taxable)));
      cells.push_back(right(std::move(vat)));
      if (profile_ == GatheringProfile::IssuedInvoices) {
        cells.push_back(centred(notShown));
        cells.push_back(centred(selfInvoice));
        cells.push_back(left(QString()));  // "Noleggio": the rental kind is chosen later
      }
      break;
    case GatheringProfile::ReceivedInvoices:
    case GatheringProfile::ReceivedCreditNotes:
      cells.push_back(left(last_->registrationDate));
      cells.push_back(right(std::move(taxable)));
      cells.push_back(right(std::move(vat)));
      if (profile_ == GatheringProfile::ReceivedInvoices) {
        cells.push_back(centred(notShown));
        cells.push_back(centred(reverseCharge));
        cells.push_back(centred(selfInvoice));
      }
      cells.push_back(left(numberText));
      cells.push_back(left(last_->supplierNumber));
      break;
  }
  row.cells.push_back(left(QString()));  // "Registro": only the manual dialogs fill it

  // Just the documents that gave a row can warn. The exact sum is tested, not the text shown: a
  // VAT of 0.40 shows as "0" and still sets the warning.
  if (!isNotes(profile_)) {
    if (notShown && vat_ != zero) notShownWarning_ = true;
    if (isPurchases(profile_) && reverseCharge && selfInvoice) reverseSelfInvoiceWarning_ = true;
  }
  gathered_.rows.push_back(std::move(row));
}

// The flags turn repeated cases into one warning each, in a fixed order. The sums and flags are
// not cleared afterwards, so each gathering needs an object of its own.
GatheredRows DocumentGathering::finish() {
  closeGroup();
  last_.reset();
  if (notShownWarning_) gathered_.warnings << kNotShownWarning;
  if (reverseSelfInvoiceWarning_) gathered_.warnings << kReverseSelfInvoiceWarning;
  return std::exchange(gathered_, {});
}

GatheredRows gatherDocuments(GatheringProfile profile, const std::vector<GatheringLine>& lines,
                             const PartyLookup& accountOf, const VatCodeChoices& codes,
                             const QString& companyVatNumber, const QString& workYear) {
  DocumentGathering gathering(profile, accountOf, codes, companyVatNumber, workYear);
  for (const GatheringLine& line : lines) gathering.add(line);
  return gathering.finish();
}

// An empty list still gives the opening words with nothing after them, so the caller tests for
// that first.
QString missingPartiesMessage(const QStringList& numbers) {
  return QStringLiteral("Documenti non caricati perché il nominativo non è nel piano dei conti: ") +
         numbers.join(QStringLiteral(", "));
}

} // namespace zenfo
