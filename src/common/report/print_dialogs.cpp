/*
 * Asks the operator for a printer or a PDF file name, each through a Qt dialog or through the
 * handler installed in its place. The handlers sit in two file-wide seams that are looked at on
 * every call, so a change takes effect from the next question on.
 */
#include "common/report/print_dialogs.h"

#include "platform/seam.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace zenfo {

namespace {
Seam<PrinterDialogHandler> printerDialogHandler;
Seam<PdfFileDialogHandler> pdfFileDialogHandler;
} // namespace

bool showPrinterDialog(QPrinter& printer, QWidget* parent) {
  // The handler gets the same printer the dialog would have configured and its answer stands for
  // OK or Cancel; the parent plays no part.
  if (printerDialogHandler) return printerDialogHandler.get()(printer);
  QPrintDialog dialog(&printer, parent);
  // The whole document is printed; page ranges are not offered.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  return dialog.exec() == QDialog::Accepted;
}

QString askPdfFileName(QWidget* parent) {
  if (pdfFileDialogHandler) return pdfFileDialogHandler.get()();
  QFileDialog dialog(parent, QStringLiteral("Salva"), QDir::homePath());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("*.pdf (*.pdf)"));
  // Added when the typed name has no extension: "list" comes back as "list.pdf".
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

PrinterDialogHandler setPrinterDialogHandler(PrinterDialogHandler handler) {
  return printerDialogHandler.set(std::move(handler));
}

PdfFileDialogHandler setPdfFileDialogHandler(PdfFileDialogHandler handler) {
  return pdfFileDialogHandler.set(std::move(handler));
}

} // namespace zenfo
