/*
 * Holds the causale table and converts between a code and the text a combo box shows for it.
 * cuCausaleEntries turns the table into box entries in table order, each through cuCausaleEntry,
 * and cuCausaleCodeOf takes the code back out of such an entry. The two directions share one
 * layout, a code field two characters wide at the start, so a change to the width in one has to be
 * made in the other.
 */
#include "withholding/cu_causale.h"

namespace zenfo {

namespace {

// Codes are unique and at most two characters long, because an entry's code is recovered from its
// first two characters alone. The order matters to a selection by index: index 0 is "A", which
// REGRAK selects as it loads. The size 27 is written here and in CuCausaleList's type; a row too
// many does not compile, while a row too few leaves a last element with empty views, which would
// show as an entry of blanks.
constexpr std::array<CuCausale, 27> kCausali{{
    {u"A", u"prestazioni di lavoro autonomo rientranti nell’esercizio di arte o professione abituale"},
    {u"B", u"utilizzazione economica, da parte dell’autore o dell’inventore, di opere dell’ingegno, di brevetti industriali e di processi, formule o informazioni relativi ad esperienze acquisite in campo industriale, commerciale o scientifico"},
    {u"C", u"utili derivanti da contratti di associazione in partecipazione e da contratti di cointeressenza, quando l’apporto è costituito esclusivamente dalla prestazione di lavoro"},
    {u"D", u"utili spettanti ai soci promotori ed ai soci fondatori delle società di capitali"},
    {u"E", u"levata di protesti cambiari da parte dei segretari comunali"},
    {u"G", u"indennità corrisposte per la cessazione di attività sportiva professionale"},
    {u"H", u"indennità corrisposte per la cessazione dei rapporti di agenzia delle persone fisiche e delle società di persone con esclusione delle somme maturate entro il 31 dicembre 2003, già imputate per competenza e tassate come reddito d’impresa "},
    {u"I", u"indennità corrisposte per la cessazione da funzioni notarili"},
    {u"L", u"redditi derivanti dall’utilizzazione economica di opere dell’ingegno, di brevetti industriali e di processi, formule e informazioni relativi a esperienze acquisite in campo industriale, commerciale o scientifico, che sono percepiti dagli aventi causa a titolo gratuito (ad es. eredi e legatari dell’autore e inventore)"},
    {u"L1", u"redditi derivanti dall’utilizzazione economica di opere dell’ingegno, di brevetti industriali e di processi, formule e informazioni relativi a esperienze acquisite in campo industriale, commerciale o scientifico, che sono percepiti da soggetti che abbiano acquistato a titolo oneroso i diritti alla loro utilizzazione"},
    {u"M", u"prestazioni di lavoro autonomo non esercitate abitualmente"},
    {u"M1", u"redditi derivanti dall’assunzione di obblighi di fare, di non fare o permettere"},
    {u"N", u"indennità di trasferta, rimborso forfetario di spese, premi e compensi erogati nell’esercizio diretto di attività sportive dilettantistiche; in relazione a rapporti di collaborazione coordinata e continuativa di carattere amministrativo-gestionale di natura non professionale resi a favore di società e associazioni sportive dilettantistiche e di cori, bande e filodrammatiche da parte del direttore e dei collaboratori tecnici"},
    {u"O", u"prestazioni di lavoro autonomo non esercitate abitualmente, per le quali non sussiste l’obbligo di iscrizione alla gestione separata (Circ. INPS n. 104/2001)"},
    {u"O1", u"redditi derivanti dall’assunzione di obblighi di fare, di non fare o permettere, per le quali non sussiste l’obbligo di iscrizione alla gestione separata (Circ. INPS n. 104/2001)"},
    {u"P", u"compensi corrisposti a soggetti non residenti privi di stabile organizzazione per l’uso o la concessione in uso di attrezzature industriali, commerciali o scientifiche che si trovano nel territorio dello Stato ovvero a società svizzere o stabili organizzazioni di società svizzere che possiedono i requisiti di cui all’art. 15, comma 2 dell’Accordo tra la Comunità europea e la Confederazione svizzera del 26 ottobre 2004 (pubblicato in G.U.C.E. del 29 dicembre 2004 n.L385/30)"},
    {u"Q", u"provvigioni corrisposte ad agente o rappresentante di commercio monomandatario"},
    {u"R", u"provvigioni corrisposte ad agente o rappresentante di commercio plurimandatario"},
    {u"S", u"provvigioni corrisposte a commissionario"},
    {u"T", u"provvigioni corrisposte a mediatore"},
    {u"U", u"provvigioni corrisposte a procacciatore di affari"},
    {u"V", u"provvigioni corrisposte a incaricato per le vendite a domicilio; provvigioni corrisposte a incaricato per la vendita porta a porta e per la vendita ambulante di giornali quotidiani e periodici (L. 25 febbraio 1987, n. 67)"},
    {u"V1", u"redditi derivanti da attività commerciali non esercitate abitualmente (ad esempio, provvigioni corrisposte per prestazioni occasionali ad agente o rappresentante di commercio, mediatore, procacciatore d’affari o incaricato per le vendite a domicilio)"},
    {u"W", u"corrispettivi erogati nel 2014 per prestazioni relative a contratti d’appalto cui si sono resi applicabili le disposizioni contenute nell’art. 25-ter del D.P.R. n. 600 del 29 settembre 1973"},
    {u"X", u"canoni corrisposti nel 2004 da società o enti residenti ovvero da stabili organizzazioni di società estere di cui all’art. 26-quater, comma 1, lett. a) e b) del D.P.R. 600 del 29 settembre 1973, a società o stabili organizzazioni di società, situate in altro stato membro dell’Unione Europea in presenza dei requisiti di cui al citato art. 26-quater, del D.P.R. 600 del 29 settembre 1973, per i quali è stato effettuato, nell’anno 2006, il rimborso della ritenuta ai sensi dell’art. 4 del D.Lgs. 30 maggio 2005 n. 143"},
    {u"Y", u"canoni corrisposti dal 1° gennaio 2005 al 26 luglio 2005 da società o enti residenti ovvero da stabili organizzazioni di società estere di cui all’art. 26-quater, comma 1, lett. a) e b) del D.P.R. n. 600 del 29 settembre 1973, a società o stabili organizzazioni di società, situate in altro stato membro dell’Unione Europea in presenza dei requisiti di cui al citato art. 26-quater, del D.P.R. n. 600 del 29 settembre 1973, per i quali è stato effettuato, nell’anno 2006, il rimborso della ritenuta ai sensi dell’art. 4 del D.Lgs. 30 maggio 2005 n. 143"},
    {u"Z", u"titolo diverso dai precedenti"},
}};

} // namespace

// The reference stays valid for the whole run of the program, as do the views in it, which point
// into string literals rather than owning text.
const std::array<CuCausale, 27>& CuCausaleList() { return kCausali; }

// Padding puts the descriptions at the same offset, 3: "A" is followed by two blanks and its
// description, "L1" by one blank and its description. leftJustified does not shorten a longer
// code, so such a code would push its description along and lose its tail in cuCausaleCodeOf.
QString cuCausaleEntry(const CuCausale& causale) {
  return causale.code.toString().leftJustified(2, u' ') + u' ' + causale.description.toString();
}

// Builds a new list at each call, of strings that own their text, so a caller may change it
// without touching the table.
QStringList cuCausaleEntries() {
  QStringList entries;
  for (const CuCausale& causale : kCausali) entries << cuCausaleEntry(causale);
  return entries;
}

// Undoes the padding: an entry starting with "A" and blanks gives "A", and "L1 redditi" gives
// "L1". An empty entry gives an empty code. The result is not looked up in the table, so a text
// that is no entry still yields its first two characters, less any blanks.
QString cuCausaleCodeOf(const QString& entry) { return entry.left(2).remove(u' '); }

} // namespace zenfo
