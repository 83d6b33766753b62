// "Carica dati": the invoices and credit notes of the working year gathered from the sales
// journal (FE, NE) or the purchase journal (FR, NR) into rows of a working list. One procedure
// with four profiles: the lines of one document (one number, or one protocol) are summed and
// give one row under the party and values of the document's last line, kept when the sums have
// the profile's sign.
//
// The engine is pure: it takes the journal's lines in the order of their number index and a way
// to find a party, and hands back the rows and the warnings. The run reads the journal and the
// chart of accounts for it.
#pragma once

#include "common/currency.h"
#include "spesometro/vat_code_choices.h"
#include "spesometro/working_row.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zenfo {

enum class GatheringProfile { IssuedInvoices, IssuedCreditNotes, ReceivedInvoices, ReceivedCreditNotes };

// The list a profile fills.
Quadro quadroOf(GatheringProfile profile);

// What the gathering reads of one journal line, whichever journal it comes from.
struct GatheringLine {
  QString number;            // the grouping number: DocumentNumber ("iv") or ProtocolNumber ("ia")
  QString supplierNumber;    // the supplier's document number ("ia" only)
  QString partyKey;
  Currency taxable;
  Currency vat;
  QString vatCode;
  QString registrationDate;  // "dd/mm/yyyy"
};

// What the gathering reads of a party's account.
struct GatheringParty {
  QString name;
  QString vatNumber;
  QString fiscalCode;
};

using PartyLookup = std::function<std::optional<GatheringParty>(const QString& partyKey)>;

struct GatheredRows {
  std::vector<WorkingRow> rows;
  QStringList warnings;        // the texts to show (48, "Attenziane"), in order, each once
  QStringList missingParties;  // the numbers of the documents whose party the chart lacks
};

// One gathering, fed the lines one at a time in index order.
class DocumentGathering {
 public:
  // `codes`: the window's sixteen VAT-code boxes, which lines they leave out and which they mark.
  DocumentGathering(GatheringProfile profile, PartyLookup accountOf, VatCodeChoices codes, QString companyVatNumber,
                    QString workYear);

  void add(GatheringLine line);
  // Closes the last document and hands back what was gathered.
  GatheredRows finish();

 private:
  void closeGroup();

  GatheringProfile profile_;
  PartyLookup accountOf_;
  VatCodeChoices codes_;
  QString companyVatNumber_;
  QString workYear_;

  qint64 current_ = 0;  // the open document's number; 0 while none is open
  Currency taxable_;
  Currency vat_;
  std::optional<GatheringLine> last_;
  qint64 lastNumber_ = 0;
  bool notShownWarning_ = false;
  bool reverseSelfInvoiceWarning_ = false;
  GatheredRows gathered_;
};

GatheredRows gatherDocuments(GatheringProfile profile, const std::vector<GatheringLine>& lines,
                             const PartyLookup& accountOf, const VatCodeChoices& codes,
                             const QString& companyVatNumber, const QString& workYear);

// The message that names the documents left out for a party the chart does not hold.
QString missingPartiesMessage(const QStringList& numbers);

} // namespace zenfo
