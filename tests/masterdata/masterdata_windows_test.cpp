// The command keys the menu dispatches to the windows of the chart and the coding tables, and
// how each opens.
#include "masterdata/masterdata_windows.h"
#include "common/forms/window_commands.h"
#include "masterdata_fixture.h"

#include <algorithm>

namespace zenfo::test {
namespace {

// Walks a table of command keys and checks for each that the registered command names the expected
// window and mode, then runs it and compares the caption. Modal windows are examined from a
// handler while the command runs, child windows by looking them up afterwards. Each window is
// unloaded before the next key.
class MasterdataWindowsTest : public MasterdataTest {};

TEST_F(MasterdataWindowsTest, EveryWindowOpensUnderItsCommandKey) {
  // The lookups below depend on this registration, so it comes before the loop.
  RegisterMasterdataWindows();
  struct Case {
    const char* key;
    const char* window;
    OpenMode mode;
    const char* caption;
  } cases[] = {
      {"d1", "RPC", OpenMode::Child, "Registrazione piano dei conti"},
      {"d2", "VARPC", OpenMode::Child, "Variazione conti"},
      {"d3", "vispc", OpenMode::Child, "Visualizzazione mastro/conto"},
      {"d4", "anpc", OpenMode::Modal, "Annullamento voce del piano dei conti"},
      {"d5", "STPC", OpenMode::Child, "Stampa Piano dei Conti"},
      {"d6", "LISTAPC", OpenMode::Child, "Lista piano dei conti"},
      {"e1", "rtiva", OpenMode::Modal, "Registrazione tabella Iva"},
      {"e2", "vistiva", OpenMode::Child, "Tabella Iva"},
      {"v3", "REGPAG", OpenMode::Child, "Registrazione condizioni pagamento"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const WindowCommand* command = FindWindowCommand(c.key);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->windowName, c.window);
    EXPECT_EQ(command->mode, c.mode);

    QString caption;
    if (c.mode == OpenMode::Modal) {
      // The handler is set before the command runs, because a modal window holds the caller until
      // it is closed; the unload inside lets the command return.
      modals.expect(c.window, [&](Form& w) {
        caption = w.windowTitle();
        w.unload();
      });
      ASSERT_TRUE(RunWindowCommand(c.key));
    } else {
      ASSERT_TRUE(RunWindowCommand(c.key));
      Form* w = FindWindow(c.window);
      ASSERT_NE(w, nullptr);
      caption = w->windowTitle();
      ASSERT_TRUE(RunWindowCommand(c.key));  // a child window exists once
      const QList<Form*> open = OpenForms();
      // Counts the open windows of this name, as a lookup by name alone would not reveal a second
      // one.
      EXPECT_EQ(std::count_if(open.begin(), open.end(), [&](Form* f) { return f->name() == c.window; }), 1);
      w->unload();
      ProcessEvents();
    }
    // For a modal window this also shows that the handler ran, as the caption would otherwise
    // still be empty.
    EXPECT_EQ(caption, c.caption);
  }
}

} // namespace
} // namespace zenfo::test
