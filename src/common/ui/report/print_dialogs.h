// The platform dialogs of the prints: the printer choice, the save dialog of the PDF file (the
// preview's CommonDialog1), the font choice and the open and save dialogs of the files a window
// keeps its settings in. Tests replace each with a handler.
#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace zenfo {

// Shows the print dialog on the printer; true when the operator confirms.
bool showPrinterDialog(QPrinter& printer, QWidget* parent);

// Asks for the PDF file to write: title "Salva", filter "*.pdf", default extension "pdf",
// empty name, overwrite confirmed, existing folders only. Empty when cancelled.
QString askPdfFileName(QWidget* parent);

// The font dialog offering the screen and the printer fonts, without its effects section,
// preset with `current`. The chosen font, nothing when cancelled.
[[nodiscard]] std::optional<QFont> askFont(const QFont& current, QWidget* parent);

// An open or save dialog: its title, the filter's pattern ("*.eti"), the extension a save adds
// when the operator types none. A save confirms replacing a file and takes existing folders
// only; an open takes existing files only. Empty when cancelled.
struct FileDialogRequest {
  enum Mode { Open, Save };
  Mode mode = Open;
  QString title;
  QString pattern;
  QString defaultSuffix;
};
QString askFileName(const FileDialogRequest& request, QWidget* parent);

using PrinterDialogHandler = std::function<bool(QPrinter& printer)>;
using PdfFileDialogHandler = std::function<QString()>;
using FontDialogHandler = std::function<std::optional<QFont>(const QFont& current)>;
using FileDialogHandler = std::function<QString(const FileDialogRequest& request)>;

// Install a handler in place of the dialog (an empty one brings the dialog back); each returns
// the previous handler.
PrinterDialogHandler setPrinterDialogHandler(PrinterDialogHandler handler);
PdfFileDialogHandler setPdfFileDialogHandler(PdfFileDialogHandler handler);
FontDialogHandler setFontDialogHandler(FontDialogHandler handler);
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);

} // namespace zenfo
