// The platform dialogs of the parameters window: the colour choice and the choice of a program
// file. Tests replace them with handlers.
#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zenfo {

// The colour chosen, nothing when the operator cancels.
[[nodiscard]] std::optional<QColor> askColour(const QColor& initial, QWidget* parent);

// The full name of the file chosen, starting in `folder` and showing the files `filter` takes
// (a Qt name filter); empty when the operator cancels.
QString askProgramFile(const QString& folder, const QString& filter, QWidget* parent);

using ColourDialogHandler = std::function<std::optional<QColor>(const QColor& initial)>;
using ProgramFileDialogHandler = std::function<QString(const QString& folder, const QString& filter)>;

// An empty handler brings the dialog back; each returns the previous handler.
ColourDialogHandler setColourDialogHandler(ColourDialogHandler handler);
ProgramFileDialogHandler setProgramFileDialogHandler(ProgramFileDialogHandler handler);

} // namespace zenfo
