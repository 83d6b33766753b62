// The about box: its three pictures act, through the desktop, and nothing else does; when the
// desktop cannot take them the operator is told.
#include "shell/ui/ABOUT.h"

#include "common/desktop_links.h"
#include "common/globals.h"
#include "common/maker_mail.h"
#include "platform/desktop.h"
#include "shell/ui/dispatch.h"
#include "shell/ui/shell_windows.h"
#include "shell_test.h"

#include <QDir>
#include <QFile>

namespace zenfo::test {
namespace {

class AboutTest : public ShellTest {
 protected:
  AboutTest() {
    registerShellWindows();
    main->refreshCommandStates();
  }

  // Shows the box from its menu command and runs `steps` on it before "OK".
  void withAboutBox(const std::function<void(Form&)>& steps) {
    // Registered before the command is dispatched, because the steps run while the box is up,
    // inside the dispatch; by the time it returns the box must be gone.
    modals.expect("ABOUT", [steps](Form& about) {
      steps(about);
      EXPECT_TRUE(about.isVisible());  // no picture closes it
      click(about, "command1");
    });
    DispatchMenuCommand("z1");
    EXPECT_EQ(findWindow("ABOUT"), nullptr);
  }

  // Grows over all the boxes a test shows; nothing here empties it between them.
  QList<QUrl> opened;
  bool desktopTakesIt = true;

 private:
  // Declared after the two members its lambda uses, so it is destroyed before them. A refused URL
  // is recorded too.
  ScopedHandler<DesktopOpener> opener_{setDesktopOpener, [this](const QUrl& url) {
                                         opened << url;
                                         return desktopTakesIt;
                                       }};
};

TEST_F(AboutTest, TheMailPicturesWriteToTheMakerAndTheCaptionsDoNothing) {
  withAboutBox([](Form& about) {
    EXPECT_EQ(about.windowTitle(), "Zenfo 9 Contabilità Redidaduzodi");
    for (const char* caption : {"Label1", "Label2", "Label3", "Label5", "Label7"}) click(about, caption);
    click(about, "Image2");
    click(about, "Image4");
  });
  // A caption that opened something would make this more than 2; stopping here also keeps the
  // indexing below in range.
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[0].scheme(), "mailto");
  EXPECT_EQ(opened[0].path(), MakerSupportAddress);
  EXPECT_EQ(opened[1].path(), MakerSuggestionAddress);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AboutTest, TheHelpOpensOnlyWhenAHelpFileIsInTheProgramFolder) {
  withAboutBox([](Form& about) { click(about, "Image1"); });
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{NoHelpFileText, 48, ""}}));

  // An empty file is enough: the case turns on its presence, not its content.
  const QString help = QDir(ProgramPath).filePath("zenfo95.chm");
  QFile file(help);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  messages.clear();
  withAboutBox([](Form& about) { click(about, "Image1"); });
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(help));
  EXPECT_TRUE(messages.shown().empty());

  // The help file is still there, so the message changes from NoHelpFileText to HelpNotOpenedText.
  desktopTakesIt = false;
  withAboutBox([](Form& about) { click(about, "Image1"); });
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{HelpNotOpenedText, 48, ""}}));
}

TEST_F(AboutTest, WithoutAMailProgramEachMailPictureSaysSo) {
  desktopTakesIt = false;
  withAboutBox([](Form& about) {
    click(about, "Image2");
    click(about, "Image4");
  });
  // The first refusal does not keep the second picture from trying.
  EXPECT_EQ(opened.size(), 2);
  EXPECT_EQ(messages.shown(),
            (std::vector<ShownMessage>{{NoMailProgramText, 48, ""}, {NoMailProgramText, 48, ""}}));
}

} // namespace
} // namespace zenfo::test
