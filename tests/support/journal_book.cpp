/*
 * Turns the text of a book into records in the company's data files. Each line is split into name
 * and value pairs, its prefix picks a record type, and that type's table of setters fills the
 * record field by field before it is written through the file's handle. One BookLoader carries the
 * state of one load: the open handles, the problems, the line number and the count of journal
 * lines. The first problem ends the reading, so records written from earlier lines stay in the
 * files.
 */
#include "support/journal_book.h"

#include "common/dates.h"
#include "common/file_set.h"
#include "common/records/account_record.h"
#include "common/records/coding_records.h"
#include "common/records/data_files.h"
#include "common/records/company_records.h"
#include "common/records/journal_records.h"
#include "common/records/table.h"
#include "common/records/withholding_records.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zenfo::test {

namespace {

using Fields = std::vector<std::pair<QString, QString>>;

// Puts a value written in the book into one field of the record; false means the text does not
// convert to the field's type.
template <typename R>
using Setter = std::function<bool(R&, const QString&)>;
template <typename R>
using SetterTable = std::map<QString, Setter<R>>;

// Binds a pointer to a member, so one template serves the QString fields of every record type. The
// value goes in as written, with no check of length or form, and so the setter never fails.
template <typename R>
Setter<R> text(QString R::*member) {
  return [member](R& r, const QString& v) {
    r.*member = v;
    return true;
  };
}

template <typename R, typename N>
Setter<R> number(N R::*member) {
  return [member](R& r, const QString& v) {
    bool ok = false;
    const double value = v.toDouble(&ok);
    if (ok) r.*member = N(value);
    return ok;
  };
}

const SetterTable<SalesJournalRecord>& salesFields() {
  using R = SalesJournalRecord;
  // Built on the first call and shared by every later one, so the reference returned stays good
  // between records. The strings are the names a book may write; a name absent here is reported by
  // `fill` as an unknown field.
  static const SetterTable<R> table{
      {"Month", text(&R::Month)},
      {"DocumentNumber", text(&R::DocumentNumber)},
      {"DocumentDate", text(&R::DocumentDate)},
      {"PartyKey", text(&R::PartyKey)},
      {"TaxableAmount", number(&R::TaxableAmount)},
      {"VatCode", text(&R::VatCode)},
      {"VatRateText", text(&R::VatRateText)},
      {"VatAmount", number(&R::VatAmount)},
      {"RegistrationDate", text(&R::RegistrationDate)},
      {"OtherAmount", number(&R::OtherAmount)},
      {"AccountKey", text(&R::AccountKey)},
      {"Description", text(&R::Description)},
      {"DateNumberKey", text(&R::DateNumberKey)},
      {"RegistrationNumber", text(&R::RegistrationNumber)},
      {"NoAccountFlag", number(&R::NoAccountFlag)},
      {"PriorYearFlag", number(&R::PriorYearFlag)},
      {"SplitPaymentFlag", text(&R::SplitPaymentFlag)},
  };
  return table;
}

const SetterTable<PurchaseJournalRecord>& purchaseFields() {
  using R = PurchaseJournalRecord;
  static const SetterTable<R> table{
      {"Month", text(&R::Month)},
      {"ProtocolNumber", text(&R::ProtocolNumber)},
      {"DocumentNumber", text(&R::DocumentNumber)},
      {"DocumentDate", text(&R::DocumentDate)},
      {"PartyKey", text(&R::PartyKey)},
      {"TaxableAmount", number(&R::TaxableAmount)},
      {"VatCode", text(&R::VatCode)},
      {"VatRateText", text(&R::VatRateText)},
      {"VatAmount", number(&R::VatAmount)},
      {"RegistrationDate", text(&R::RegistrationDate)},
      {"OtherAmount", number(&R::OtherAmount)},
      {"AccountKey", text(&R::AccountKey)},
      {"Causale", text(&R::Causale)},
      {"DateProtocolKey", text(&R::DateProtocolKey)},
      {"RegistrationNumber", text(&R::RegistrationNumber)},
      {"NoAccountFlag", number(&R::NoAccountFlag)},
      {"PriorYearFlag", number(&R::PriorYearFlag)},
  };
  return table;
}

const SetterTable<ReceiptsJournalRecord>& receiptsFields() {
  using R = ReceiptsJournalRecord;
  static const SetterTable<R> table{
      {"Month", text(&R::Month)},
      {"RegistrationDateKey", text(&R::RegistrationDateKey)},
      {"Description", text(&R::Description)},
      {"TaxableAmount", number(&R::TaxableAmount)},
      {"VatCode", text(&R::VatCode)},
      {"VatRateText", text(&R::VatRateText)},
      {"VatAmount", number(&R::VatAmount)},
      {"OtherAmount", number(&R::OtherAmount)},
      {"AccountKey", text(&R::AccountKey)},
      {"RegistrationNumber", text(&R::RegistrationNumber)},
  };
  return table;
}

const SetterTable<AccountRecord>& accountFields() {
  using R = AccountRecord;
  static const SetterTable<R> table{
      {"AccountName", text(&R::AccountName)},   {"AccountType", text(&R::AccountType)},
      {"MastroNumber", text(&R::MastroNumber)}, {"AccountSide", text(&R::AccountSide)},
      {"PaymentTerms", text(&R::PaymentTerms)}, {"VatNumber", text(&R::VatNumber)},
      {"FiscalCode", text(&R::FiscalCode)},
      {"Surname", text(&R::Surname)},           {"FirstName", text(&R::FirstName)},
      {"Sex", text(&R::Sex)},                   {"BirthDate", text(&R::BirthDate)},
      {"BirthPlace", text(&R::BirthPlace)},     {"BirthProvince", text(&R::BirthProvince)},
      {"ForeignPayeeData", text(&R::ForeignPayeeData)}, {"NaturalPersonFlag", number(&R::NaturalPersonFlag)},
  };
  return table;
}

const SetterTable<WithholdingRecord>& withholdingFields() {
  using R = WithholdingRecord;
  // `SupplierDateKey` is left out, so a book that writes it is refused; `loadRecord` derives it
  // instead.
  static const SetterTable<R> table{
      {"PaymentDate", text(&R::PaymentDate)},         {"SupplierKey", text(&R::SupplierKey)},
      {"SubjectAmount", number(&R::SubjectAmount)},   {"NotSubjectAmount", number(&R::NotSubjectAmount)},
      {"Rate", number(&R::Rate)},                     {"Withholding", number(&R::Withholding)},
      {"AmountPaid", number(&R::AmountPaid)},         {"CausaleText", text(&R::CausaleText)},
  };
  return table;
}

const SetterTable<WithholdingCuRecord>& withholdingCuFields() {
  using R = WithholdingCuRecord;
  static const SetterTable<R> table{
      {"PaymentDate", text(&R::PaymentDate)},
      {"SupplierKey", text(&R::SupplierKey)},
      {"CausaleCode", text(&R::CausaleCode)},
      {"GrossPaid", number(&R::GrossPaid)},
      {"NotSubjectConventional", number(&R::NotSubjectConventional)},
      {"OtherNotSubject", number(&R::OtherNotSubject)},
      {"OtherNotSubjectCode", text(&R::OtherNotSubjectCode)},
      {"Taxable", number(&R::Taxable)},
      {"Withholding", number(&R::Withholding)},
  };
  return table;
}

const SetterTable<VatCodeRecord>& vatCodeFields() {
  using R = VatCodeRecord;
  static const SetterTable<R> table{
      {"VatCode", text(&R::VatCode)},
      {"VatRate", number(&R::VatRate)},
      {"NonDeductiblePercent", number(&R::NonDeductiblePercent)},
      {"VatDescription", text(&R::VatDescription)},
  };
  return table;
}

const SetterTable<CounterRecord>& counterFields() {
  using R = CounterRecord;
  static const SetterTable<R> table{{"CounterValue", number(&R::CounterValue)}, {"CounterText", text(&R::CounterText)}};
  return table;
}

// "Name=value" pairs; a value in double quotes keeps its blanks. Empty on a malformed line.
[[nodiscard]] std::optional<Fields> splitFields(const QString& rest) {
  // `i` walks the line once; at the top of each turn it stands just past the previous pair.
  Fields fields;
  qsizetype i = 0;
  const qsizetype n = rest.size();
  while (true) {
    while (i < n && rest[i].isSpace()) ++i;
    // The normal end: an empty rest, as of a line holding only its prefix, gives an empty list and
    // not a malformed line.
    if (i == n) return fields;
    const qsizetype eq = rest.indexOf(u'=', i);
    if (eq < 0) return std::nullopt;
    const QString name = rest.mid(i, eq - i);
    // A blank inside the name betrays a word without its "=": in "Month 01 VatCode=22" the name
    // would come out as "Month 01 VatCode".
    if (name.isEmpty() || name.contains(u' ')) return std::nullopt;
    i = eq + 1;
    QString value;
    if (i < n && rest[i] == u'"') {
      // There is no escape for a quote inside a quoted value: the next one always closes it.
      const qsizetype close = rest.indexOf(u'"', i + 1);
      if (close < 0) return std::nullopt;
      // For VatRateText=" 22" this takes the three characters between the quotes, leading blank
      // included.
      value = rest.mid(i + 1, close - i - 1);
      i = close + 1;
    } else {
      const qsizetype start = i;
      while (i < n && !rest[i].isSpace()) ++i;
      // May be empty: "Name=" followed by a blank or the line's end sets an empty value. A further
      // "=" belongs to the value.
      value = rest.mid(start, i - start);
    }
    fields.emplace_back(name, value);
  }
}

// Takes the month out of a dd/mm/yyyy date: "10/01/2024" gives "01". A date of three characters or
// fewer gives an empty text.
QString monthOfDate(const QString& date) { return date.mid(3, 2); }

class BookLoader {
 public:
  // Closes each file the load touched; a close that fails is a test failure of its own, not one of
  // the problems returned.
  ~BookLoader() {
    for (auto& [prefix, handle] : handles_) EXPECT_EQ(datafiles::close(handle), 0);
  }

