#include "masterdata/payment_terms.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/record_images.h"

namespace zenfo {

namespace {

const QString ErrorTitle = QStringLiteral("Errore");
const QString DescriptionField = QStringLiteral("text1");
constexpr int DescriptionIndex = 1;

// Exact find on the description index into PaymentTermsReadRecord; the record's key, or
// nothing. "cpag" must be open.
std::optional<std::string> findByDescription(const QString& description) {
  std::string indexValue, primaryKey;
  isam::Record values;
  IsamStatus = VmxGet(PaymentTermsFile, DescriptionIndex, isam::Find, description.toStdString(), indexValue,
                      primaryKey, values);
  if (IsamStatus == 0 && !PaymentTermsRecord::fromRecord(values, PaymentTermsReadRecord)) IsamStatus = isam::Corrupt;
  if (IsamStatus != 0) return std::nullopt;
  return primaryKey;
}

// The lowest key the file does not hold. A key whose find fails for another reason than its
// absence is passed over; with every key taken the last is returned and the insert refuses it.
std::string lowestFreeKey() {
  for (int n = 1; n <= MaxPaymentTerms; ++n) {
    const std::string key = PaymentTermsKey(n);
    std::string indexValue, primaryKey;
    isam::Record values;
    if (VmxGet(PaymentTermsFile, 0, isam::Find, key, indexValue, primaryKey, values) == isam::NotFound) return key;
  }
  return PaymentTermsKey(MaxPaymentTerms);
}

bool validDueDay(int day) { return day == 0 || day == 10 || day == 15 || day == 20 || day == MonthEndDueDay; }

// The values the window's options can give; anything else would reach the due dates unchecked.
QString invalidValues(const PaymentTermsEntry& entry) {
  if (entry.descriptionOnly) return {};
  if (entry.instalments < 0 || entry.instalments > MaxInstalments)
    return QStringLiteral("Il numero delle rate deve essere compreso tra 0 e 4");
  if (entry.instalments > 0 && (entry.monthsToFirstDue < 1 || entry.monthsToFirstDue > MaxMonthsToFirstDue))
    return QStringLiteral("La prima scadenza deve cadere tra 30 e 150 giorni");
  if (!validDueDay(entry.dueDay)) return QStringLiteral("Il giorno di scadenza non è valido");
  return {};
}

} // namespace

PaymentTermsRecord paymentTermsRecordFor(const PaymentTermsEntry& entry) {
  PaymentTermsRecord record;
  record.TermsDescription = entry.description;
  if (entry.descriptionOnly) {
    record.PaymentKind.clear();
    return record;
  }
  record.PaymentKind = entry.bankReceipt ? BankReceiptKind : DirectRemittanceKind;
  record.InstalmentCount = int16_t(entry.instalments);
  record.MonthsToFirstDue = entry.instalments == 0 ? 0 : int16_t(entry.monthsToFirstDue);
  record.DueDay = int16_t(entry.dueDay);
  record.AugustRule = entry.augustAtMonthEnd ? 1 : 0;
  record.SkipAugust = entry.skipAugust ? 1 : 0;
  if (entry.augustDecemberOn15) record.AugustRule = 2;
  return record;
}

PaymentTermsEntry paymentTermsEntryFor(const PaymentTermsRecord& record) {
  PaymentTermsEntry entry;
  entry.description = record.TermsDescription;
  entry.descriptionOnly = record.PaymentKind.isEmpty();
  entry.bankReceipt = record.PaymentKind == BankReceiptKind;
  entry.instalments = record.InstalmentCount;
  entry.monthsToFirstDue = record.MonthsToFirstDue;
  entry.dueDay = record.DueDay;
  entry.augustAtMonthEnd = record.AugustRule == 1;
  entry.skipAugust = record.SkipAugust == 1;
  entry.augustDecemberOn15 = record.AugustRule == 2;
  return entry;
}

Outcome registerPaymentTerms(const PaymentTermsEntry& entry) {
  // A description of blanks is no description: a party could not be told which terms it names.
  if (entry.description.trimmed().isEmpty())
    return Outcome::refusal("Non è stata inserita la descrizione", ErrorTitle, DescriptionField);
  if (entry.description.size() > PaymentTermsDescriptionLength)
    return Outcome::refusal("La descrizione non può superare 30 caratteri", ErrorTitle, DescriptionField);
  if (const QString invalid = invalidValues(entry); !invalid.isEmpty())
    return Outcome::refusal(invalid, ErrorTitle, DescriptionField);

  OpenPaymentTermsFile();
  if (PaymentTermsFile == 0) return Outcome::failure();
  if (findByDescription(entry.description)) {
    ClosePaymentTermsFile();
    return Outcome::refusal("Descrizione già registrata", ErrorTitle, DescriptionField);
  }
  const std::string key = lowestFreeKey();
  ClearPaymentTermsWriteRecord();
  PaymentTermsWriteRecord = paymentTermsRecordFor(entry);
  IsamStatus = VmxPut(PaymentTermsFile, key, PaymentTermsWriteRecord.toRecord(), isam::InsertOnly);
  ReportArchiveError(OpWrite, PaymentTermsArchive, 1146);
  const bool written = IsamStatus == 0;
  ClosePaymentTermsFile();
  return written ? Outcome::success(QString::fromStdString(key)) : Outcome::failure();
}

Outcome deletePaymentTerms(const QString& description) {
  if (description == QString::fromUtf8(DefaultPaymentTerms.data(), qsizetype(DefaultPaymentTerms.size())))
    return Outcome::beepOnly();
  OpenPaymentTermsFile();
  if (PaymentTermsFile == 0) return Outcome::failure();
  const std::optional<std::string> key = findByDescription(description);
  if (!key) {
    ReportArchiveError(OpRead, PaymentTermsArchive, 1147);
    ClosePaymentTermsFile();
    return Outcome::failure();
  }
  IsamStatus = VmxDelete(PaymentTermsFile, *key);
  ReportArchiveError(OpDelete, PaymentTermsArchive, 1147);
  const bool deleted = IsamStatus == 0;
  ClosePaymentTermsFile();
  return deleted ? Outcome::success(QString::fromStdString(*key)) : Outcome::failure();
}

QStringList paymentTermsDescriptions() {
  QStringList descriptions;
  OpenPaymentTermsFile();
  if (PaymentTermsFile == 0) return descriptions;
  IsamStatus = VmxBOF(PaymentTermsFile, DescriptionIndex);
  std::string indexValue, primaryKey;
  isam::Record values;
  while (IsamStatus == 0) {
    IsamStatus = VmxGet(PaymentTermsFile, DescriptionIndex, isam::Next, {}, indexValue, primaryKey, values);
    if (IsamStatus == 0 && PaymentTermsRecord::fromRecord(values, PaymentTermsReadRecord))
      descriptions << PaymentTermsReadRecord.TermsDescription;
  }
  ClosePaymentTermsFile();
  return descriptions;
}

std::optional<PaymentTermsRecord> findPaymentTerms(const QString& description, int16_t reportPosition) {
  OpenPaymentTermsFile();
  if (PaymentTermsFile == 0) return std::nullopt;
  std::optional<PaymentTermsRecord> found;
  if (findByDescription(description)) found = PaymentTermsReadRecord;
  if (reportPosition != 0) ReportArchiveError(OpRead, PaymentTermsArchive, reportPosition);
  ClosePaymentTermsFile();
  return found;
}

} // namespace zenfo
