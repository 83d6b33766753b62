#include "journals/registration_review.h"

#include "common/archive_errors.h"
#include "common/currency.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/lookups/name_cache.h"
#include "common/records/account_record.h"
#include "common/records/journal_records.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"
#include "vat/register_columns.h"

#include <algorithm>
#include <QHash>
#include <optional>

namespace zenfo {

namespace {

// Where a journal the review could not read whole is reported.
constexpr int16_t ListingReadPosition = 2121;
constexpr int16_t RegistrationReadPosition = 2122;

struct PurchaseJournal {
  using Record = PurchaseJournalRecord;
  static constexpr auto walkIndex = &Record::DateProtocolKey;
};

struct SalesJournal {
  using Record = SalesJournalRecord;
  static constexpr auto walkIndex = &Record::DateNumberKey;
};

struct ReceiptsJournal {
  using Record = ReceiptsJournalRecord;
  static constexpr auto walkIndex = &Record::RegistrationDateKey;
};

// The journal open for one listing or one read, closed on every way out unless it was open. An
// open that failed has been reported by its procedure; the caller then reads nothing.
template <class J>
class OpenJournal {
 public:
  OpenJournal() : opened_(session_.useShared<typename J::Record>()) {}
  bool opened() const { return opened_; }
  Table<typename J::Record> table() const { return workingContext().tableAsOpen<typename J::Record>(); }

 private:
  WorkSession session_;
  bool opened_;
};

// Account names read once per party in a listing: blank for a party the chart lacks; one that
// cannot be read ends the listing.
using PartyNames = NameCache<AccountRecord, &AccountRecord::AccountName>;

// The columns of one line before the "&" are doubled.
struct LineColumns {
  QString registrationDate;
  QString number;  // the stored protocol or document number, leading zeros included
  QString documentDate;
  QString description;
  double taxable = 0;
  QString vatCode;
  double vat = 0;
  double other = 0;
  QString registrationNumber;
};

// A stored number as "#####" shows it: without its leading zeros, nothing for 0; a text that is
// no number stays as it is.
QString numberWithoutLeadingZeros(const QString& stored) {
  if (stored.isEmpty()) return stored;
  bool ok = false;
  const qlonglong value = stored.toLongLong(&ok);
  if (!ok) return stored.trimmed();
  return value == 0 ? QString() : QString::number(value);
}

// One column of a line: its text, its width, and on which side the blanks go.
struct Cell {
  QString text;
  qsizetype width;
  bool right = false;
};

// A listing builds a hundred thousand lines: each is written once into a buffer of its length,
// every "&" doubled on the way (the list would take a lone one for a mnemonic).
QString joinCells(std::initializer_list<Cell> cells) {
  qsizetype length = 0;
  for (const Cell& c : cells) length += std::max(c.width, c.text.size()) + c.text.count(u'&');
  QString line(length, u' ');
  QChar* out = line.data();
  for (const Cell& c : cells) {
    const qsizetype blanks = std::max<qsizetype>(0, c.width - c.text.size());
    QChar* at = c.right ? out + blanks : out;
    qsizetype doubled = 0;
    for (const QChar ch : c.text) {
      *at++ = ch;
      if (ch == u'&') *at++ = ch, ++doubled;
    }
    out += std::max(c.width, c.text.size()) + doubled;
  }
  return line;
}

QString lineText(const LineColumns& c, int taxableWidth) {
  const QString blank;
  return joinCells({
      {c.registrationDate, 10},
      {numberWithoutLeadingZeros(c.number), 8, true},
      {blank, 1},
      {c.documentDate, 10},
      {blank, 3},
      {c.description, 30},
      {amountText(Currency::fromDouble(c.taxable), LineAmountPattern), taxableWidth, true},
      {blank, 4},
      {c.vatCode, 3},
      {amountText(Currency::fromDouble(c.vat), LineAmountPattern), 11, true},
      {amountText(Currency::fromDouble(c.other), OtherAmountPattern), 11, true},
      {blank, 6},
      {c.registrationNumber, 8},
  });
}

// The columns of a line; nothing when its party's name could not be read.
[[nodiscard]] std::optional<LineColumns> columnsOf(const PurchaseJournalRecord& r, PartyNames& names) {
  const std::optional<QString> description = r.PartyKey.isEmpty() ? r.Causale : names(r.PartyKey);
  if (!description) return std::nullopt;
  return LineColumns{r.RegistrationDate, r.ProtocolNumber, r.DocumentDate, *description,
                     r.TaxableAmount, r.VatCode, r.VatAmount, r.OtherAmount, r.RegistrationNumber};
}

std::optional<LineColumns> columnsOf(const SalesJournalRecord& r, PartyNames& names) {
  const std::optional<QString> description = r.PartyKey.isEmpty() ? r.Description : names(r.PartyKey);
  if (!description) return std::nullopt;
  return LineColumns{r.RegistrationDate, r.DocumentNumber, r.DocumentDate, *description,
                     r.TaxableAmount, r.VatCode, r.VatAmount, r.OtherAmount, r.RegistrationNumber};
}

std::optional<LineColumns> columnsOf(const ReceiptsJournalRecord& r, PartyNames&) {
  return LineColumns{keyToDateText(r.RegistrationDateKey), QString(), QString(), r.Description,
                     r.TaxableAmount, r.VatCode, r.VatAmount, r.OtherAmount, r.RegistrationNumber};
}

template <class J>
std::vector<RegistrationLine> listJournal(ReviewJournal journal, const QString& startKey, int taxableWidth) {
  std::vector<RegistrationLine> lines;
  OpenJournal<J> file;
  if (!file.opened()) return lines;
  PartyNames names(workingContext().table<AccountRecord>(), ListingReadPosition);
  using R = typename J::Record;
  using T = Table<R>;
  // The engine orders keys that are all digits by their value, so along the walk index the bare
  // dates of the amounts outside VAT would come before every dated document of the sales
  // journal. The lines follow the walk keys as texts (by date, then by number), lines of one key
  // in the order of their record keys: the records are read in that order, which is also the
  // cheapest read of the whole file, and sorted stably.
  std::vector<std::pair<QString, RegistrationLine>> keyed;
  const isam::Status status = file.table().scan(T::primary, std::nullopt, std::nullopt, Direction::Forward, [&](const Read<R>& read) {
    const QString& walkKey = read.record().*J::walkIndex;
    if (!startKey.isEmpty() && QStringView(walkKey).left(8) < QStringView(startKey)) return true;
    const std::optional<LineColumns> columns = columnsOf(read.record(), names);
    if (!columns) return false;
    keyed.emplace_back(walkKey, RegistrationLine{lineText(*columns, taxableWidth), journal, columns->registrationNumber});
    return true;
  });
  // A journal or a name not read (reported) lists nothing: a listing that stopped part way would
  // pass for the whole journal.
  if (!readFinished(status, file.table().archive(), ListingReadPosition) || names.failed()) return lines;
  const auto byWalkKey = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(keyed.begin(), keyed.end(), byWalkKey)) std::stable_sort(keyed.begin(), keyed.end(), byWalkKey);
  lines.reserve(keyed.size());
  for (auto& entry : keyed) lines.push_back(std::move(entry.second));
  return lines;
}

// What the dispatch needs of a registration's stored lines.
struct StoredRegistration {
  bool unread = false;  // the journal could not be read (reported): nothing is known of it
  bool found = false;
  double firstNoAccountFlag = 0;
  bool hasOtherAmount = false;
  Currency taxable{};
};

template <class J>
StoredRegistration readRegistration(const QString& registrationNumber) {
  StoredRegistration stored;
  OpenJournal<J> file;
  if (!file.opened()) return stored;
  using R = typename J::Record;
  using T = Table<R>;
  const KeyText number(registrationNumber);
  const isam::Status status = file.table().scan(T::template on<&R::RegistrationNumber>, number, number, Direction::Forward,
                                           [&](const Read<R>& read) {
    if (!stored.found) {
      stored.found = true;
      if constexpr (requires { read.record().NoAccountFlag; }) stored.firstNoAccountFlag = read.record().NoAccountFlag;
    }
    stored.hasOtherAmount = stored.hasOtherAmount || read.record().OtherAmount != 0;
    stored.taxable += Currency::fromDouble(read.record().TaxableAmount);
    return true;
  });
  if (!readFinished(status, file.table().archive(), RegistrationReadPosition)) return StoredRegistration{true};
  return stored;
}

RevisionChoice opening(const QString& window, const QString& exchangeCode = QString()) {
  RevisionChoice choice;
  choice.found = true;
  choice.window = window;
  choice.exchangeCode = exchangeCode;
  choice.rebuildList = true;
  return choice;
}

RevisionChoice invoiceChoice(const StoredRegistration& stored, const char* invoice, const char* creditNote,
                             const char* withoutAccounts) {
  RevisionChoice choice;
  choice.found = true;
  const bool positive = !stored.taxable.isZero() && !stored.taxable.isNegative();
  if (stored.firstNoAccountFlag == 0) {
    choice.rebuildList = true;
    if (positive) choice.window = QString::fromLatin1(invoice);
    else if (stored.taxable.isNegative()) choice.window = QString::fromLatin1(creditNote);
  } else if (stored.firstNoAccountFlag == 1) {
    choice.rebuildList = true;
    if (positive) choice.window = QString::fromLatin1(withoutAccounts);
  }
  return choice;
}

} // namespace

