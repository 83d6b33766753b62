#include "common/report/print_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace zenfo {

namespace {
PrinterDialogHandler printerDialogHandler;
PdfFileDialogHandler pdfFileDialogHandler;
} // namespace

bool ShowPrinterDialog(QPrinter& printer, QWidget* parent) {
  if (printerDialogHandler) return printerDialogHandler(printer);
  QPrintDialog dialog(&printer, parent);
  // The whole document is printed; page ranges are not offered.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  return dialog.exec() == QDialog::Accepted;
}

QString AskPdfFileName(QWidget* parent) {
  if (pdfFileDialogHandler) return pdfFileDialogHandler();
  QFileDialog dialog(parent, QStringLiteral("Salva"), QDir::homePath());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("*.pdf (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

PrinterDialogHandler SetPrinterDialogHandler(PrinterDialogHandler handler) {
  std::swap(handler, printerDialogHandler);
  return handler;
}

PdfFileDialogHandler SetPdfFileDialogHandler(PdfFileDialogHandler handler) {
  std::swap(handler, pdfFileDialogHandler);
  return handler;
}

} // namespace zenfo
