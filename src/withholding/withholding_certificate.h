// The certificate of the older-layout withholdings ("ra"): for one payee (a supplier or an agent)
// the fees of the working year subject to withholding, one row per payment in payment-date order,
// the column totals and five note lines. Each certificate is a document of its own.
#pragma once

#include "common/currency.h"
#include "common/records/account_record.h"
#include "common/records/company_records.h"
#include "common/report/report_lines.h"
#include "withholding/withholding_summary.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zenfo {

struct CertificateRow {
  QString date;  // dd/mm/yyyy
  QString causale;
  Currency subject;
  Currency rate;
  Currency withheld;
  Currency notSubject;
  Currency paid;
};

struct CertificateTotals {
  Currency subject;
  Currency withheld;
  Currency notSubject;
  Currency paid;
};

CertificateTotals certificateTotals(const std::vector<CertificateRow>& rows);

// Every payee's rows of `workYear`, by account key, read in one walk of "ra" on its payment-date
// index: rows in payment-date order, equal dates in the file's key order. None when "ra" could not
// be read whole (reported).
[[nodiscard]]
std::optional<std::map<QString, std::vector<CertificateRow>>> collectCertificateRows(const QString& workYear);

// The 98 columns of a row and of the totals; an amount wider than its column widens its line.
QString certificateRowLine(const CertificateRow& row);
QString certificateTotalsLine(const CertificateTotals& totals);

struct CertificateSettings {
  bool companyHeading = false;  // "Intestazione"
  QStringList notes;            // the five note lines, as typed
};

// The lines of one certificate, from the top of its first page, the title and the column
// headings in bold.
ReportLines composeCertificate(const AccountRecord& payee, const std::vector<CertificateRow>& rows,
                               const CertificateSettings& settings, const CompanyRecord& company);

// Each certificate is a document of its own, printed in turn in the list's order.
using CertificateDocuments = QList<ReportLines>;

// The certificate of the payee named `payeeName` (a supplier or an agent): one document, or none
// when the payee has no payment in the year, or when "ra" or the payee's record could not be read
// (reported).
// Nothing at all when the name is no supplier or agent of the chart.
[[nodiscard]] std::optional<CertificateDocuments> composePayeeCertificate(const QString& payeeName,
                                                            const CertificateSettings& settings);

// One certificate for every payee of `payees` with payments in the year, in the list's order. None
// when "ra" or a payee's account could not be read (reported): no certificate is printed then.
[[nodiscard]] std::optional<CertificateDocuments> composeAllCertificates(const std::vector<SummaryPayee>& payees,
                                            const CertificateSettings& settings);

} // namespace zenfo
