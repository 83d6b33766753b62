// The registrations of the three VAT journals as fixed-pitch list lines, and the revision window
// that fits a registration. Both read only: the revision windows do the writing.
#pragma once

#include <QString>

#include <vector>

namespace zenfo {

// The journal kinds as the revision of amounts outside VAT receives them in ExchangeCode.
enum class ReviewJournal { Purchases = 1, Sales = 2, Receipts = 3 };

struct RegistrationLine {
  QString text;  // "&" doubled, ready for a list control
  ReviewJournal journal = ReviewJournal::Purchases;
  QString registrationNumber;
};

// The width of the taxable column of purchase lines: the one that lines up with the header of
// the window listing them. Sales and receipts lines always take the narrow one.
inline constexpr int ReviewTaxableWidth = 11;
inline constexpr int ListingTaxableWidth = 10;

// One line per journal record, in the order of the journal's walk index (purchases by date and
// protocol, sales by date and number, receipts by date), from the registration date `startKey`
// (yyyymmdd) on, or from the first record when it is empty. A journal that cannot be opened is
// reported by its open procedure and gives no lines; so does one that cannot be read to the end
// (reported).
std::vector<RegistrationLine> ListRegistrations(ReviewJournal journal, const QString& startKey,
                                                int purchaseTaxableWidth);

// The revision window a registration opens, decided from its stored records.
struct RevisionChoice {
  bool found = false;     // false: the registration is no longer in the journal
  QString window;         // empty: none opens
  QString exchangeCode;   // set only for the revision of amounts outside VAT
  bool rebuildList = false;
};

RevisionChoice chooseRevisionWindow(ReviewJournal journal, const QString& registrationNumber);

} // namespace zenfo
