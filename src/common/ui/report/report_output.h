// Where a composed document goes: a printer, or a PDF file. When the system has no printer a
// direct print is kept as a PDF file in the data directory's "Temp" folder and the operator is
// told where, so no print is ever lost for want of a printer.
#pragma once

#include <QString>

class QPrinter;

namespace zenfo {

struct ReportDocument;

// Writes the document as a PDF file; the file appears only when it is complete and on the disk
// (whole_file.h). False with what could not be done, why and what to do in `error`; true with
// `error` empty, or the notice that the disk did not confirm the file.
[[nodiscard]] bool writeReportPdf(const ReportDocument& document, const QString& path, QString& error);

// Prints on a printer the caller has prepared (chosen in the printer dialog); the paper and
// orientation are the document's. False when the printer refused the job; a printer that writes
// a PDF file writes it as writeReportPdf does, and a failure then says why in `error` (as does
// a notice with true).
[[nodiscard]] bool printReportOn(const ReportDocument& document, QPrinter& printer, QString& error);

// Prints on a printer the operator chose in the printer dialog (a file among them); a refusal is
// reported to the operator. True when the pages went out.
bool printReportOnChosenPrinter(const ReportDocument& document, QPrinter& printer);

// Prints on the current (default) printer; without one, writes the PDF file in DataPath +
// "Temp" and says where. Failures are reported to the operator. True when the pages went
// somewhere.
[[nodiscard]] bool printReportOnCurrentPrinter(const ReportDocument& document);

// A printer set up as the current one, for the printer dialog to start from.
void prepareCurrentPrinter(QPrinter& printer);

// The file a direct print goes to when there is no printer: "Temp/Stampa <date>-<time>.pdf" in the
// data folder, " (2)" and on added to a name already taken. The name is held by making the file,
// empty, so that no other print (another workstation's in the same second) takes it; `held`, when
// given, says whether it was (a folder that takes no file leaves the name to the writer's refusal).
QString noPrinterPdfPath(bool* held = nullptr);

// Test seams. A non-empty file name turns "the printer" into that PDF file; forcing no printer
// takes the no-printer road whatever is installed. The counter counts the print jobs that
// reached a printer (or the file standing for it).
void setPrinterOutputFileForTests(const QString& pdfPath);
void setNoPrinterForTests(bool noPrinter);
int printJobsForTests();

} // namespace zenfo
