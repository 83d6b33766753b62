// Mail links and the help file handed to the desktop, with a box for the operator when nothing
// on the machine can take them: a click that does nothing visible looks like a broken program.
#pragma once

#include <QString>
#include <QUrl>

namespace zenfo {

inline const QString NoMailProgramText = QStringLiteral(
    "Non è possibile preparare il messaggio: su questo computer non è configurato un programma di posta "
    "elettronica.");
inline const QString NoHelpFileText = QStringLiteral(
    "La guida in linea non è disponibile: il file della guida non si trova nella cartella del programma.");
inline const QString HelpNotOpenedText = QStringLiteral(
    "Non è possibile aprire la guida in linea: nessun programma di questo computer apre il file della guida.");

// Opens a "mailto:" link in the mail program, or says there is none: nothing is left for the
// caller to answer.
void openMailLink(const QUrl& link);

// Opens the help file of `folder` (platform/help_file.h), or says why it cannot: there is no help
// file or nothing opens it.
void openHelp(const QString& folder);

} // namespace zenfo
