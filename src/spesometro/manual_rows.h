// The rows typed by hand in the four manual-entry dialogs: the checks of "&Inserisci", in their
// order, and the row each dialog appends. The dialogs hand over what they show as values.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "spesometro/working_row.h"

#include <QString>

namespace zenfo {

// The party the dialog's name check accepted last: empty until one is.
struct HeldParty {
  QString vatNumber;
  QString fiscalCode;  // customers only
  QString key;         // the five-digit account key
  bool operator==(const HeldParty&) const = default;
};

// ELENCO2 (invoices) and ELENCO2CC (notes).
struct IssuedEntry {
  QString name;  // as typed
  QString date;  // as the date field shows it
  QString number;
  Currency taxable;
  Currency vat;
  bool vatNotShown = false;  // ELENCO2
  bool selfInvoice = false;  // ELENCO2
  QString rental;            // ELENCO2: the chosen rental entry
  bool creditNote = true;    // ELENCO2CC: "Nota di credito:      "
  HeldParty party;
};

// ELENCO3 (invoices) and ELENCO3CA (notes).
struct ReceivedEntry {
  QString name;
  QString date;
  Currency taxable;
  Currency vat;
  bool summary = false;        // ELENCO3: "Riepilogativo"
  bool vatNotShown = false;    // ELENCO3
  bool reverseCharge = false;  // ELENCO3
  bool selfInvoice = false;    // ELENCO3
  bool creditNote = true;      // ELENCO3CA
  HeldParty party;
};

// The name check of the dialogs: the name in the chart (in any letter case), of the dialog's kind, with a VAT
// number (suppliers) or a VAT number or fiscal code (customers).
struct PartyNameCheck {
  // Unread: the chart could not be read (reported), and the name is neither taken nor refused.
  enum Result { Empty, NotOfKind, NoNumbers, Accepted, Unread } result = Empty;
  HeldParty party;      // Accepted
  QString message;      // NoNumbers
};
PartyNameCheck checkPartyName(const QString& name, bool customer);

// The names of the fields a refusal sends the focus to.
inline const QString ManualDateField = QStringLiteral("text3");

inline const QString NoNameMessage = QString::fromUtf8("Non è stato inserito il nominativo");
inline const QString NoAmountsMessage = QString::fromUtf8("Non è stato inserito l'imponibile e l'iva");
inline const QString ReverseAndSelfMessage =
    QString::fromUtf8("Non è possibile selezionare sia reverse charge sia autofattura");
inline const QString NotShownWithVatMessage =
    QString::fromUtf8("Se selezionato iva non esposta, l'importo iva deve essere zero");

// The checks of "&Inserisci": Done when the row may be added. A refused date has been reported
// by the date check itself.
Outcome checkIssuedInvoice(const IssuedEntry& entry);
Outcome checkIssuedNote(const IssuedEntry& entry);
Outcome checkReceivedInvoice(const ReceivedEntry& entry);
Outcome checkReceivedNote(const ReceivedEntry& entry);

// The rows, cell by cell in the lists' column order.
WorkingRow issuedInvoiceRow(const IssuedEntry& entry);   // FE
WorkingRow issuedNoteRow(const IssuedEntry& entry);      // NE
WorkingRow receivedInvoiceRow(const ReceivedEntry& entry);  // FR
WorkingRow receivedNoteRow(const ReceivedEntry& entry);     // NR

} // namespace zenfo
