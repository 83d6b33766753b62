// What a screen reader says of the controls the keyboard reaches: every Tab stop of every
// registered window (on every page of its tab strips, shown or not) and of the print preview has
// a name, and the program's own controls report theirs with the role of what they show.
// A window joins these checks by being registered.
#include "app/register_all_windows.h"
#include "common/ui/forms/forms.h"
#include "common/ui/report/ANTEP.h"
#include "common/ui/report/report_document.h"
#include "support/gui_test.h"

#include <QAccessible>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <set>

namespace zenfo::test {
namespace {

// The name a screen reader reads: the one given, else the one Qt finds (a button's caption, a
// frame's title), never the value the control holds (Qt names a combo by its current text).
QString spokenName(QWidget* widget) {
  if (const QString given = widget->accessibleName().trimmed(); !given.isEmpty()) return given;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  if (!face) return {};
  const QString name = face->text(QAccessible::Name).trimmed();
  return name == face->text(QAccessible::Value).trimmed() ? QString() : name;
}

// A widget Tab stops at, wherever it stands in the window: a page not shown or a control the
// window shows later is reached in its turn.
bool stopsTab(const QWidget* widget, const Form& form) {
  return widget->window() == &form && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

QString pathIn(const QWidget* widget, const Form& form) {
  QStringList path;
  for (const QWidget* w = widget; w && w != &form; w = w->parentWidget())
    if (!w->objectName().isEmpty()) path.prepend(w->objectName());
  return path.join(u'/') + QStringLiteral(" (") + QString::fromLatin1(widget->metaObject()->className()) + u')';
}

class SpokenNamesTest : public GuiTest {
 protected:
  SpokenNamesTest() : before_(takeWindowRegistrations()) { registerAllWindows(); }
  ~SpokenNamesTest() override { restoreWindowRegistrations(std::move(before_)); }

  // Every registered window once, as its table builds it, and the print preview, which opens
  // from a print rather than a command.
  static std::vector<std::unique_ptr<Form>> everyWindow() {
    std::vector<std::unique_ptr<Form>> windows;
    QSet<QString> seen;
    for (const WindowRegistration& registration : registeredWindows()) {
      if (seen.contains(registration.window)) continue;
      seen.insert(registration.window);
      windows.emplace_back(registration.factory());
    }
    windows.push_back(std::make_unique<ANTEP>(std::make_shared<ReportDocument>(), QStringLiteral("80")));
    for (const auto& form : windows) {
      form->setAttribute(Qt::WA_DeleteOnClose, false);
      form->show();
    }
    processEvents();
    return windows;
  }

 private:
  std::vector<WindowRegistration> before_;
};

// The lines of one entry table: elements of one control array ("codiva(0)", "codiva(1)").
QString arrayOf(const QWidget* widget) {
  const QString name = widget->objectName();
  const qsizetype open = name.indexOf(u'(');
  return open > 0 && name.endsWith(u')') ? name.left(open) : QString();
}

// Each Tab stop is named, by a name no other Tab stop of its window bears (the lines of one
// entry table aside) and that is not the window's title, which the screen reader says already.
TEST_F(SpokenNamesTest, EveryTabStopOfEveryWindowHasAName) {
  std::set<std::string> faults;
  int stops = 0;
  for (const auto& form : everyWindow()) {
    const QString title = form->windowTitle().trimmed();
    const QString window = form->name() + QStringLiteral(": ");
    QHash<QString, std::vector<const QWidget*>> named;
    // A window whose controls are shown only takes the focus itself.
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    widgets.prepend(form.get());
    for (QWidget* widget : std::as_const(widgets)) {
      if (!stopsTab(widget, *form)) continue;
      ++stops;
      const QString name = spokenName(widget);
      if (name.isEmpty()) faults.insert((window + pathIn(widget, *form) + QStringLiteral(" has no name")).toStdString());
      else if (!title.isEmpty() && name.compare(title, Qt::CaseInsensitive) == 0)
        faults.insert((window + pathIn(widget, *form) + QStringLiteral(" is named by the window's title")).toStdString());
      else
        named[name].push_back(widget);
    }
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
      const std::vector<const QWidget*>& bearers = it.value();
      if (bearers.size() < 2) continue;
      const QString table = arrayOf(bearers.front());
      if (!table.isEmpty() && std::all_of(bearers.begin(), bearers.end(), [&](const QWidget* w) { return arrayOf(w) == table; }))
        continue;
      QStringList paths;
      for (const QWidget* w : bearers) paths << pathIn(w, *form);
      faults.insert((window + paths.join(QStringLiteral(", ")) + QStringLiteral(" share the name \"") + it.key() + u'"').toStdString());
    }
  }
  EXPECT_GT(stops, 0);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// A screen reader says which window the operator is in by its title, or by the name it is given
// where it shows none (the notebook has no title bar).
TEST_F(SpokenNamesTest, EveryWindowHasATitle) {
  for (const auto& form : everyWindow()) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(form.get());
    ASSERT_TRUE(face) << form->name().toStdString();
    EXPECT_FALSE(face->text(QAccessible::Name).trimmed().isEmpty()) << form->name().toStdString();
  }
}

TEST_F(SpokenNamesTest, TheProgramsOwnControlsReportTheirNameAndRole) {
  struct Expected {
    const char* window;
    const char* path;  // object names from the window down, '/' between
    const char* name;
    QAccessible::Role role;
  };
  const Expected controls[] = {
      {"SCANN1", "Lead1", "Immagine del documento", QAccessible::Graphic},
      {"ANTEP", "VSPrinter", "Pagina dell'anteprima", QAccessible::Graphic},
      {"ANTEP", "Spin2", "Zoom", QAccessible::Client},
      {"ANTEP", "Spin2/up", "Freccia su", QAccessible::Button},
      {"ANTEP", "Spin3/down", "Freccia giù", QAccessible::Button},
      {"PIANOBENE", "TDBGrid1/scrollingColumns", "Piano ammortamento", QAccessible::Table},
      {"ELENCO", "XPLV1", "3) Fatture emesse (vendite)", QAccessible::Tree},
      {"ELENCO", "FXPLV1", "4) Fatture ricevute (acquisti)", QAccessible::Tree},
      {"AGENDA", "XPButton206", "Stampa", QAccessible::Button},
      {"AGENDA", "CSCalendar1/qt_calendar_calendarview", "Giorni del mese", QAccessible::Table},
      {"NOTES", "vaTabPro1/pagina_indietro", "Pagina indietro", QAccessible::Button},
      {"NOTES", "vaTabPro1/pagina_avanti", "Pagina avanti", QAccessible::Button},
  };
  const auto windows = everyWindow();
  for (const Expected& expected : controls) {
    SCOPED_TRACE(std::string(expected.window) + ": " + expected.path);
    const auto form = std::find_if(windows.begin(), windows.end(),
                                   [&](const auto& w) { return w->name() == QLatin1String(expected.window); });
    ASSERT_NE(form, windows.end());
    QObject* at = form->get();
    for (const QString& step : QString::fromLatin1(expected.path).split(u'/'))
      at = at ? at->findChild<QWidget*>(step) : nullptr;
    ASSERT_NE(at, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(at);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), std::string(expected.name));
    EXPECT_EQ(face->role(), expected.role);
  }
}

// Qt names a combo by the value it holds; a screen reader finds its caption through the label
// that the table puts beside it, as the combo's buddy.
TEST_F(SpokenNamesTest, AComboIsLabelledByTheCaptionBesideIt) {
  const auto windows = everyWindow();
  const auto form = std::find_if(windows.begin(), windows.end(), [](const auto& w) { return w->name() == u"COPIAPC"; });
  ASSERT_NE(form, windows.end());
  QAccessibleInterface* combo = QAccessible::queryAccessibleInterface((*form)->control("Combo1"));
  ASSERT_NE(combo, nullptr);
  const auto labels = combo->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.front().first->text(QAccessible::Name).toStdString(), "All'azienda");
}

} // namespace
} // namespace zenfo::test
