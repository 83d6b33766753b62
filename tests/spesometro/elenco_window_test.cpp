// ELENCO as the operator meets it: the edition against the working year, the keys, the views over the
// lists, "Elimina riga" on each tab, the VAT-code boxes and closing without keeping anything.
#include "common/data_file_images.h"
#include "isam/isam.h"
#include "common/globals.h"
#include "common/records/coding_records.h"
#include "common/report/report_settings.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/forms/window_fit.h"
#include "spesometro/ui/working_list_view.h"
#include "spesometro_fixture.h"
#include "support/data_seeding.h"
#include "support/scoped_handler.h"
#include "common/archive_errors.h"
#include "support/working_context.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>

namespace zenfo::test {
namespace {

const QString Refusal = QString::fromUtf8("Questa funzione non è prevista per l'anno contabile selezionato.");
const QString DeleteQuestion = QStringLiteral("Eliminare dall'elenco la riga selezionata? ");

class ElencoTest : public SpesometroTest {
 protected:
  void SetUp() override {
    SpesometroTest::SetUp();
    installVatCodes({"22", "10", "", "4", "E10", "", "", "FC"});
  }
  static QComboBox* box(ELENCO& w, const QString& name) { return w.control<QComboBox>(name); }
  static QStringList items(QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
    return list;
  }
  // The controls `key` (Tab or Backtab) reaches, press by press, from the control `first`.
  static QStringList keysFrom(ELENCO& w, const QString& first, int presses, int key = Qt::Key_Tab) {
    focusControl(w, first);
    QStringList reached;
    for (int i = 0; i < presses; ++i) {
      if (key == Qt::Key_Tab) {
        pressKey(w, w.focusedControl(), Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
      } else {
        pressKey(w, w.focusedControl(), Qt::Key_Backtab, Qt::ShiftModifier, QString());
      }
      reached << w.focusedControl();
    }
    return reached;
  }
};

TEST_F(ElencoTest, TheEditionOpensUsableOnlyForItsWorkingYear) {
  for (const char* key : {"e12", "e12x"}) {
    for (const char* year : {"2013", "2014", "2015", "2016"}) {
      SCOPED_TRACE(std::string(key) + " " + year);
      useYear(QString::fromLatin1(year));
      messages.clear();
      ELENCO* w = openSpesometro(QString::fromLatin1(key));
      ASSERT_NE(w, nullptr);
      const int edition = QString(key) == "e12" ? 2015 : 2016;
      const bool usable = edition - QString(year).toInt() == 1;
      auto* tabs = w->control<QTabWidget>("TabPro1");
      EXPECT_EQ(tabs->currentIndex(), 10);  // "11) Guida"
      EXPECT_TRUE(w->control<QTextEdit>("Text1ww")->toPlainText().startsWith(
          "La procedura genera il file per la trasmissione telematica secondo le specifiche tecniche"));
      EXPECT_EQ(w->isRefused(), !usable);
      if (usable) {
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_TRUE(tabs->isEnabled());
      } else {
        EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{Refusal, 48, "Attenzione"}}));
        EXPECT_FALSE(tabs->isEnabled());
        for (const QString& name : w->controlNames()) {
          if (w->controlSpec(name)->containerName == "TabPro1" || name.startsWith("Combo1A")) {
            EXPECT_FALSE(w->control(name)->isEnabled()) << name.toStdString();
          }
        }
      }
      for (const char* button : {"command51", "command52", "command1"}) EXPECT_TRUE(w->control(button)->isEnabled());

      // Either entry again only brings the window back: no second load, the edition kept.
      messages.clear();
      const int16_t edition16 = SpesometroYear;
      for (const char* again : {"e12", "e12x"}) EXPECT_EQ(openSpesometro(QString::fromLatin1(again)), w);
      EXPECT_TRUE(messages.shown().empty());
      EXPECT_EQ(SpesometroYear, edition16);
      EXPECT_EQ(w->isRefused(), !usable);
      EXPECT_EQ(tabs->isEnabled(), usable);

      QPointer<Form> guard(w);
      click(*w, "command1");  // "Chiudi": at once, no question
      processEvents();
      EXPECT_TRUE(isClosed(guard));
      EXPECT_TRUE(messages.shown().empty());
    }
  }
}

TEST_F(ElencoTest, TheThemeColoursTheStripAndNoThemeKeepsTheDesignedLook) {
  const QColor grounds[] = {QColor(), QColor(215, 240, 247), QColor(189, 211, 255), QColor(224, 224, 224)};
  for (int theme = 0; theme <= 3; ++theme) {
    SCOPED_TRACE(theme);
    ThemeIndex = theme;
    ELENCO* w = openSpesometro();
    ASSERT_NE(w, nullptr);
    auto* tabs = w->control<QTabWidget>("TabPro1");
    for (int page = 0; page < tabs->count(); ++page) {
      QWidget* ground = tabs->widget(page);
      if (theme == 0) {
        EXPECT_FALSE(ground->autoFillBackground());
      } else {
        EXPECT_TRUE(ground->autoFillBackground());
        EXPECT_EQ(ground->palette().color(QPalette::Window), grounds[theme]);
      }
    }
    QPointer<Form> guard(w);
    w->unload();
    processEvents();
  }
}