  QStringList load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {QStringLiteral("cannot read ") + path};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Stops at the first problem, so the list names the line that has to be mended and not the
    // errors that would follow from it.
    for (int n = 0; n < lines.size() && problems_.isEmpty(); ++n) {
      line_ = n + 1;
      // Trimming takes off indentation and a carriage return, but not a blank inside quotes, since
      // the closing quote ends the line.
      const QString line = lines[n].trimmed();
      if (line.isEmpty() || line.startsWith(u'#')) continue;
      // Only a space ends the prefix; a tab there would be taken as part of it.
      const qsizetype blank = line.indexOf(u' ');
      const QString prefix = blank < 0 ? line : line.left(blank);
      const std::optional<Fields> fields = splitFields(blank < 0 ? QString() : line.mid(blank + 1));
      if (!fields) {
        problem(QStringLiteral("not a list of Name=value"));
        continue;
      }
      loadRecord(prefix, *fields);
    }
    return problems_;
  }

 private:
  // The text goes in last, so a "%1" inside it is not mistaken for a place to fill.
  void problem(const QString& what) { problems_ << QStringLiteral("line %1: %2").arg(line_).arg(what); }

  // Takes the fields by value because `key` is removed from them: it names the record and is no
  // field of it. Then the prefix picks the record type and what is derived for it.
  void loadRecord(const QString& prefix, Fields fields) {
    std::optional<QString> key;
    for (auto it = fields.begin(); it != fields.end(); ++it)
      if (it->first == QLatin1String("key")) {
        key = it->second;
        fields.erase(it);
        // Only the first `key` is taken out; a second one stays among the fields and is refused as
        // unknown.
        break;
      }
    if (prefix == QLatin1String("iv")) {
      SalesJournalRecord r;
      if (!fill(r, salesFields(), fields)) return;
      // What counts is whether the book names the field, not whether it is empty: Month="" keeps
      // an empty month.
      if (!has(fields, "Month")) r.Month = monthOfDate(r.RegistrationDate);
      // Derived after `fill`, since the fields may stand in any order on the line and both parts
      // must be in the record by now.
      if (!has(fields, "DateNumberKey")) r.DateNumberKey = DateToKey(r.RegistrationDate) + r.DocumentNumber;
      put("iv", journalKey(key), r);
    } else if (prefix == QLatin1String("ia")) {
      PurchaseJournalRecord r;
      if (!fill(r, purchaseFields(), fields)) return;
      if (!has(fields, "Month")) r.Month = monthOfDate(r.RegistrationDate);
      if (!has(fields, "DateProtocolKey"))
        r.DateProtocolKey = DateToKey(r.RegistrationDate) + (r.ProtocolNumber.isEmpty() ? QStringLiteral("99999") : r.ProtocolNumber);
      put("ia", journalKey(key), r);
    } else if (prefix == QLatin1String("ic")) {
      ReceiptsJournalRecord r;
      if (!fill(r, receiptsFields(), fields)) return;
      // This journal keeps its date as a yyyymmdd key: "20240110" gives "01".
      if (!has(fields, "Month")) r.Month = r.RegistrationDateKey.mid(4, 2);
      put("ic", journalKey(key), r);
    } else if (prefix == QLatin1String("pc")) {
      AccountRecord r;
      if (fill(r, accountFields(), fields)) putKeyed("pc", key, r);
    } else if (prefix == QLatin1String("civa")) {
      VatCodeRecord r;
      if (fill(r, vatCodeFields(), fields)) putKeyed("civa", key, r);
    } else if (prefix == QLatin1String("ra")) {
      WithholdingRecord r;
      if (!fill(r, withholdingFields(), fields)) return;
      // Uses the date as the book writes it, without passing it through `DateToKey` as the
      // journals do.
      r.SupplierDateKey = r.SupplierKey + r.PaymentDate;
      putKeyed("ra", key, r);
    } else if (prefix == QLatin1String("Kra")) {
      WithholdingCuRecord r;
      if (!fill(r, withholdingCuFields(), fields)) return;
      r.SupplierDateKey = r.SupplierKey + r.PaymentDate;
      putKeyed("Kra", key, r);
    } else if (prefix == QLatin1String("pr")) {
      CounterRecord r;
      if (fill(r, counterFields(), fields)) putKeyed("pr", key, r);
    } else {
      problem(QStringLiteral("no file \"%1\" in a book").arg(prefix));
    }
  }

