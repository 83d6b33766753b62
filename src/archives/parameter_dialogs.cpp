/*
 * Asks for a colour or a program file with the Qt dialogs, unless a handler has been set to answer
 * instead; an empty handler brings the Qt dialog back.
 */
#include "archives/parameter_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <utility>

namespace zenfo {

namespace {
ColourDialogHandler colourHandler;
ProgramFileDialogHandler programFileHandler;
} // namespace

std::optional<QColor> AskColour(const QColor& initial, QWidget* parent) {
  if (colourHandler) return colourHandler(initial);
  const QColor chosen = QColorDialog::getColor(initial, parent, QStringLiteral("Colore"));
  // Cancelling gives an invalid colour, passed on as no value.
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

QString AskProgramFile(const QString& folder, const QString& filter, QWidget* parent) {
  if (programFileHandler) return programFileHandler(folder, filter);
  return QFileDialog::getOpenFileName(parent, QStringLiteral("Apri"), folder, filter);
}

// Returns the handler it replaces, so that the caller can put it back afterwards.
ColourDialogHandler SetColourDialogHandler(ColourDialogHandler handler) {
  return std::exchange(colourHandler, std::move(handler));
}

ProgramFileDialogHandler SetProgramFileDialogHandler(ProgramFileDialogHandler handler) {
  return std::exchange(programFileHandler, std::move(handler));
}

} // namespace zenfo
