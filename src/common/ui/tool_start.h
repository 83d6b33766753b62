// What the two stand-alone tools (Importazione, Aggiornamento) set up before their window: their
// name, the Italian language the main program speaks (Qt's own boxes and file dialogs included),
// the platform's message boxes and the services their windows use.
#pragma once

#include <QString>

namespace zenfo {

// Call once the application exists, before the tool's window is made.
void startStandAloneTool(const QString& title);

} // namespace zenfo
