// The main window's load: everything the program does between the splash and the first
// company being chosen. The menus are built with the window itself (MDIForm1's constructor);
// loadMainWindow does the rest, in order:
//
//   the system's name and build (a build beginning with "2" is refused and the program ends);
//   the data directory from "rr"; the start-up date; the data folders; the data-file password
//   setting; the companies file "dataz" (the program cannot go on without it) and the VAT codes
//   "civa", both held open until the close-down; the parameter record, with the first-run
//   values written once; the parameters applied to the main window and the print settings; the
//   print-font check; the main window shown and the splash closed; the company choice "SCELTA"
//   (modal); the diary "AGENDA" when the parameters ask for it.
//
// No program-update offer is made: there is no update service to ask.
#pragma once

#include "app/print_font_check.h"
#include "isam/isam.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace zenfo {

class MDIForm1;

inline const QString IncompatibleSystemText = QStringLiteral(
    "Si sta tentando di eseguire un software non compatibile  con il sistema operativo installato. "
    "Aggiornare il programma alla versione in commercio dal sito www.zenfo9.local oppure scrivere a "
    "assistenza@zenfo9.local.");
// The close of the one box a companies file that did not open shows: the program cannot go on.
// A file missing is also what a data folder on a server not reached shows, so that box says
// where to look (NoCompaniesFileText); any other failure's reason says what to do already.
inline const QString CannotGoOnText = QStringLiteral("Non è possibile proseguire con il programma.");
QString companiesFileFailureEnding(isam::Status status);
inline const QString NoCompaniesFileText = QStringLiteral(
    "Non è possibile proseguire con il programma. Nel caso di utilizzo del programma in rete verificare il "
    "percorso, inserito nei parametri, della directory di Zenfo95 sul server e verificare che sia stata "
    "effettuata la condivisione e che il disco rigido del server sia connesso alla rete.");
// Said while the program has no company choice to show: the program then runs without a
// company in use, each menu command enabled as soon as its window is in the program.
inline const QString NoCompanyChoiceText = QStringLiteral(
    "La scelta dell'azienda e dell'anno contabile non è ancora disponibile in questa versione del "
    "programma: il programma prosegue senza un'azienda in uso.");

struct StartupOptions {
  QString programFolder;
  // The system's build number; ReadWindowsBuild when unset.
  std::function<QString()> readWindowsBuild;
  // Whether a print font is present; printFontIsPresent when unset.
  FontPresence fontPresence;
};

enum class LoadOutcome {
  Running,  // the main window is up (a company chosen when the choice is in the program)
  Ended,    // the program ended during the load (endProgram has run)
};

LoadOutcome loadMainWindow(MDIForm1& main, const StartupOptions& options);

// What a failure from the font check to the diary says before the program ends.
QString startFailureText(const QString& detail);

} // namespace zenfo