TEST_F(ElencoTest, ViewsShowWhatTheListsHold) {
  ELENCO* w = openSpesometro();
  ASSERT_NE(w, nullptr);
  WorkingList& fe = w->list(Quadro::FE);
  WorkingRow row = sampleRow(Quadro::FE, "Rossi && Figli", "00060");
  fe.append(row);
  WorkingListView* view = w->view(Quadro::FE);
  EXPECT_EQ(view->font().family(), "Courier New");
  EXPECT_EQ(view->model()->index(0, 0).data().toString(), "Rossi & Figli");
  EXPECT_TRUE(view->isColumnHidden(10));                   // "Registro"
  EXPECT_EQ(view->columnWidth(11), 30);                     // the trailing column
  EXPECT_EQ(view->model()->headerData(11, Qt::Horizontal).toString(), "");
  EXPECT_EQ(view->columnWidth(0), 220);
  EXPECT_EQ(view->model()->index(0, 5).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
            int(Qt::AlignRight));
  EXPECT_EQ(view->model()->index(0, 7).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
            int(Qt::AlignHCenter));
  EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_FALSE(view->isSortingEnabled());
  EXPECT_EQ(view->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(w->view(Quadro::NR)->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(w->view(Quadro::SE)->selectionMode(), QAbstractItemView::SingleSelection);
  for (Quadro quadro : AllQuadri) EXPECT_EQ(w->view(quadro)->model()->columnCount(), int(workingColumns(quadro).size()));
}

TEST_F(ElencoTest, DeletingARowTakesTheTopmostSelectedOfItsOwnTabOnly) {
  ELENCO* w = openSpesometro();
  ASSERT_NE(w, nullptr);
  const struct {
    Quadro quadro;
    const char* button;
    int tab;
  } tabs[] = {{Quadro::FE, "command3", 2},     {Quadro::FR, "XPButton205", 3},  {Quadro::NE, "command11", 4},
              {Quadro::NR, "XPButton203", 5},  {Quadro::DF, "XPButton2014", 6}, {Quadro::FN, "XPButton2017", 7},
              {Quadro::SE, "XPButton210", 8}};
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.button);
    for (Quadro quadro : AllQuadri) {
      w->list(quadro).clear();
      for (const char* name : {"A", "B", "C", "D", "E"}) w->list(quadro).append(sampleRow(quadro, name, "00060"));
    }
    w->control<QTabWidget>("TabPro1")->setCurrentIndex(t.tab);
    auto names = [&](Quadro quadro) {
      QStringList list;
      for (const WorkingRow& row : w->list(quadro).rows()) list << row.text;
      return list.join("");
    };
    const bool several = t.quadro == Quadro::FE || t.quadro == Quadro::FR || t.quadro == Quadro::NE;
    w->view(t.quadro)->selectRows(several ? QList<int>{3, 1, 4} : QList<int>{3});

    messages.answerNext(AnswerNo);
    click(*w, t.button);
    EXPECT_EQ(names(t.quadro), "ABCDE");
    messages.answerNext(AnswerYes);
    click(*w, t.button);
    EXPECT_EQ(names(t.quadro), several ? "ACDE" : "ABCE");
    for (Quadro other : AllQuadri) {
      if (other != t.quadro) {
        EXPECT_EQ(names(other), "ABCDE");
      }
    }

    // Nothing selected, or nothing in the list: the question still comes, and nothing goes.
    w->view(t.quadro)->selectRows({});
    messages.answerNext(AnswerYes);
    click(*w, t.button);
    EXPECT_EQ(names(t.quadro), several ? "ACDE" : "ABCE");
    w->list(t.quadro).clear();
    messages.answerNext(AnswerYes);
    click(*w, t.button);
    EXPECT_EQ(w->list(t.quadro).count(), 0);
    for (const ShownMessage& m : messages.shown()) EXPECT_EQ(m, (ShownMessage{DeleteQuestion, 292, "Attenzione"}));
    EXPECT_EQ(messages.shown().size(), 4u);
    messages.clear();
  }
}

