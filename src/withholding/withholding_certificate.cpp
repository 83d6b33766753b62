/*
 * Builds certificates as lines of text, one document per payee. collectCertificateRows reads the
 * year's payments once and groups them by payee key; the two public composing functions then look
 * up the accounts and pass each payee's rows to composeCertificate, which lays out heading,
 * personal data, rows, totals and notes. Printing is left to the caller. A file that could not be
 * read to the end yields no certificates, since totals over part of the year would be wrong.
 */
#include "withholding/withholding_certificate.h"

#include "common/lookups/look_up.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/lookups/name_index.h"
#include "common/lookups/name_kinds.h"
#include "common/numbers.h"
#include "common/work_session.h"
#include "withholding/withholding_files.h"

namespace zenfo {

namespace {

// Pads on the left only: a text longer than `width` is not cut and pushes the rest of its line to
// the right.
QString amountIn(Currency value, int width) {
  return formatNumber(value, u"###,##0.00").rightJustified(width, u' ');
}

// Where a read the certificates cannot do without is reported when it does not finish.
constexpr int16_t RowsReadPosition = 8545;
constexpr int16_t CertificatePayeeReadPosition = 8546;
// What follows the year in a payment date: mmdd.
constexpr int CertificateMonthDayLength = 4;

const QString TitleLine = QString(20, u' ') + QStringLiteral("CERTIFICAZIONE DEI COMPENSI ASSOGGETTATI A RITENUTA D'ACCONTO");
const QString FirstHeading =
    QStringLiteral("                                             Soggetto          Ritenuta  Non soggetto    Importo");
const QString SecondHeading =
    QStringLiteral("Data       Causale                          a ritenuta  Aliq. effettuata  a ritenuta   corrisposto");

} // namespace

// The rate is left out, as a sum of percentages would mean nothing. No rows give totals of zero.
CertificateTotals certificateTotals(const std::vector<CertificateRow>& rows) {
  CertificateTotals totals;
  for (const CertificateRow& row : rows) {
    totals.subject += row.subject;
    totals.withheld += row.withheld;
    totals.notSubject += row.notSubject;
    totals.paid += row.paid;
  }
  return totals;
}

std::optional<std::map<QString, std::vector<CertificateRow>>> collectCertificateRows(const QString& workYear) {
  std::map<QString, std::vector<CertificateRow>> rows;
  WorkSession session;
  if (!session.useShared<WithholdingRecord>()) return std::nullopt;  // the open was reported
  // Every payment date of the year begins with it: yyyy followed by mmdd.
  const isam::Status status = withholdingTable().scan(Table<WithholdingRecord>::on<&WithholdingRecord::PaymentDate>,
                          KeyRange::withPrefix(workYear, CertificateMonthDayLength), Direction::Forward,
                          [&](const Read<WithholdingRecord>& read) {
                            const WithholdingRecord& r = read.record();
                            // The first payment of a payee creates its entry, so a key missing
                            // from the map means no payment in the year. The scan goes forward
                            // over the payment date, so each payee's rows are already in date
                            // order.
                            rows[r.SupplierKey].push_back({DigitsToDate(KeyToDigits(r.PaymentDate)), r.CausaleText,
                                                           Currency::fromDouble(r.SubjectAmount),
                                                           Currency::fromDouble(r.Rate),
                                                           Currency::fromDouble(r.Withholding),
                                                           Currency::fromDouble(r.NotSubjectAmount),
                                                           Currency::fromDouble(r.AmountPaid)});
                            return true;
                          });
  // A scan that broke off discards the rows gathered so far.
  if (!readFinished(status, WithholdingArchive, RowsReadPosition)) return std::nullopt;
  return rows;
}

// The widths add up to the 98 characters of the rule printed under the rows: 10 + 1 + 30 + 1 + 12
// to the subject amount, ending at 54, then 2 + 5 for the rate, ending at 61, 11 for the withheld
// amount, ending at 72, and twice 1 + 12, ending at 85 and 98. A causale longer than 30 characters
// is not cut and shifts its line.
QString certificateRowLine(const CertificateRow& row) {
  return row.date.leftJustified(10, u' ') + u' ' + row.causale.leftJustified(30, u' ') + u' ' +
         amountIn(row.subject, 12) + QStringLiteral("  ") + formatNumber(row.rate, u"#0.00").rightJustified(5, u' ') +
         amountIn(row.withheld, 11) + u' ' + amountIn(row.notSubject, 12) + u' ' + amountIn(row.paid, 12);
}

// Its columns end where those of the rows end: 42 + 12 is 54, 6 + 12 more is 72, then 85 and 98.
// The gap of 6 passes under the rate, which has no total. A change to a width in
// certificateRowLine has to be matched here.
QString certificateTotalsLine(const CertificateTotals& totals) {
  return QStringLiteral("Totali").leftJustified(42, u' ') + amountIn(totals.subject, 12) + QString(6, u' ') +
         amountIn(totals.withheld, 12) + u' ' + amountIn(totals.notSubject, 12) + u' ' + amountIn(totals.paid, 12);
}

// Lays out one certificate from top to bottom; the order of the calls is the order on paper. It
// reads no files, so payee, rows and company must arrive complete.
ReportLines composeCertificate(const AccountRecord& payee, const std::vector<CertificateRow>& rows,
                               const CertificateSettings& settings, const CompanyRecord& company) {
  ReportLines lines;
  auto add = [&lines](const QString& text, bool bold = false) {
    // Bold is switched off again after the line, so it never runs on into the next one.
    if (bold) lines.setBold(true);
    lines.PrintReportLine(text);
    if (bold) lines.setBold(false);
  };
  auto empty = [&add](int count) {
    for (int i = 0; i < count; ++i) add(QString());
  };
  empty(2);
  if (settings.companyHeading) {
    for (const QString& text :
         {company.CompanyName, company.CompanyAddress, company.CompanyCity, company.CompanyVatNumber})
      add(text);
  } else {
    // Four blank lines take the place of the four company lines, so the title comes after 11 lines
    // with or without the heading.
    empty(4);
  }
  empty(5);
  add(TitleLine, true);
  empty(3);
  // An untouched date mask would otherwise be printed as it stands.
  const QString birthDate = isBlankDateMask(payee.BirthDate) ? QString() : payee.BirthDate;
  add(QStringLiteral("Cognome e nome:          ") + payee.AccountName);
  add(QStringLiteral("Luogo e data di nascita: ") + payee.BirthPlace + u' ' + birthDate);
  add(QStringLiteral("Codice fiscale:          ") + payee.FiscalCode);
  add(QStringLiteral("Comune di residenza:     ") + payee.City + QStringLiteral("  ") + payee.Province);
  add(QStringLiteral("Indirizzo:               ") + payee.Address);
  empty(3);
  add(FirstHeading, true);
  add(SecondHeading, true);
  for (const CertificateRow& row : rows) add(certificateRowLine(row));
  add(QString(98, u'-'));
  add(certificateTotalsLine(certificateTotals(rows)));
  empty(4);
  // value() returns an empty text past the end of the notes, so five lines are printed however
  // many notes there are.
  for (int i = 0; i < 5; ++i) add(settings.notes.value(i));
  return lines;
}

// The result has three meanings: no value for an empty or unknown name, an empty set when a read
// failed or the payee has no payments in the year, and otherwise one document. The caller blames
// the name only in the first case, so a failed read must not return nullopt here.
std::optional<CertificateDocuments> composePayeeCertificate(const QString& payeeName,
                                                            const CertificateSettings& settings) {
  if (payeeName.isEmpty()) return std::nullopt;
  // Found in any letter case, as the name field takes it. A payee that could not be read is no
  // unknown name: reported, and nothing printed.
  ChartEntry payee;
  switch (findChartNameAnyCase(payeeName, NameKind::SupplierOrAgent, CertificatePayeeReadPosition, payee)) {
    case Lookup::Failed: return CertificateDocuments{};
    case Lookup::NotFound: return std::nullopt;
    case Lookup::Found: break;
  }
  Hourglass busy;
  const auto rows = collectCertificateRows(WorkYear);
  CertificateDocuments documents;
  if (!rows) return documents;  // "ra" could not be read whole: reported, and nothing printed
  const auto found = rows->find(payee.key);
  if (found != rows->end())
    documents.append(composeCertificate(payee.record, found->second, settings, CompanyReadRecord));
  return documents;
}

// Here no value means a failed read, unlike in composePayeeCertificate, and an empty set means
// that no listed payee has payments. Documents follow the order of `payees`, and a payee with
// payments who is not in that list gets none.
std::optional<CertificateDocuments> composeAllCertificates(const std::vector<SummaryPayee>& payees,
                                                           const CertificateSettings& settings) {
  Hourglass busy;
  // One scan serves all the payees, instead of reading the year again for each.
  const auto rows = collectCertificateRows(WorkYear);
  if (!rows) return std::nullopt;
  CertificateDocuments documents;
  for (const SummaryPayee& payee : payees) {
    const auto found = rows->find(payee.key);
    if (found == rows->end()) continue;
    // An account gone since the list was made still gets its certificate under the listed name.
    AccountRecord account;
    // Only a missing account is replaced by the listed name. Another failure gives up the
    // documents already composed, so the caller gets the whole set or nothing.
    const Read<AccountRecord> read = chartNames().find(payee.key);
    if (read) account = read.record();
    else if (read.status() == isam::NotFound) account.AccountName = payee.name;
    else if (!readFinished(read.status(), chartNames().archive(), CertificatePayeeReadPosition)) return std::nullopt;
    documents.append(composeCertificate(account, found->second, settings, CompanyReadRecord));
  }
  return documents;
}

} // namespace zenfo