  static bool has(const Fields& fields, const char* name) {
    for (const auto& f : fields)
      if (f.first == QLatin1String(name)) return true;
    return false;
  }

  // Applies the fields in the order written, so a name given twice keeps its last value. On false
  // the record may be half filled and a problem has been noted; the callers then drop it
  // unwritten.
  template <typename R>
  bool fill(R& record, const SetterTable<R>& table, const Fields& fields) {
    for (const auto& [name, value] : fields) {
      const auto setter = table.find(name);
      if (setter == table.end()) {
        problem(QStringLiteral("no field %1").arg(name));
        return false;
      }
      if (!setter->second(record, value)) {
        problem(QStringLiteral("%1=%2 is no number").arg(name, value));
        return false;
      }
    }
    return true;
  }

  // Counts a journal line even when it brings its own key: three lines of which the second has
  // key=X are stored under " 1", "X" and " 3". Called once for each journal record that was
  // filled, whichever of the three journals it goes to.
  QString journalKey(const std::optional<QString>& key) {
    ++journalLines_;
    return key ? *key : QStringLiteral(" %1").arg(journalLines_);
  }

  // For the files whose key cannot be derived from a count: without one the record is refused, not
  // numbered.
  template <typename R>
  void putKeyed(std::string_view prefix, const std::optional<QString>& key, const R& record) {
    if (!key) {
      problem(QStringLiteral("a record of \"%1\" needs its key").arg(QLatin1String(prefix.data(), prefix.size())));
      return;
    }
    put(prefix, *key, record);
  }

