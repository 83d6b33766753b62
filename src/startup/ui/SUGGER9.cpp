/*
 * Supplies a longer notice in a wider window, built the same way: the constructor passes the size,
 * the controls and the flag file name to InfoBox, and load() shows the text. Nothing here decides
 * whether the box appears; that depends on the flag file, read by the functions in info_box.cpp.
 */
#include "startup/ui/SUGGER9.h"

namespace zenfo {

namespace {

// "Text1" is the name showNotice() looks up. The field ends at 240 + 9855 = 10095, inside the
// window's width of 10290.
ControlTable sugger9ControlTable() {
  return {
      ctl::richText("Text1", 240, 240, 9855, 4455).readOnly().tabIndex(2),
      infoBoxOkButton(4485, 4920),
      infoBoxCheck(240, 5040),
  };
}

} // namespace

QString SUGGER9::notice() {
  // Built once, at the first call. Two adjacent literals inside one QStringLiteral form a single
  // line of the notice; a comma between them would not do the same.
  static const QStringList lines{
      QStringLiteral("CERTIFICAZIONE UNICA 2015"),
      QString(),
      QStringLiteral("Variazioni programma:"),
      QString(),
      QStringLiteral("Le voci di menù relative alle Ritenute d'acconto sono state modificate. Le voci precedenti "
                     "sono"),
      QStringLiteral("rimaste e sono contrassegnate come '(precedenti)'. Dal 01/01/2015 per la registrazione delle "
                     "ritenute"),
      QStringLiteral("d'acconto si deve utilizzare la nuova procedura. Nel caso siano state già effettuate delle "
                     "registrazioni"),
      QStringLiteral("nel 2015, devono essere rifatte con la nuova procedura. Dalla prossima Certificazione Unica 2016 "
                     "saranno"),
      QStringLiteral("considerate solo le registrazioni effettuate con la nuova procedura."),
      QString(),
      QStringLiteral("Scheda fornitore:"),
      QStringLiteral("Per i fornitori si deve specificare se si tratta di persona fisica o giuridica. Nel caso di "
                     "persona fisica"),
      QStringLiteral("si devono inserire i dati necessari (cognome, nome, sesso, luogo e data nascita) e selezionare "
                     "l'opzione"),
      QStringLiteral("'persona fisica'. Per i fornitori già registrati utilizzare la funzione Variazione fornitore. "
                     "Questi dati"),
      QStringLiteral("devono essere registrati prima di compilare la Certificazione Unica."),
      QString(),
      QStringLiteral("Per la Certificazione Unica 2015 è presente la relativa voce nel menù Contabilità\\Ritenute "
                     "acconto, con le"),
      QStringLiteral("istruzioni per la compilazione nella scheda Guida della funzione."),
  };
  // The added line end closes the last line, which join() leaves open.
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

SUGGER9::SUGGER9()
    : InfoBox(infoBoxSpec(QStringLiteral("SUGGER9"), QStringLiteral("Informazioni upgrade"), 10290, 5475),
              sugger9ControlTable(), FlagFile) {}

void SUGGER9::load() { showNotice(notice()); }

} // namespace zenfo