std::vector<RegistrationLine> ListRegistrations(ReviewJournal journal, const QString& startKey,
                                                int purchaseTaxableWidth) {
  switch (journal) {
    case ReviewJournal::Purchases: return listJournal<PurchaseJournal>(journal, startKey, purchaseTaxableWidth);
    case ReviewJournal::Sales: return listJournal<SalesJournal>(journal, startKey, ListingTaxableWidth);
    case ReviewJournal::Receipts: return listJournal<ReceiptsJournal>(journal, startKey, ListingTaxableWidth);
  }
  return {};
}

RevisionChoice chooseRevisionWindow(ReviewJournal journal, const QString& registrationNumber) {
  StoredRegistration stored;
  switch (journal) {
    case ReviewJournal::Purchases: stored = readRegistration<PurchaseJournal>(registrationNumber); break;
    case ReviewJournal::Sales: stored = readRegistration<SalesJournal>(registrationNumber); break;
    case ReviewJournal::Receipts: stored = readRegistration<ReceiptsJournal>(registrationNumber); break;
  }
  if (stored.unread) {
    // Reported where the read failed: no window opens and the list stays as it is.
    RevisionChoice unread;
    unread.found = true;
    return unread;
  }
  if (!stored.found) {
    RevisionChoice gone;
    gone.rebuildList = true;
    return gone;
  }
  if (stored.hasOtherAmount) return opening(QStringLiteral("mcyy2"), QString::number(int(journal)));
  switch (journal) {
    case ReviewJournal::Purchases: return invoiceChoice(stored, "MCFA2", "MCCA2", "MCFAW2");
    case ReviewJournal::Sales: return invoiceChoice(stored, "mcfv2", "mccv2", "mcfv2w");
    case ReviewJournal::Receipts: break;
  }
  return opening(QStringLiteral("mcco2"));
}

} // namespace zenfo
