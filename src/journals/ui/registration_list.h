// The list of registrations that the review and the listing windows share: the lines shown in
// one bulk update, each carrying its journal and registration number for the dispatch, so no
// step reads them back out of the text.
#pragma once

#include "journals/registration_review.h"

#include <optional>
#include <vector>

class QListWidget;

namespace zenfo {

void showRegistrationLines(QListWidget* list, const std::vector<RegistrationLine>& lines);

struct ChosenRegistration {
  ReviewJournal journal = ReviewJournal::Purchases;
  QString registrationNumber;
};

// The registration of the selected line; none when no line is selected.
[[nodiscard]] std::optional<ChosenRegistration> chosenRegistration(const QListWidget* list);

// The column headers, exactly as each window shows them: the review's purchase header is one
// blank wider than the listing's, as its purchase lines are.
namespace registration_headers {
inline const QString Opening = QStringLiteral(
    "Data reg.    Prot. Data fatt.   Descrizione                    Imponibile Cod.iva      Iva  Altri importi");
inline const QString ReviewPurchases = QStringLiteral(
    "Data reg.    Prot. Data fatt.   Descrizione                    Imponibile Cod.iva      Iva  altri importi");
inline const QString ListingPurchases = QStringLiteral(
    "Data reg.    Prot. Data fatt.   Descrizione                   Imponibile Cod.iva      Iva  altri importi");
inline const QString Sales = QStringLiteral(
    "Data reg.   N.fatt.Data fatt.   Descrizione                   Imponibile Cod.iva      Iva  altri importi");
inline const QString Receipts = QStringLiteral(
    "Data reg.                       Descrizione                   Imponibile Cod.iva      Iva  altri importi");
} // namespace registration_headers

} // namespace zenfo
