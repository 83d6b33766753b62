/*
 * Runs the printer, file and font dialogs, each behind a replaceable handler. Every asking
 * function first looks for an installed handler and opens the platform dialog only when there is
 * none. The PDF question and the general file question share runFileDialog.
 */
#include "common/ui/report/print_dialogs.h"

#include "platform/seam.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace zenfo {

namespace {
// These handlers are shared by the whole program: one that is installed answers for every window
// until it is replaced.
Seam<PrinterDialogHandler> printerDialogHandler;
Seam<PdfFileDialogHandler> pdfFileDialogHandler;
Seam<FontDialogHandler> fontDialogHandler;
Seam<FileDialogHandler> fileDialogHandler;

QString runFileDialog(const FileDialogRequest& request, QWidget* parent) {
  QFileDialog dialog(parent, request.title, QDir::homePath());
  const bool save = request.mode == FileDialogRequest::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Both places take the pattern, so "*.pdf" shows as "*.pdf (*.pdf)"; Qt filters by the part in
  // brackets.
  dialog.setNameFilter(QStringLiteral("%1 (%1)").arg(request.pattern));
  if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
  // An empty string stands for a cancelled dialog, and callers test for it.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}
} // namespace

bool showPrinterDialog(QPrinter& printer, QWidget* parent) {
  // The handler gets the same printer object as the dialog would, so it can change the caller's
  // printer in place. It is not given the parent window.
  if (printerDialogHandler) return printerDialogHandler.get()(printer);
  QPrintDialog dialog(&printer, parent);
  // The whole document is printed; page ranges are not offered.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  return dialog.exec() == QDialog::Accepted;
}

QString askPdfFileName(QWidget* parent) {
  if (pdfFileDialogHandler) return pdfFileDialogHandler.get()();
  return runFileDialog({FileDialogRequest::Save, QStringLiteral("Salva"), QStringLiteral("*.pdf"),
                        QStringLiteral("pdf")},
                       parent);
}

std::optional<QFont> askFont(const QFont& current, QWidget* parent) {
  if (fontDialogHandler) return fontDialogHandler.get()(current);
  bool ok = false;
  // On cancel Qt hands back the initial font, so only the flag tells a cancelled dialog from the
  // same font being confirmed.
  const QFont chosen = QFontDialog::getFont(&ok, current, parent, QString(), QFontDialog::FontDialogOptions());
  if (!ok) return std::nullopt;
  return chosen;
}

// The handler receives the whole request, unlike the PDF one, which is called without arguments.
QString askFileName(const FileDialogRequest& request, QWidget* parent) {
  if (fileDialogHandler) return fileDialogHandler.get()(request);
  return runFileDialog(request, parent);
}

// Returns the handler that was in place, so a caller can put it back later by passing it in again;
// the three setters below work the same way.
PrinterDialogHandler setPrinterDialogHandler(PrinterDialogHandler handler) {
  return printerDialogHandler.set(std::move(handler));
}

PdfFileDialogHandler setPdfFileDialogHandler(PdfFileDialogHandler handler) {
  return pdfFileDialogHandler.set(std::move(handler));
}

FontDialogHandler setFontDialogHandler(FontDialogHandler handler) {
  return fontDialogHandler.set(std::move(handler));
}

FileDialogHandler setFileDialogHandler(FileDialogHandler handler) {
  return fileDialogHandler.set(std::move(handler));
}

} // namespace zenfo
