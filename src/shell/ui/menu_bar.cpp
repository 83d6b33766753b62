/*
 * Holds the menus as one table and builds the Qt menu bar from it. The table is made once and
 * shared: BuildMenuBar turns it into menus and actions, and the command list takes its valid keys
 * from it. An action carries its key as data, which serves both ways: a triggered action sends the
 * key to DispatchMenuCommand, and a refresh asks isCommandAvailable about it to enable or disable
 * the action. The refresh runs at the end of the build, whenever a menu opens, and on a call of
 * refreshMenuBar.
 */
#include "shell/ui/menu_bar.h"

#include "shell/ui/dispatch.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

namespace zenfo {

namespace {

// Captions are read as UTF-8 because some hold accented letters, as "Contabilità" does; the keys
// are plain ASCII, so Latin-1 is enough for them.
MenuItem cmd(const char* caption, const char* key) {
  return {MenuItem::Command, QString::fromUtf8(caption), QString::fromLatin1(key)};
}
MenuItem separator() { return {MenuItem::Separator, QString(), QString()}; }
MenuItem sub(const char* caption, const char* key) {
  return {MenuItem::SubMenu, QString::fromUtf8(caption), QString::fromLatin1(key)};
}
MenuDefinition menu(const char* key, const char* caption, std::vector<MenuItem> items) {
  return {QString::fromLatin1(key), QString::fromUtf8(caption), std::move(items)};
}

// The order here is the order on screen, for the menus on the bar and for the items in each. A
// caption may be reworded freely, but a command key is also what windows register under: change it
// here alone and the command shows disabled, while checkRegisteredCommands drops the old
// registration. An empty menu caption is what marks a sub-menu, and its key must match that of a
// sub() item: "mcs1" is opened by "Beni ammortizzabili" in "mc".
std::vector<MenuDefinition> definition() {
  return {
      menu("ma", "Azienda",
           {cmd("Scelta azienda", "a1"), separator(), cmd("Nuova azienda", "a2"), separator(),
            cmd("Dati aziendali", "a3")}),
      menu("mb", "Registrazioni",
           {cmd("Fattura vendita", "b1"), cmd("Fattura vendita senza indicazione conto", "b2"),
            cmd("Fattura acquisto", "b3"), cmd("Fattura acquisto senza indicazione conto", "b4"),
            cmd("Fattura acquisto reverse charge", "b3x"), cmd("Fattura acquisto intracomunitaria", "b3y"),
            cmd("Corrispettivo", "b5"), cmd("Nota credito cliente", "b6"), cmd("Nota credito fornitore", "b7"),
            cmd("Importi fuori iva", "b8"), cmd("Visualizzazione registrazioni", "b8a"),
            cmd("Revisione e annullamento", "b9"), separator(),
            cmd("Esportazione/Stampa dati fatture vendita", "b10")}),
      menu("mc", "Contabilità",
           {cmd("Scheda contabile", "c1"), cmd("Riepilogo costi e ricavi", "c2"), cmd("Riepilogo generale", "c3"),
            cmd("Progressivi contabili", "c3a"), cmd("Registrazione bil. previsionale", "c4"),
            cmd("Bilancio previsionale", "c5"), sub("Beni ammortizzabili", "mcs1"),
            sub("Ritenute d'acconto", "mcs2")}),
      menu("mcs1", "",
           {cmd("Registrazione", "sc1"), cmd("Variazione", "sc2"), cmd("Visualizzazione", "sc3"),
            cmd("Annullamento", "sc4"), cmd("Stampa schede", "sc5"), cmd("Ammortamento", "sc6"),
            cmd("Annullamento ammortamento", "sc7"), cmd("Riepilogo", "sc8"), cmd("Elenco", "sc9"),
            cmd("Piano amm. manuale", "sc10"), cmd("Dismissione", "sc11")}),
      menu("mcs2", "",
           {cmd("Registrazione", "kfj1"), cmd("Visualizzazione registrazioni", "kfj2"),
            cmd("Annullamento registrazione", "kfj5"), separator(), cmd("Certificazione Unica 2015", "kfj4"),
            cmd("Certificazione Unica 2016", "kfj4a"), separator(),
            cmd("(precedente versione) Registrazione", "sc12"),
            cmd("(precedente versione) Visualizzazione registrazioni", "sc13"),
            cmd("(precedente versione) Riepilogo", "sc14"),
            cmd("(precedente versione) Stampa certificazione", "sc15"),
            cmd("(precedente versione) Annullamento registrazioni", "sc16")}),
      menu("md", "Piano conti",
           {cmd("Registrazione", "d1"), cmd("Variazione", "d2"), cmd("Visualizzazione", "d3"),
            cmd("Annullamento", "d4"), cmd("Stampa", "d5"), cmd("Struttura piano dei conti", "d6")}),
      menu("me", "Iva",
           {cmd("Registrazione tabella", "e1"), cmd("Visualizzazione tabella", "e2"),
            cmd("Registro iva vendite", "e3"), cmd("Registro iva acquisti", "e4"),
            cmd("Registro iva corrispettivi", "e5"), cmd("Liquidazione", "e6"), cmd("Liquidazione annuale", "e7"),
            cmd("Situazione iva", "e8"), cmd("Riepilogo corrispettivi", "e9"),
            cmd("Registraz. credito anno prec.", "e10"), cmd("Variazione numero protocollo", "e13"),
            cmd("Variazione saldo liquidazione", "e14"), separator(),
            cmd("Comunicazione Operazioni IVA Spesometro 2015", "e12"),
            cmd("Comunicazione Operazioni IVA Spesometro 2016", "e12x")}),
      menu("mf", "Scadenzari",
           {cmd("Registrazione", "f1"), cmd("Variazione", "f2"), cmd("Visualizzazione", "f3"), cmd("Stampa", "f4"),
            cmd("Registrazione pagamento", "f5")}),
      menu("mg", "Clienti",
           {cmd("Visualizzazione", "g1"), cmd("Registrazione", "g2"), cmd("Variazione", "g3"),
            cmd("Stampa parametrica", "g4"), cmd("Sollecito pagamenti", "g5"), cmd("Ricerca cliente", "g5x")}),
      menu("mh", "Fornitori",
           {cmd("Visualizzazione", "h1"), cmd("Registrazione", "h2"), cmd("Variazione", "h3"),
            cmd("Stampa parametrica", "h4"), cmd("Ricerca fornitore", "h5x")}),
      menu("mi", "Cassa e c/c",
           {cmd("Registrazione movimenti", "o1"), cmd("Registrazione giroconto  c/c e cassa contante", "o1a"),
            cmd("Visualizzazione movimenti", "o2"), cmd("Stampa movimenti", "o3"),
            cmd("Registrazione conto corrente", "o4"), cmd("Visualizzazione conto corrente", "o5"),
            cmd("Variazione conto corrente", "o6"), cmd("Annullamento conto corrente", "o7"),
            cmd("Situazione c/c e cassa contante", "o8"), cmd("Visualizzazione movimenti cassa", "o9"),
            cmd("Stampa movimenti cassa", "o10"), cmd("Annullamento movimenti", "o11")}),
      menu("mv", "Varie",
           {cmd("Agenda", "v1"), cmd("Cambio password", "v2"), cmd("Condizioni pagamento", "v3"),
            cmd("Etichette", "v3a"), cmd("Invio Email", "v6x"), cmd("Notes", "v6"), cmd("Numerazione fogli", "v4"),
            cmd("Parametri", "v5"), cmd("Rubrica", "v9"), cmd("Ricostruzione indici", "v12"), separator(),
            cmd("Registrazione immagine", "v12a"), cmd("Visualizzazione immagine", "v12b"), separator(),
            cmd("Copia archivi", "v13"), cmd("Cancellazione archivi", "v14"), cmd("Duplica archivi", "v15"),
            separator(), cmd("Backup archivi", "v16"), cmd("Ripristino archivi", "v17"),
            sub("Gestione fine/inizio anno", "mvs1")}),
      menu("mvs1", "", {cmd("Apertura archivi nuovo anno", "sv1"), cmd("Trasferimento scadenzario", "sv2")}),
      menu("mz", "?", {cmd("Guida - Informazioni su ...", "z1")}),
  };
}

void refreshCommands(const QList<QAction*>& actions) {
  for (QAction* action : actions) {
    const QString key = action->data().toString();
    // Separators and the items that open a sub-menu carry no data, so their key is empty and they
    // are left alone; asked about an empty key, isCommandAvailable would say no and the sub-menus
    // could not be opened.
    if (!key.isEmpty()) action->setEnabled(isCommandAvailable(key));
  }
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference and
// walk it repeatedly without copying the table.
const std::vector<MenuDefinition>& menuBarDefinition() {
  static const std::vector<MenuDefinition> menus = definition();
  return menus;
}

void BuildMenuBar(QMenuBar* bar) {
  // An opener names its sub-menu before the sub-menu is filled, so every menu exists first.
  QHash<QString, QMenu*> menus;
  for (const MenuDefinition& def : menuBarDefinition()) {
    // The bar is the parent of each menu, sub-menus included, and so deletes them with itself;
    // adding a menu to a bar or to another menu does not hand over ownership.
    auto* m = new QMenu(def.caption, bar);
    m->setObjectName(def.key);
    menus.insert(def.key, m);
    // Registrations can change while the program runs; each menu shows the state of the moment.
    QObject::connect(m, &QMenu::aboutToShow, m, [m] { refreshCommands(m->actions()); });
  }
  // The second pass fills the menus and links them. "mc", for one, names "mcs1" before the table
  // reaches that entry, and a single pass would not find it yet.
  for (const MenuDefinition& def : menuBarDefinition()) {
    QMenu* m = menus.value(def.key);
    // A sub-menu is kept off the bar here and reaches the screen only through the item that opens
    // it.
    if (!def.isSubMenu()) bar->addMenu(m);
    for (const MenuItem& item : def.items) {
      switch (item.kind) {
        case MenuItem::Separator:
          m->addSeparator();
          break;
        case MenuItem::SubMenu: {
          // The key of a sub() item has to be in the table: for an unknown key the lookup gives a
          // null pointer, which the next line would dereference.
          QMenu* opened = menus.value(item.key);
          // The sub-menu was created with an empty title, so the text shown in the parent menu
          // comes from the opening item.
          opened->setTitle(item.caption);
          m->addMenu(opened);
          break;
        }
        case MenuItem::Command: {
          QAction* action = m->addAction(item.caption);
          action->setObjectName(item.key);
          action->setData(item.key);
          const QString key = item.key;
          // The key is captured by value, so the handler does not depend on the table entry; with
          // the bar as context object, the connection ends when the bar is destroyed.
          QObject::connect(action, &QAction::triggered, bar, [key] { DispatchMenuCommand(key); });
          break;
        }
      }
    }
  }
  // Sets the first enabled state, since a new action starts enabled whether or not its window is
  // registered.
  refreshMenuBar(bar);
}

// The search goes through all levels below the bar, so commands inside sub-menus are refreshed
// too, without opening any menu.
void refreshMenuBar(QMenuBar* bar) { refreshCommands(bar->findChildren<QAction*>()); }

} // namespace zenfo
