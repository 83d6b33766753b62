// What the operator meets for each outcome a rule can give: nothing for work done, the beep, the
// box and the focus for a refusal, the archive error box for a failure the rule left unreported,
// and the window closed when the outcome says so.
#include "common/archive_errors.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/globals.h"
#include "support/archive_failures.h"
#include "support/gui_test.h"

#include <QPointer>

namespace zenfo::test {
namespace {

class OutcomeWindow : public Form {
 public:
  explicit OutcomeWindow(const QString& name)
      : Form(FormSpec{name, "Esito", 4000, 2000, Placement::Centred},
             {ctl::text("text1", 120, 120, 2000, 285).tabIndex(0), ctl::text("text2", 120, 480, 2000, 285).tabIndex(1)}) {}
};

class OutcomePresenterTest : public GuiTest {};

TEST_F(OutcomePresenterTest, ShowsWhatEachOutcomeTellsTheOperator) {
  const Outcome failedOnRead = Outcome::failure(OpRead, 20, 1149, int16_t{2});
  const struct {
    const char* name;
    Outcome outcome;
    int beeps;
    std::vector<ShownMessage> shown;
    QString focus;
    bool closed;
  } cases[] = {
      {"done", Outcome::success("0001"), 0, {}, "text1", false},
      {"finished", Outcome::finished(), 0, {}, "text1", true},
      {"refused", Outcome::refusal("Descrizione già registrata", "Errore", "text2"), 1,
       {{"Descrizione già registrata", 48, "Errore"}}, "text2", false},
      {"beep alone", Outcome::beepOnly("text2"), 1, {}, "text2", false},
      {"box alone", Outcome::refusal("Il codice fiscale non è corretto", "", {}, 64).withoutBeep(), 0,
       {{"Il codice fiscale non è corretto", 64, ""}}, "text1", false},
      {"failure reported already", Outcome::failure().closing(), 0, {}, "text1", true},
      {"failure to report", failedOnRead, 1,
       {failureBox(" 2", "lettura dati", "codici pag.", " 1149")},
       "text1", false},
  };
  for (const auto& c : cases) {
    const QString name = QStringLiteral("ESITO_%1").arg(QString::fromLatin1(c.name));
    QPointer<Form> w = openWindow(name, [name] { return new OutcomeWindow(name); }, OpenMode::Child);
    focusControl(*w, "text1");
    messages.clear();
    IsamStatus = isam::Ok;

    presentOutcome(*w, c.outcome);
    processEvents();

    EXPECT_EQ(messages.beeps(), c.beeps) << c.name;
    EXPECT_EQ(messages.shown(), c.shown) << c.name;
    EXPECT_EQ(IsamStatus, 0) << c.name;
    EXPECT_EQ(!w || isClosed(w), c.closed) << c.name;
    if (!c.closed) {
      EXPECT_EQ(focusedControl(*w), c.focus) << c.name;
      w->unload();
      processEvents();
    }
  }
}

} // namespace
} // namespace zenfo::test
