/*
 * Gets one file name, from the installed handler if there is one, otherwise from a Qt dialog that
 * blocks until it is answered.
 */
#include "common/ui/open_file_dialog.h"

#include "platform/seam.h"

#include <QFileDialog>

namespace zenfo {

namespace {
Seam<OpenFileDialogHandler> handler;
} // namespace

QString askOpenFile(const QString& title, const QString& filter, QWidget* parent, const OpenFileOptions& options) {
  if (handler) return handler.get()(title, filter, options);
  QFileDialog dialog(parent, title, options.startFolder, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(options.acceptNewName ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // In Qt's own dialog this turns off renaming, deleting and making folders.
  dialog.setOption(QFileDialog::ReadOnly);
  if (dialog.exec() != QDialog::Accepted) return QString();
  const QStringList chosen = dialog.selectedFiles();
  // A cancel and an empty selection both come back as an empty string, so callers have one case to
  // test.
  return chosen.isEmpty() ? QString() : chosen.first();
}

OpenFileDialogHandler setOpenFileDialogHandler(OpenFileDialogHandler replacement) {
  return handler.set(std::move(replacement));
}

} // namespace zenfo
