/*
 * Builds a small fixed window and runs its one job. On OK the sales rows are read once, then
 * either composed into report lines for the printer or handed to the file writer, as the option
 * buttons say. The outcome of a written file is presented on this same window.
 */
#include "spesometro/ui/ESPORTAFV.h"

#include "common/data_file_images.h"
#include "common/hourglass.h"
#include "common/ui/forms/forms.h"
#include "common/ui/report/report_printer.h"
#include "spesometro/sales_export.h"

namespace zenfo {

namespace {

FormSpec esportafvSpec() {
  FormSpec spec;
  spec.name = ESPORTAFV::WindowName;
  spec.caption = QStringLiteral("Esportazione/stampa dati fatture vendita");
  spec.width = 5535;
  spec.height = 2835;
  return spec;
}

ControlTable esportafvControls() {
  return {
      ctl::label("Label1",
                 "Sono considerate solo le fatture vendita di clienti con fodice fiscale registrato e senza p.iva",
                 240, 120, 5055, 495),
      ctl::option("Option1", "Stampa", 480, 780, 1335, 255).tabIndex(0),
      ctl::option("Option2", "Crea file testo dei dati", 480, 1140, 2655, 255).tabIndex(1),
      ctl::option("Option3", "Crea file csv dei dati", 480, 1500, 2655, 255).tabIndex(2),
      ctl::button("command1", "OK", 960, 2160, 1455, 375).tabIndex(3),
      ctl::button("Command2", "&Annulla", 3120, 2160, 1455, 375).tabIndex(4),
  };
}

} // namespace

ESPORTAFV::ESPORTAFV() : Form(esportafvSpec(), esportafvControls()) {
  onClick("command1", [this] { ExportSalesData(); });
  onClick("Command2", [this] { unload(); });
}

// ExportSalesData takes "neither Option1 nor Option2" as the csv file, so a choice is set before
// OK can be pressed.
void ESPORTAFV::load() { setChecked("Option1", true); }

void ESPORTAFV::ExportSalesData() {
  Hourglass hourglass;
  const std::optional<std::vector<SalesExportRow>> rows = readSalesExportRows();
  // Only a failed read stops here; a read that finds no sales gives an empty list and goes on.
  if (!rows) return;  // the journal's open or read reported it
  if (isChecked("Option1")) {
    const ReportLines lines = composeSalesExportPrint(CompanyReadRecord.CompanyName, *rows);
    hourglass.restore();
    // This print has no "Anteprima di stampa" box: it always goes to the preview.
    printReportLines(lines, true, ReportSetup::fromParameters());
    return;
  }
  const Outcome outcome =
      writeSalesExportFile(isChecked("Option2") ? SalesExportFile::Text : SalesExportFile::Csv, *rows);
  // The pointer is put back before the outcome is shown, as it is before the preview.
  hourglass.restore();
  presentOutcome(*this, outcome);
}

} // namespace zenfo
