// The open-file dialog (an attachment, an image file, an import source). Tests replace it
// with a handler.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zenfo {

// The full name of the file chosen, empty when the operator cancels.
QString askOpenFile(const QString& title, const QString& filter, QWidget* parent);

using OpenFileDialogHandler = std::function<QString(const QString& title, const QString& filter)>;
// An empty handler brings the dialog back; returns the previous handler.
OpenFileDialogHandler setOpenFileDialogHandler(OpenFileDialogHandler handler);

} // namespace zenfo