TEST_F(ElencoTest, TheVatCodeBoxesListTheTableAndDeleteClearsOnlyTheFocusedOne) {
  ELENCO* w = openSpesometro();
  ASSERT_NE(w, nullptr);
  w->control<QTabWidget>("TabPro1")->setCurrentIndex(1);
  for (const QString& name : vatCodeBoxNames()) {
    EXPECT_EQ(items(box(*w, name)), (QStringList{"22", "10", "4", "E10", "FC"})) << name.toStdString();
    EXPECT_EQ(box(*w, name)->currentIndex(), -1);
    EXPECT_EQ(box(*w, name)->font().family(), "Courier New");
  }
  EXPECT_EQ(w->vatCodeChoices(), VatCodeChoices{});

  box(*w, "Combo1A(5)")->setCurrentIndex(3);
  box(*w, "Combo1A(6)")->setCurrentIndex(3);
  box(*w, "ComboY2")->setCurrentIndex(4);
  pressKey(*w, "Combo1A(7)", Qt::Key_Delete);  // no choice there: nothing changes
  pressKey(*w, "Combo1A(5)", Qt::Key_Delete);
  const VatCodeChoices choices = w->vatCodeChoices();
  EXPECT_EQ(choices.positions[4], -1);
  EXPECT_EQ(choices.codes[4], "");
  EXPECT_EQ(choices.positions[5], 3);
  EXPECT_EQ(choices.codes[5], "E10");
  EXPECT_EQ(choices.codes[15], "FC");
  EXPECT_EQ(box(*w, "Combo1A(5)")->count(), 5);  // the items stay

  pressKey(*w, "ComboX1", Qt::Key_A, Qt::NoModifier, "A");  // a code cannot be typed
  EXPECT_FALSE(box(*w, "ComboX1")->isEditable());
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ElencoTest, ARowTheTableLacksIsReportedAndListsNothing) {
  ASSERT_EQ(vatCodeTable().remove(vatCodeRowKey(1)), 0);  // the row of "10"
  ELENCO* w = openSpesometro();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(items(box(*w, "ComboY2")), (QStringList{"22", "4", "E10", "FC"}));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(messages.shown()[0].prompt.contains("1264")) << messages.shown()[0].prompt.toStdString();
}

// A row whose read fails (busy or damaged) is no row the table lacks: boxes without its code
// would leave it out of every exclusion. The window says the failed read with its file and
// status and closes.
TEST_F(ElencoTest, ARowWhoseReadFailsClosesTheWindowWithTheReason) {
  for (const int16_t status : {int16_t(isam::Busy), int16_t(isam::Corrupt)}) {
    SCOPED_TRACE(status);
    messages.clear();
    {
      const ScopedHandler fault{records::setReadFault, records::ReadFault{.status = status, .finds = true, .file = "civa"}};
      EXPECT_TRUE(runWindowCommand(QStringLiteral("e12")));
      processEvents();
    }
    EXPECT_EQ(ELENCO::openWindow(), nullptr);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(status)));
    EXPECT_TRUE(messages.prompts().front().contains(archiveName(9)));
  }
}

TEST_F(ElencoTest, ClosingKeepsNothingForTheNextOpening) {
  ELENCO* w = openSpesometro();
  ASSERT_NE(w, nullptr);
  for (Quadro quadro : AllQuadri) w->list(quadro).append(sampleRow(quadro, "A"));
  box(*w, "ComboX1")->setCurrentIndex(0);
  QPointer<Form> guard(w);
  w->close();  // the close box
  processEvents();
  ASSERT_TRUE(isClosed(guard));
  w = openSpesometro();
  ASSERT_NE(w, nullptr);
  for (Quadro quadro : AllQuadri) EXPECT_EQ(w->list(quadro).count(), 0);
  EXPECT_EQ(w->vatCodeChoices(), VatCodeChoices{});
  EXPECT_TRUE(messages.shown().empty());
}

