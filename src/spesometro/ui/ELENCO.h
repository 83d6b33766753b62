// ELENCO "Comunicazione Operazioni IVA Spesometro": the whole Spesometro work of the company and
// year while it is open, on eleven tabs: the cover, the VAT-code choices, the seven working lists
// with their tools, the telematic file and the guide. Closing it keeps nothing; "Salva" does.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "spesometro/document_gathering.h"
#include "spesometro/inline_rows.h"
#include "spesometro/spesometro_cover.h"
#include "spesometro/ui/row_entry_fields.h"
#include "spesometro/vat_code_choices.h"
#include "spesometro/working_list.h"

#include <array>
#include <memory>

namespace zenfo {

class WorkingListView;

class ELENCO : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "ELENCO";
  ELENCO();
  ~ELENCO() override;

  // The open window, nullptr when there is none.
  static ELENCO* openWindow();

  WorkingList& list(Quadro quadro) const;
  WorkingListView* view(Quadro quadro) const;
  // "Inserisci": appends `row` to its list unless the file would refuse it. The refusal is shown
  // over `asking`, whose fields stay for correction, with the focus to its control `focus`.
  [[nodiscard]] bool appendCheckedRow(Quadro quadro, const WorkingRow& row, Form& asking, const QString& focus);
  // The selected rows of a list, top to bottom.
  QList<int> selectedRows(Quadro quadro) const;

  // The sixteen boxes of "2) Parametri Iva" as they stand.
  VatCodeChoices vatCodeChoices() const;

  // The cover of "1) Dati contribuente" and the hidden year, as they stand.
  SpesometroCoverValues coverValues() const;

  // Whether the edition fitted the working year at the load.
  bool isRefused() const { return refused_; }

 protected:
  void load() override;

 private:
  void setUpLists();
  [[nodiscard]] bool fillVatCodeBoxes();
  void checkYear();
  void DeleteSelectedRow(Quadro quadro);

  // "Carica dati" of the FE, NE, FR and NR lists (ELENCO_gather.cpp).
  void setUpGatherings();
  void gather(GatheringProfile profile);
  void GatherIssuedInvoices();
  void GatherIssuedCreditNotes();
  void GatherReceivedInvoices();
  void GatherReceivedCreditNotes();

  // The work files (ELENCO_work.cpp).
  void LoadSpesometroWork();
  void SaveSpesometroWork();

  // "Generazione file" (ELENCO_file.cpp).
  void WriteSpesometroFile();

  // The entry strips of DF, FN and SE and the rental kind (ELENCO_entry.cpp).
  void setUpEntryRules();
  void bindEntryStrips();
  void fillRentalLists();
  void fiscalCodeFromChart();
  void insertResidentRow();
  void insertNonResidentRow(Quadro quadro);
  void ApplyRentalType();

  // The cover (ELENCO_cover.cpp).
  void setUpCoverRules();
  void prefillCoverLists();
  void prefillCoverCompany();
  void showCover(const SavedSpesometroCover& saved);
  void setFieldEnabled(const QString& name, bool enabled);
  void taxpayerKindRule();
  void communicationKindRule();
  void declarantSwitch();
  void showFileLabel();
  LeaveResult checkCoverDate(const QString& name);

  // The telematic file's print (ELENCO_print.cpp).
  void setUpPrint();
  void ChooseSpesometroFile();
  void PrintSpesometroFile();

  std::array<std::unique_ptr<WorkingList>, 7> lists_;
  bool refused_ = false;
  FieldBindings<SpesometroCoverValues> cover_;
  // The entry strips of DF, FN and SE.
  RowEntryFields<ResidentEntry> resident_{*this};
  RowEntryFields<NonResidentEntry> foreignSale_{*this};
  RowEntryFields<NonResidentEntry> foreignPurchase_{*this};
};

// The designer name of each quadro's list view ("XPLV1" for FE ...).
QString listViewName(Quadro quadro);

} // namespace zenfo
