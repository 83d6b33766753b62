// The menu bar: its menus and items as the operator sees them, and every item's key a command
// of the dispatch.
#include "shell/ui/menu_bar.h"

#include "shell/ui/command_table.h"
#include "shell_test.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace zenfo::test {
namespace {

// Reads the finished menu bar of the main window back through Qt and compares it with the expected
// captions, order and keys. Each menu is found by its object name and flattened into a list of
// strings, so one list comparison covers wording, position, separators and sub-menus together. The
// last tests leave the layout aside: they match the keys the items carry against the dispatch's
// own list, then trigger one item to see which window opens.
class MenuBarTest : public ShellTest {
 protected:
  // The search goes through all descendants, so a sub-menu such as "mvs1" is found as readily as a
  // menu of the bar. An unknown key gives null, which items() would dereference.
  QMenu* menu(const QString& key) { return main->menuBar()->findChild<QMenu*>(key); }

  // The items of a menu as "caption=key", "-" for a separator, "caption>sub-menu" for an opener.
  QStringList items(const QString& key) {
    QStringList list;
    for (QAction* action : menu(key)->actions()) {
      // Separators are sorted out before the last branch, where an untitled one would come out as
      // a bare "=".
      if (action->isSeparator()) {
        list << QStringLiteral("-");
      } else if (action->menu()) {
        list << action->text() + u'>' + action->menu()->objectName();
      } else {
        list << action->text() + u'=' + action->data().toString();
      }
    }
    return list;
  }
};

TEST_F(MenuBarTest, TheBarShowsElevenMenusAndNoSubMenu) {
  EXPECT_EQ(main->menuBar()->objectName(), "Menu1");
  QStringList captions;
  // Only the bar's own actions are read, so a sub-menu hung on the bar by mistake would appear as
  // an extra caption.
  for (QAction* action : main->menuBar()->actions()) captions << action->text();
  EXPECT_EQ(captions, (QStringList{"Azienda", "Registrazioni", "Contabilità", "Piano conti", "Iva", "Scadenzari",
                                   "Clienti", "Fornitori", "Cassa e c/c", "Varie", "?"}));
}

TEST_F(MenuBarTest, SubMenusOpenFromTheEndsOfTheirMenus) {
  const QStringList accounting = items("mc");
  ASSERT_GE(accounting.size(), 2);
  EXPECT_EQ(accounting.mid(accounting.size() - 3),
            (QStringList{"Bilancio previsionale=c5", "Beni ammortizzabili>mcs1", "Ritenute d'acconto>mcs2"}));
  const QStringList various = items("mv");
  EXPECT_EQ(various.mid(various.size() - 3),
            (QStringList{"Backup archivi=v16", "Ripristino archivi=v17", "Gestione fine/inizio anno>mvs1"}));
  EXPECT_EQ(items("mvs1"), (QStringList{"Apertura archivi nuovo anno=sv1", "Trasferimento scadenzario=sv2"}));
  EXPECT_EQ(items("mz"), QStringList{"Guida - Informazioni su ...=z1"});
  EXPECT_EQ(items("ma"),
            (QStringList{"Scelta azienda=a1", "-", "Nuova azienda=a2", "-", "Dati aziendali=a3"}));
}

TEST_F(MenuBarTest, ItemsStandInScreenOrderNotKeyOrder) {
  const QStringList registrations = items("mb");
  // Positions count from zero and include separators: these are the fourth to sixth entries, with
  // b4 ahead of b3x and b3y.
  EXPECT_EQ(registrations.mid(3, 3), (QStringList{"Fattura acquisto senza indicazione conto=b4",
                                                  "Fattura acquisto reverse charge=b3x",
                                                  "Fattura acquisto intracomunitaria=b3y"}));
  EXPECT_EQ(items("mcs2").mid(2, 3), (QStringList{"Annullamento registrazione=kfj5", "-",
                                                  "Certificazione Unica 2015=kfj4"}));
  EXPECT_EQ(items("mcs2").mid(9, 3), (QStringList{"(precedente versione) Riepilogo=sc14",
                                                  "(precedente versione) Stampa certificazione=sc15",
                                                  "(precedente versione) Annullamento registrazioni=sc16"}));
  const QStringList vat = items("me");
  EXPECT_EQ(vat.mid(vat.size() - 5),
            (QStringList{"Variazione numero protocollo=e13", "Variazione saldo liquidazione=e14", "-",
                         "Comunicazione Operazioni IVA Spesometro 2015=e12",
                         "Comunicazione Operazioni IVA Spesometro 2016=e12x"}));
  EXPECT_EQ(items("mv").mid(4, 3), (QStringList{"Invio Email=v6x", "Notes=v6", "Numerazione fogli=v4"}));
  // Two blanks stand where the caption has them.
  EXPECT_TRUE(items("mi").contains("Registrazione giroconto  c/c e cassa contante=o1a"));
}

TEST_F(MenuBarTest, EveryCommandItemIsACommandOfTheDispatchAndEachOnlyOnce) {
  QStringList keys;
  for (QAction* action : main->menuBar()->findChildren<QAction*>())
    if (!action->isSeparator() && !action->menu()) keys << action->data().toString();
  EXPECT_EQ(keys.size(), 111);
  // A set drops duplicates, so the same size as the list proves that no key stands twice.
  EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 111);

  QStringList commands = menuCommandKeys();
  // The two lists come in different orders; once sorted, a key missing on either side makes them
  // differ.
  keys.sort();
  commands.sort();
  EXPECT_EQ(keys, commands);
  // Openers and separators carry no key to hand over.
  for (QAction* action : main->menuBar()->findChildren<QAction*>()) {
    if (action->isSeparator() || action->menu()) {
      EXPECT_TRUE(action->data().toString().isEmpty());
    }
  }
}

TEST_F(MenuBarTest, ChoosingAnItemRunsItsCommandByKeyAlone) {
  // "Registrazione" stands in four menus; only the key decides.
  registerWindow("d1", "RPC", OpenMode::Child);
  registerWindow("sc1", "REGBENE", OpenMode::Child);
  // Brings the items' enabled state up to date with the registrations just made; trigger() does
  // nothing on a disabled action.
  main->refreshCommandStates();
  main->menuBar()->findChild<QAction*>("sc1")->trigger();
  processEvents();
  EXPECT_NE(findWindow("REGBENE"), nullptr);
  EXPECT_EQ(findWindow("RPC"), nullptr);
}

} // namespace
} // namespace zenfo::test
