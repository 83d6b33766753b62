// The two platform dialogs the preview uses: the printer choice and the save dialog of the PDF
// file (the preview's CommonDialog1). Tests replace them with handlers.
#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace zenfo {

// Shows the print dialog on the printer; true when the operator confirms.
bool showPrinterDialog(QPrinter& printer, QWidget* parent);

// Asks for the PDF file to write: title "Salva", filter "*.pdf", default extension "pdf",
// empty name, overwrite confirmed, existing folders only. Empty when cancelled.
QString askPdfFileName(QWidget* parent);

using PrinterDialogHandler = std::function<bool(QPrinter& printer)>;
using PdfFileDialogHandler = std::function<QString()>;

// Install a handler in place of the dialog (an empty one brings the dialog back); each returns
// the previous handler.
PrinterDialogHandler setPrinterDialogHandler(PrinterDialogHandler handler);
PdfFileDialogHandler setPdfFileDialogHandler(PdfFileDialogHandler handler);

} // namespace zenfo
