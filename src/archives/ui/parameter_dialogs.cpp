/*
 * Asks for a colour or a program file, through a handler when one is set and through the Qt dialog
 * otherwise. The handlers are kept at file scope, so one that is set serves every later call until
 * it is replaced; `parent` matters to the real dialogs only.
 */
#include "archives/ui/parameter_dialogs.h"

#include "platform/seam.h"

#include <QColorDialog>
#include <QFileDialog>
#include <utility>

namespace zenfo {

namespace {
Seam<ColourDialogHandler> colourHandler;
Seam<ProgramFileDialogHandler> programFileHandler;
} // namespace

std::optional<QColor> askColour(const QColor& initial, QWidget* parent) {
  if (colourHandler) return colourHandler.get()(initial);
  const QColor chosen = QColorDialog::getColor(initial, parent, QStringLiteral("Colore"));
  // Qt reports a cancelled colour dialog as an invalid colour.
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

QString askProgramFile(const QString& folder, const QString& filter, QWidget* parent) {
  if (programFileHandler) return programFileHandler.get()(folder, filter);
  return QFileDialog::getOpenFileName(parent, QStringLiteral("Apri"), folder, filter);
}

ColourDialogHandler setColourDialogHandler(ColourDialogHandler handler) {
  return colourHandler.set(std::move(handler));
}

ProgramFileDialogHandler setProgramFileDialogHandler(ProgramFileDialogHandler handler) {
  return programFileHandler.set(std::move(handler));
}

} // namespace zenfo