// The keys as the window opens and on each page: Tab goes round every control in sight, the
// three buttons at the foot among them, and Enter at once writes no file.
TEST_F(ElencoTest, TabReachesEveryControlInSightAndEnterAtOnceWritesNothing) {
  ELENCO* w = openSpesometro();
  ASSERT_NE(w, nullptr);
  activateWindow(w);
  const QStringList before = QDir(DataPath).entryList(QDir::Files);
  const QString opening = w->focusedControl();
  ASSERT_FALSE(opening.isEmpty());
  pressKey(*w, opening, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_EQ(QDir(DataPath).entryList(QDir::Files), before) << "Enter on " << opening.toStdString();
  messages.clear();

  auto* tabs = w->control<QTabWidget>("TabPro1");
  const QStringList names = w->controlNames();
  for (int page : {10, 0, 1, 2, 6, 7, 9}) {
    SCOPED_TRACE(page);
    tabs->setCurrentIndex(page);
    focusControl(*w, "TabPro1");
    QStringList inSight;
    for (const QString& name : names) {
      const QWidget* control = w->control(name);
      if (!control->isVisibleTo(w) || !control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus)) continue;
      // Tab enters a group of options at the chosen one.
      const auto* option = qobject_cast<const QRadioButton*>(control);
      if (option && !option->isChecked() &&
          std::any_of(names.begin(), names.end(), [&](const QString& other) {
            const auto* o = qobject_cast<const QRadioButton*>(w->control(other));
            return o && o->parentWidget() == option->parentWidget() && o->isChecked();
          }))
        continue;
      inSight << name;
    }
    QStringList reached;
    for (int presses = 0; presses < 3 * int(inSight.size()); ++presses) {
      pressKey(*w, w->focusedControl(), Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
      if (!reached.contains(w->focusedControl())) reached << w->focusedControl();
    }
    for (const char* button : {"command51", "command52", "command1"}) EXPECT_TRUE(inSight.contains(button));
    for (const QString& name : inSight) EXPECT_TRUE(reached.contains(name)) << name.toStdString();
    EXPECT_EQ(tabs->currentIndex(), page);
  }
  EXPECT_EQ(QDir(DataPath).entryList(QDir::Files), before);
}

// On "9) Acquisti da non residenti" Tab takes the left column, the person's data at the right,
// then "Inserisci": the row is whole before it is inserted. The guide opens at its first line
// with its scroll bar at the top.
TEST_F(ElencoTest, TabTakesTheNonResidentsRowWholeBeforeInserisciAndTheGuideOpensAtItsTop) {
  ELENCO* w = openSpesometro();
  ASSERT_NE(w, nullptr);
  activateWindow(w);
  processEvents();
  auto* guide = w->control<QTextEdit>("Text1ww");
  EXPECT_EQ(guide->verticalScrollBar()->value(), guide->verticalScrollBar()->minimum());
  EXPECT_GT(guide->verticalScrollBar()->maximum(), 0);  // the guide is longer than its page
  EXPECT_EQ(guide->cursorForPosition(QPoint(4, 4)).blockNumber(), 0);

  w->control<QTabWidget>("TabPro1")->setCurrentIndex(8);
  EXPECT_EQ(keysFrom(*w, "Text914", 8), (QStringList{"Text905", "Text906", "Text907", "Text908", "Text909", "Text910",
                                                     "XPButton209", "XPButton210"}));
}

// Each page is a round of Tab of its own: from the strip's bar through the page in sight, on to
// the buttons at the window's foot and back to the bar; Shift+Tab goes the same round backwards.
// On "10) Generazione file/Stampa" the round starts at "Generazione file". So it is whether the
// window opens alone or in the main window, where on the smallest screen it scrolls inside its
// frame; the guide opens at its first line, its scroll bar at the top, either way.
TEST_F(ElencoTest, EachPageIsATabRoundFromTheStripThroughThePageToTheFootButtons) {
  const QStringList foot = {"command51", "command52", "command1", "TabPro1"};
  const std::pair<int, QStringList> rounds[] = {
      {9, QStringList{"Command50", "XPButton2028", "XXButton", "Check999"} + foot},
      {6, QStringList{"Text700", "Text702", "Text703", "Text705", "Combo800x", "XPButton2013", "XPButton2014", "XPLV7"} +
              foot},
      {10, QStringList{"Text1ww"} + foot},
  };
  for (const bool inMainWindow : {false, true}) {
    SCOPED_TRACE(inMainWindow ? "in the main window" : "alone");
    QMainWindow main;
    if (inMainWindow) {
      auto* area = new QMdiArea;
      main.setCentralWidget(area);
      main.resize(SmallestScreen - WindowManagerFrame);
      main.show();
      setMdiArea(area);
    }
    ELENCO* w = openSpesometro();
    ASSERT_NE(w, nullptr);
    activateWindow(w);
    // Fitted already, it stays as it is: true only where it scrolls.
    EXPECT_EQ(fitWindowInto(*w, topLevelWindowRoom()), inMainWindow);
    auto* guide = w->control<QTextEdit>("Text1ww");
    EXPECT_EQ(guide->verticalScrollBar()->value(), guide->verticalScrollBar()->minimum());
    EXPECT_EQ(guide->cursorForPosition(QPoint(4, 4)).blockNumber(), 0);

    for (const auto& [page, round] : rounds) {
      SCOPED_TRACE(page);
      w->control<QTabWidget>("TabPro1")->setCurrentIndex(page);
      EXPECT_EQ(keysFrom(*w, "TabPro1", int(round.size())), round);
      QStringList backwards(round.rbegin() + 1, round.rend());
      backwards << round.last();
      EXPECT_EQ(keysFrom(*w, "TabPro1", int(round.size()), Qt::Key_Backtab), backwards);
    }
    w->unload();
    processEvents();
    setMdiArea(nullptr);
  }
}

} // namespace
} // namespace zenfo::test
