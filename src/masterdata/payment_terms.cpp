#include "masterdata/payment_terms.h"

#include "common/archive_errors.h"
#include "common/lookups/look_up.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/records/table.h"
#include "common/globals.h"
#include "common/typed_text.h"
#include "common/work_session.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

const QString DescriptionField = QStringLiteral("text1");
using PaymentTermsTable = Table<PaymentTermsRecord>;
constexpr auto DescriptionIndex = PaymentTermsTable::on<&PaymentTermsRecord::TermsDescription>;

// "cpag" on its shared handle; it must be open.
PaymentTermsTable termsTable() { return workingContext().table<PaymentTermsRecord>(); }

// Exact find on the description index.
Read<PaymentTermsRecord> findByDescription(const QString& description) {
  return termsTable().find(DescriptionIndex, description);
}

// The lowest key the file does not hold. A key whose find fails for another reason than its
// absence is passed over; with every key taken the last is returned and the insert refuses it.
std::string lowestFreeKey() {
  for (int n = 1; n <= MaxPaymentTerms; ++n) {
    const std::string key = paymentTermsKey(n);
    if (termsTable().find(key).status() == isam::NotFound) return key;
  }
  return paymentTermsKey(MaxPaymentTerms);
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

  WorkSession session;
  if (!session.useShared<PaymentTermsRecord>()) return Outcome::failure();
  // A description that could not be looked up is not known to be free.
  switch (lookUp(findByDescription(entry.description), PaymentTermsArchive, 1146)) {
    case Lookup::Found: return Outcome::refusal("Descrizione già registrata", ErrorTitle, DescriptionField);
    case Lookup::Failed: return Outcome::failure();
    case Lookup::NotFound: break;
  }
  const std::string key = lowestFreeKey();
  const isam::Status status = termsTable().put(key, paymentTermsRecordFor(entry), isam::InsertOnly);
  ReportArchiveError(status, OpWrite, PaymentTermsArchive, 1146);
  const bool written = status == 0;
  return written ? Outcome::success(QString::fromStdString(key)) : Outcome::failure();
}

Outcome deletePaymentTerms(const QString& description) {
  if (description == QString::fromUtf8(DefaultPaymentTerms.data(), qsizetype(DefaultPaymentTerms.size())))
    return Outcome::beepOnly();
  WorkSession session;
  if (!session.useShared<PaymentTermsRecord>()) return Outcome::failure();
  const Read<PaymentTermsRecord> found = findByDescription(description);
  if (!found) {
    ReportArchiveError(found.status(), OpRead, PaymentTermsArchive, 1147);
    return Outcome::failure();
  }
  const isam::Status status = termsTable().remove(found.key);
  ReportArchiveError(status, OpDelete, PaymentTermsArchive, 1147);
  const bool deleted = status == 0;
  return deleted ? Outcome::success(found.key) : Outcome::failure();
}

QStringList paymentTermsDescriptions() {
  WorkSession session;
  if (!session.useShared<PaymentTermsRecord>()) return {};
  QStringList descriptions;
  // A record that cannot be read ends the list: a list without it would offer as complete what
  // the file only partly gave.
  const isam::Status ended = termsTable().walk(DescriptionIndex, Direction::Forward, [&](const Read<PaymentTermsRecord>& read) {
    descriptions << read.record().TermsDescription;
    return true;
  });
  if (ended == isam::NotFound) {
    // As a reader orders names, not as the index keeps them ("BONIFICO" before "a vista").
    std::vector<QString> sorted(descriptions.begin(), descriptions.end());
    sortByName(sorted, [](const QString& description) { return description; });
    return QStringList(sorted.begin(), sorted.end());
  }
  ReportArchiveError(ended, OpRead, PaymentTermsArchive, 1148);
  return {};
}

std::optional<PaymentTermsRecord> findPaymentTerms(const QString& description, int16_t reportPosition) {
  WorkSession session;
  if (!session.useShared<PaymentTermsRecord>()) return std::nullopt;
  const Read<PaymentTermsRecord> read = findByDescription(description);
  ReportArchiveError(read.status(), OpRead, PaymentTermsArchive, reportPosition);
  if (!read) return std::nullopt;
  return read.record();
}

} // namespace zenfo
