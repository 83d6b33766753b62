// The open-file dialog (an attachment, an image file, an import source, a file to print). Tests
// replace it with a handler.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zenfo {

struct OpenFileOptions {
  QString startFolder;         // empty: the dialog's own choice
  bool acceptNewName = false;  // a name typed for a file that does not exist is taken as it is
};

// The full name of the file chosen, empty when the operator cancels.
QString askOpenFile(const QString& title, const QString& filter, QWidget* parent,
                    const OpenFileOptions& options = {});

using OpenFileDialogHandler =
    std::function<QString(const QString& title, const QString& filter, const OpenFileOptions& options)>;
// An empty handler brings the dialog back; returns the previous handler.
OpenFileDialogHandler setOpenFileDialogHandler(OpenFileDialogHandler handler);

} // namespace zenfo
