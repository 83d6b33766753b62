/*
 * Builds the fixed choice lists of the Certificazione Unica and the guide text that explains how
 * to fill it in. Each list begins with a blank choice, so real choices start at position 1. The
 * functions keep no state and need no order of calls: each builds a new result when called. Two of
 * them depend on the edition passed in: the causale list takes the wording of one entry from it,
 * and the guide takes its title and, for one source of withholdings, an extra note placed before
 * the rest.
 */
#include "cu/cu_code_tables.h"

#include "withholding/cu_causale.h"

namespace zenfo {

// The blank entry at position 0 makes position and code agree: "07 Erede" is entry 7 and "15 ..."
// is entry 15. Each text also starts with its code in two digits, followed by a space. An entry
// inserted or removed in the middle would break the match between position and code for all that
// follow.
QStringList cuOfficeCodeEntries() {
  return {
      QString(),
      QStringLiteral("01 Rappresentante legale, negoziale o di fatto, socio amministratore"),
      QStringLiteral("02 Rappresentante di minore, inabilitato o interdetto, ovvero curatore dell’eredità giacente"),
      QStringLiteral("03 Curatore fallimentare"),
      QStringLiteral("04 Commissario liquidatore (liquidazione coatta amministrativa ovvero amministrazione "
                     "straordinaria)"),
      QStringLiteral("05 Commissario giudiziale"),
      QStringLiteral("06 Rappresentante fiscale di soggetto non residente"),
      QStringLiteral("07 Erede"),
      QStringLiteral("08 Liquidatore (liquidazione volontaria"),
      QStringLiteral("09 Soggetto tenuto a presentare la dichiarazione ai fini IVA per conto del soggetto estinto a "
                     "seguito di operazioni straordinarie o altre trasformazioni sostanziali soggettive (cessionario "
                     "d’azienda, società beneficiaria, incorporante, conferitaria, ecc.)"),
      QStringLiteral("10 Rappresentante fiscale di soggetto non residente con le limitazioni di cui all’art. 44, comma "
                     "3, del D.L. n. 331/1993"),
      QStringLiteral("11 Soggetto esercente l’attività tutoria del minore o interdetto in relazione alla funzione "
                     "istituzionale rivestita"),
      QStringLiteral("12 Liquidatore (liquidazione volontaria di ditta individuale - periodo ante messa in "
                     "liquidazione)"),
      QStringLiteral("13 Amministratore di condominio"),
      QStringLiteral("14 Soggetto che sottoscrive la dichiarazione per conto di una pubblica amministrazione"),
      QStringLiteral("15 Commissario liquidatore di una pubblica amministrazione"),
  };
}

// The texts carry no code of their own, so only the position tells the choices apart: 0 for none,
// 1 when the taxpayer prepared the communication, 2 when the sender did. Reordering them changes
// what a position means.
QStringList cuCommitmentEntries() {
  return {QString(), QStringLiteral("Comunicazione predisposta dal contribuente"),
          QStringLiteral("Comunicazione predisposta da chi effettua l'invio")};
}

// The blank choice here is a single space, not an empty string as in the other lists, so an
// isEmpty() test on it gives false unless the text is trimmed first.
QStringList cuSexEntries() { return {QStringLiteral(" "), QStringLiteral("M"), QStringLiteral("F")}; }

// The string starts with a comma on purpose: split keeps empty parts by default, so the piece
// before that comma becomes the blank first entry. Skipping empty parts would lose it and move "A"
// from position 1 to 0. The letters have gaps (no I, J, O or X) and some codes have two
// characters, such as T1 and Z2, so a position cannot be worked out from the letter.
QStringList cuCategoryEntries() {
  return QStringLiteral(",A,B,C,D,E,F,G,H,K,L,M,N,P,Q,R,S,T,T1,T2,T3,T4,U,V,W,Y,Z,Z2").split(u',');
}

// The codes are not consecutive, so position and code part after the first: position 2 holds "3"
// and position 3 holds "8". Take the code from the text, not from the position.
QStringList cuEventEntries() { return {QString(), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("8")}; }

// Here position and code do agree, 1 to 3, with the blank at 0.
QStringList cuOtherCodeEntries() {
  return {QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
}

// Follows the order of CuCausaleList() one place further on, because of the blank in front: the
// causale at index 0 there is entry 1 here.
QStringList cuCausaleListEntries(const CuEdition& edition) {
  QStringList entries{QString()};
  // The entry of causale W is worded by the edition, while the others get the same text in every
  // edition from cuCausaleEntry.
  for (const CuCausale& causale : CuCausaleList())
    entries << (causale.code == u"W" ? edition.wCausaleEntry : cuCausaleEntry(causale));
  return entries;
}

namespace {

// The note on the older registrations, which only the 2015 edition reads from.
constexpr const char* kOlderRegistrationsNote[] = {
    "NOTE IMPORTANTI PER IL CARICAMENTO DATI DALLE REGISTRAZIONI DELLE RITENUTE D'ACCONTO DEL 2014 GIA'",
    "EFFETTUATE CON LA PRECEDENTE PROCEDURA:",
    "Il pulsante \"Carica dati\" importa le registrazioni effettuate con la precedente procedura delle ritenute",
    "d'acconto (voce di menu \"(precedente) Registrazione\") e non quelle registrate con la nuova procedura.",
    "La prossima certificazione importera' soltanto le registrazioni effettuate con la nuova procedura.",
    "A tutte le registrazioni importate viene attribuita la causale scelta nell'elenco delle causali: si",
    "consiglia di scegliere prima la causale utilizzata piu' di frequente e di correggere poi le altre righe.",
    "Per i fornitori persone fisiche i dati anagrafici mancanti (nome, cognome, sesso, comune e data di",
    "nascita) devono essere completati nella scheda del fornitore con \"Variazione fornitore\", selezionando",
    "la casella riservata alle persone fisiche.",
    "Tutti i dati devono essere verificati ed eventualmente modificati/integrati.",
    "------------------------------------------------------------------------------------------------------------",
    "",
};

// The first line is the second half of a sentence that cuGuideText begins with the edition's
// title, so it has to stay first and in lower case. The lines are added as they stand, without
// arg(), so a placeholder such as %1 would show up literally. The button and tab names quoted here
// are plain text: nothing in this code ties them to the window's labels.
constexpr const char* kSharedLines[] = {
    "secondo le specifiche tecniche pubblicate dall'Agenzia delle Entrate.",
    "Per la compilazione seguire le istruzioni dell'Agenzia delle Entrate.",
    "",
    "La procedura da seguire è la seguente:",
    "1) compilare i dati della scheda \"Dati contribuente\" (sostituto d'imposta, rappresentante firmatario,",
    "   impegno alla presentazione telematica);",
    "2) compilare le certificazioni nella scheda \"Certificazione lavoro autonomo\", caricandole dalle",
    "   registrazioni delle ritenute d'acconto oppure inserendole manualmente;",
    "3) generare il file telematico nella scheda \"Generazione file\";",
    "4) stampare le certificazioni, se si desidera, nella scheda \"Stampa\".",
    "",
    "Il pulsante \"Salva\" memorizza i dati inseriti con il nome del codice fiscale del sostituto d'imposta.",
    "Si può salvare anche una certificazione non completa e riprenderla in seguito. Il salvataggio dei dati",
    "non è la generazione del file telematico. Il pulsante \"Apri\" richiama una certificazione salvata.",
    "",
    "INSERIMENTO DATI MANUALE:",
    "compilare i campi del percipiente e premere il pulsante \"Inserisci\".",
    "",
    "VARIAZIONE DATI INSERITI:",
    "selezionare la riga nell'elenco, modificare i dati nei campi e premere il pulsante \"Varia dati\".",
    "",
    "CANCELLAZIONE RIGA DATI:",
    "selezionare la riga nell'elenco e premere il pulsante \"Elimina riga\".",
    "",
    "IMPORTAZIONE DATI REGISTRATI:",
    "scegliere la causale e premere il pulsante \"Carica dati\": viene aggiunta una riga per ogni fornitore",
    "o agente con ritenute registrate nell'anno.",
    "",
    "GENERAZIONE FILE:",
    "il file viene salvato nel percorso indicato e prende il nome del codice fiscale del sostituto d'imposta.",
    "La generazione del file non è il salvataggio dei dati. Prima della trasmissione il file deve essere",
    "controllato con il software di controllo dell'Agenzia delle Entrate.",
    "",
    "STAMPA:",
    "stampare dopo aver generato il file. Si può anche stampare direttamente un file già generato,",
    "scegliendolo con il pulsante \"Sfoglia\", ma soltanto un file generato da questo programma.",
    "Per ottenere un file PDF selezionare l'anteprima di stampa e salvare dall'anteprima.",
    "Per stampare solo alcune pagine, stamparle dal file PDF.",
    "",
    "ANNULLAMENTO CERTIFICAZIONE:",
    "una comunicazione di annullamento contiene un solo percipiente: generare un file per ogni",
    "certificazione da annullare.",
};

} // namespace

// Puts the guide together in order: the older registrations note if it applies, the title line,
// then the shared lines.
QString cuGuideText(const CuEdition& edition) {
  QStringList lines;
  // The note goes in only for an edition that takes its withholdings from Ra. Its last element is
  // empty, which leaves a blank line between the dashed rule and the title. These arrays hold
  // narrow literals, hence fromUtf8: read as Latin-1, an "è", two bytes in UTF-8, would come out
  // as two wrong characters.
  if (edition.source == CuWithholdingSource::Ra)
    for (const char* line : kOlderRegistrationsNote) lines << QString::fromUtf8(line);
  // mid(2) drops the first two characters of the edition's folder name and puts the rest in the
  // title, so a name made of two letters and 2015 gives "Certificazione Unica 2015". A name of two
  // characters or fewer would leave the title without its ending.
  lines << QStringLiteral("Il programma genera il file per la trasmissione telematica e la stampa della "
                          "Certificazione Unica %1 ")
               .arg(edition.folder.mid(2));
  for (const char* line : kSharedLines) lines << QString::fromUtf8(line);
  // join puts CR LF only between lines, so the last one gets its own here and the text ends with a
  // complete line.
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace zenfo
