/*
 * Supplies the fixed Italian help text, from the general limits of the procedure through its
 * numbered steps to the errors the agency's control software may report.
 */
#include "spesometro/spesometro_guide.h"

namespace zenfo {

// Takes no input and builds a new string on each call. The figures in the text, such as the 3600
// euro threshold and the 22% of the last entry, are plain words tied to no constant, so a change
// of rule in the program has to be carried over here by hand. The same goes for the passage on the
// file's name, which must agree with the fiscal code and year that writeSpesometroFileIn passes on
// for it.
QString spesometroGuideText() {
  // The adjacent literals join into one string before the call, so each line needs its own newline
  // at the end; without it two lines would run together. The lines are broken by hand, with
  // continuation lines of a numbered entry indented by three spaces. fromUtf8 is what keeps
  // accented letters such as those in "può" and "unità" whole.
  return QString::fromUtf8(
      "La procedura genera il file per la trasmissione telematica secondo le specifiche tecniche\n"
      "dell'Agenzia delle Entrate. Le operazioni sono comunicate in forma analitica, una per una e non\n"
      "in forma aggregata. Gli elenchi sono compilati, dove possibile, dalle registrazioni effettuate nei\n"
      "registri iva; quanto la procedura non trova nelle registrazioni deve essere inserito manualmente.\n"
      "\n"
      "La procedura non può verificare: la congruità delle registrazioni, un codice iva errato, le\n"
      "operazioni con soggetti non residenti, i pagamenti effettuati con mezzi che escludono l'operazione\n"
      "dalla comunicazione, i dati già comunicati con altre dichiarazioni, i noleggi e i leasing.\n"
      "L'utente deve quindi controllare ogni dato prima dell'invio. Tutti gli importi sono troncati\n"
      "all'unità di euro.\n"
      "\n"
      "2) Parametri Iva: indicare i codici iva delle registrazioni da escludere (ad esempio le operazioni\n"
      "   fuori campo iva), i codici delle operazioni con iva non esposta in fattura e quelli delle\n"
      "   operazioni in reverse charge registrate nel registro iva acquisti. Un codice selezionato si\n"
      "   cancella con il tasto canc.\n"
      "3) Fatture emesse: \"Carica dati\" legge il registro iva vendite; le righe possono essere eliminate\n"
      "   o aggiunte manualmente. Il tipo di noleggio o leasing si indica sulle righe selezionate.\n"
      "4) Fatture ricevute: \"Carica dati\" legge il registro iva acquisti. I documenti riepilogativi e le\n"
      "   schede carburante si inseriscono manualmente come documento riepilogativo.\n"
      "5) Note variazione emesse e 6) Note variazione ricevute: come le fatture, dai rispettivi registri.\n"
      "7) Operazioni senza fattura a residenti: le operazioni di importo pari o superiore a 3600 euro,\n"
      "   iva compresa, per le quali non è stata emessa fattura; si inseriscono manualmente.\n"
      "8) Operazioni con soggetti non residenti e 9) Acquisti da non residenti: si inseriscono\n"
      "   manualmente con i dati della controparte.\n"
      "\n"
      "Generazione file: il file è scritto nella cartella indicata, con il nome formato dal codice\n"
      "fiscale e dall'anno, e sostituisce un file precedente con lo stesso nome. Prima dell'invio deve\n"
      "essere controllato con il software di controllo dell'Agenzia delle Entrate.\n"
      "\"Salva\" conserva il lavoro svolto e \"Apri\" lo ricarica in un secondo momento: salvare i dati\n"
      "non equivale a generare il file.\n"
      "\n"
      "--------------------------------------------------------------------------------------------------\n"
      "Errori segnalati dal software di controllo:\n"
      "- partita iva o codice fiscale errati: correggere il dato nell'anagrafica o nell'elenco;\n"
      "- riga con imponibile e imposta entrambi a zero: spesso dovuta a codici iva esclusi; gli importi\n"
      "  inferiori a un euro diventano zero e devono essere inseriti manualmente come un euro;\n"
      "- imposta superiore al 22% dell'imponibile: spesso dovuta a codici da escludere non indicati.\n");
}

} // namespace zenfo