  template <typename R>
  void put(std::string_view prefix, const QString& key, const R& record) {
    // A prefix met for the first time gets a zero here, which stands for "not opened yet". Being a
    // reference, it lets `open` leave the handle in the map for the next lines and for the
    // destructor.
    int32_t& handle = handles_[std::string(prefix)];
    if (handle == 0) {
      const isam::Status status = datafiles::open(dataFileName(prefix), handle);
      if (status != isam::Ok) {
        problem(QStringLiteral("cannot open \"%1\": status %2").arg(QLatin1String(prefix.data(), prefix.size())).arg(status.code()));
        return;
      }
    }
    // A key already in the file is no error: the later line replaces the record.
    const int16_t status = Table<R>(prefix, handle).put(key, record, isam::InsertOrReplace).code();
    if (status != isam::Ok) problem(QStringLiteral("key \"%1\" not written: status %2").arg(key).arg(status));
  }

  // One handle for each prefix, opened at its first record and kept until the loader goes.
  std::map<std::string, int32_t> handles_;
  QStringList problems_;
  int line_ = 0;
  int journalLines_ = 0;
};

} // namespace

// The loader is a temporary, so its files are closed before this returns and the test can open
// them itself.
QStringList loadJournalBook(const QString& path) { return BookLoader().load(path); }

// The failures are not fatal: the test goes on after them with the records loaded so far.
void loadBook(const QString& path) {
  for (const QString& problem : loadJournalBook(path)) ADD_FAILURE() << path.toStdString() << ": " << problem.toStdString();
}

} // namespace zenfo::test
