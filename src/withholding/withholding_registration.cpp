#include "withholding/withholding_registration.h"

#include "common/lookups/look_up.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/lookups/name_index.h"
#include "withholding/cu_causale.h"
#include "withholding/withholding_files.h"

#include <optional>
#include <string>
#include <variant>

namespace zenfo {

namespace {

// A refusal whose message a date check has shown already.
Outcome dateRefused() { return Outcome::refusal({}, {}, QStringLiteral("text1")).withoutBeep(); }

// Where the payee's look-up that could not be read is reported.
constexpr int16_t PayeeLookupPosition = 2701;

// The key of the supplier or agent named `name` (in any letter case, blanks around it aside), or what refuses
// the registration. The field's own check normally keeps other names out; a name gone meanwhile
// from the chart refuses with a beep, and a look-up that could not be read is a failure
// (reported): neither lends a record the key of a read that did not find it.
std::variant<QString, Outcome> payeeKey(const QString& name) {
  ChartEntry payee;
  switch (findChartNameAnyCase(name, NameKind::SupplierOrAgent, PayeeLookupPosition, payee)) {
    case Lookup::Failed: return Outcome::failure();
    case Lookup::NotFound: return Outcome::beepOnly(QStringLiteral("text50"));
    case Lookup::Found: break;
  }
  return payee.key;
}

double stored(Currency amount) { return amount.toDouble(); }

} // namespace

WithholdingCuRecord cuWithholdingRecord(const CuWithholdingEntry& entry, const QString& supplierKey) {
  WithholdingCuRecord record;
  record.PaymentDate = DateToKey(entry.date);
  record.SupplierKey = supplierKey;
  record.SupplierDateKey = supplierKey + record.PaymentDate;
  record.CausaleCode = cuCausaleCodeOf(entry.causale);
  record.GrossPaid = stored(entry.gross);
  record.NotSubjectConventional = stored(entry.notSubjectConventional);
  record.OtherNotSubject = stored(entry.otherNotSubject);
  record.OtherNotSubjectCode = QString(entry.otherNotSubjectCode).remove(u' ');
  record.Taxable = stored(entry.taxable);
  record.Withholding = stored(entry.withholding);
  return record;
}

WithholdingRecord withholdingRecord(const WithholdingEntry& entry, const QString& supplierKey) {
  WithholdingRecord record;
  record.PaymentDate = DateToKey(entry.date);
  record.SupplierKey = supplierKey;
  record.SupplierDateKey = supplierKey + record.PaymentDate;
  record.SubjectAmount = stored(entry.subject);
  record.NotSubjectAmount = stored(entry.notSubject);
  record.Rate = stored(entry.rate);
  record.Withholding = stored(entry.withholding);
  record.AmountPaid = stored(entry.amountPaid);
  record.CausaleText = entry.causale;
  return record;
}

Outcome RegisterCuWithholding(const CuWithholdingEntry& entry) {
  QString date = entry.date;
  if (!CheckDateInRange(date)) return dateRefused();
  if (entry.gross.isZero())
    return Outcome::refusal(QStringLiteral("Non è stato inserito l'importo lordo"), ErrorTitle, QStringLiteral("Text804"));
  if (!entry.taxable.isZero() && entry.withholding.isZero())
    return Outcome::refusal(QStringLiteral("Non è stato inserito l'importo r.a."), ErrorTitle);
  if (entry.supplier.isEmpty())
    return Outcome::refusal(QStringLiteral("Non è stato inserito il fornitore"), ErrorTitle);
  if (!entry.otherNotSubject.isZero() && entry.otherNotSubjectCode.isEmpty())
    return Outcome::refusal(QStringLiteral("Non è stato selezionato il codice per altre somme non soggette"),
                            ErrorTitle);
  const std::variant<QString, Outcome> supplierKey = payeeKey(entry.supplier);
  if (const Outcome* refused = std::get_if<Outcome>(&supplierKey)) return *refused;
  return insertWithholdingRecord(cuWithholdingRecord(entry, std::get<QString>(supplierKey)));
}

Outcome RegisterWithholding(const WithholdingEntry& entry) {
  if (WorkYear > QLatin1String("2014"))
    return Outcome::refusal(QStringLiteral("Non utilizzare questa procedura per le registrazioni dal 2015."),
                            QStringLiteral("Attenzione"))
        .withoutBeep();
  if (entry.supplier.isEmpty() || entry.amountPaid.isZero() || entry.withholding.isZero())
    return Outcome::refusal({}, {}).withoutBeep();
  QString date = entry.date;
  if (!CheckDateInWorkYear(date)) return dateRefused();
  const std::variant<QString, Outcome> supplierKey = payeeKey(entry.supplier);
  if (const Outcome* refused = std::get_if<Outcome>(&supplierKey)) return *refused;
  return insertWithholdingRecord(withholdingRecord(entry, std::get<QString>(supplierKey)));
}

} // namespace zenfo
