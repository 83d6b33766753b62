#include "common/ui/open_file_dialog.h"

#include <QFileDialog>

namespace zenfo {

namespace {

OpenFileDialogHandler& handler() {
  static OpenFileDialogHandler installed;
  return installed;
}

} // namespace

QString askOpenFile(const QString& title, const QString& filter, QWidget* parent) {
  if (handler()) return handler()(title, filter);
  return QFileDialog::getOpenFileName(parent, title, QString(), filter, nullptr, QFileDialog::ReadOnly);
}

OpenFileDialogHandler setOpenFileDialogHandler(OpenFileDialogHandler replacement) {
  return std::exchange(handler(), std::move(replacement));
}

} // namespace zenfo
