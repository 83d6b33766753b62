// What the company choice and the password prompt ask of the program around them: ending the
// program, and showing the working year and company in the main window. The start-up and the
// shell connect both; tests install their own to watch them.
#pragma once

#include <QString>
#include <functional>

namespace zenfo {

// Ends the program at once: no question, no close-down, nothing written. The request is
// remembered (programEndRequested), so code that was waiting on a modal window the end closed
// stops instead of going on with its work.
void endProgram();
bool programEndRequested();

// How endProgram ends the program. The default leaves every event loop, the ones still to
// start included, so it works both during the main window's load and afterwards. Returns the
// previous handler; installing one forgets an earlier request.
using ProgramEndHandler = std::function<void()>;
ProgramEndHandler setProgramEndHandler(ProgramEndHandler handler);

// The main window's status-bar labels for the working year and the company name; the company
// choice calls it once the company and year are fixed. Until the shell connects it, nothing is
// shown. Returns the previous handler.
using WorkingContextLabelsHandler = std::function<void(QString year, QString companyName)>;
WorkingContextLabelsHandler setWorkingContextLabelsHandler(WorkingContextLabelsHandler handler);
void showWorkingContextLabels(const QString& year, const QString& companyName);

} // namespace zenfo
