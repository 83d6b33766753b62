// The image viewer over page files laid out by the test: which file shows, how pages count and
// turn, what prints.
#include "common/ui/document_image.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "common/report/measure.h"
#include "common/ui/report/report_printer.h"
#include "common/ui/report/spin_button.h"
#include "office/ui/office_windows.h"
#include "office/page_images.h"
#include "office/ui/image_area.h"
#include "common/ui/open_file_dialog.h"
#include "shell/shell_hooks.h"
#include "support/gui_test.h"
#include "support/window_driver.h"
#include "support/working_context.h"

#include <QDir>
#include <QFile>

namespace zenfo::test {
namespace {

class ImageViewerTest : public GuiTest {
 protected:
  ImageViewerTest() {
    useCompany(QStringLiteral("AB"));
    ImageCaptureFromEntry = 0;
    params.ImageFormat = 1;
    params.ImageFolder = folders.dataFile("immagini");
    QDir().mkpath(params.ImageFolder);
    ShellHooks hooks;
    // Tests change ImageFormat under an open window, and through this reference the next request
    // sees it.
    hooks.liveParameters = [this]() -> const ParamRecord& { return params; };
    setShellHooks(hooks);
    registerOfficeWindows();
  }
  ~ImageViewerTest() override {
    closeWindows();
    ImageCaptureFromEntry = 0;
  }

  // Page `part` of purchase document 12, `width` pixels wide so that each page is known by it.
  QString page(const QString& part, int width, int format = 1) {
    QImage image(width, 20, QImage::Format_RGB888);
    image.fill(Qt::darkGreen);
    // Kind 1 gives A: page("1", 11) writes 2016AB-A-000012-1.jpg, 11 pixels wide.
    const QString name = pageImageStem(params.ImageFolder, "2016", "AB", 1, 12) + part + imageExtension(format);
    EXPECT_TRUE(image.save(name));
    return name;
  }
  Form& open() {
    // A Child window returns at once, unlike a modal one, so the test drives it from outside
    // through window. ask, shownWidth and pages need this call first.
    EXPECT_TRUE(openRegisteredWindow(QStringLiteral("SCANN1"), OpenMode::Child));
    window = findWindow("SCANN1");
    EXPECT_TRUE(window);
    return *window;
  }
  void ask(const char* number) {
    window->setText("text3", number);
    click(*window, "Command2");
  }
  int shownWidth() { return window->control<ImageArea>("Lead1")->image().width(); }
  SpinButton& pages() { return *window->control<SpinButton>("Spin2"); }

  ParamRecord params;
  QPointer<Form> window;
};

// File 0 is a whole document in itself, so it gives 1/1 although page 1 exists. With it gone,
// pages 1, 2 and 4 count as two: the count stops at the missing 3.
TEST_F(ImageViewerTest, TheZeroFileWinsAndPagesCountUpToTheFirstMissing) {
  page("0", 10);
  page("1", 11);
  open();
  ask("12");
  EXPECT_EQ(shownWidth(), 10);
  EXPECT_EQ(window->text("Label1"), "1/1");
  QFile::remove(params.ImageFolder + "/2016AB-A-000012-0.jpg");
  page("2", 12);
  page("4", 14);
  ask("12");
  EXPECT_EQ(shownWidth(), 11);
  EXPECT_EQ(window->text("Label1"), "1/2");
  pages().stepUp();
  EXPECT_EQ(shownWidth(), 12);
  EXPECT_EQ(window->text("Label1"), "2/2");
  pages().stepUp();  // no page 3: the spin stops at the count
  EXPECT_EQ(window->text("Label1"), "2/2");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ImageViewerTest, EveryFormatIsLookedForByItsExtensionAndTurningShowsEachPage) {
  for (int format : {2, 3}) {
    SCOPED_TRACE(format);
    params.ImageFormat = format;
    page("1", 21, format);
    page("2", 22, format);
    // One window serves both formats, so the second round shows that the format is read at each
    // request and not at opening.
    if (!window) open();
    ask("12");
    EXPECT_EQ(shownWidth(), 21);
    pages().stepUp();
    EXPECT_EQ(shownWidth(), 22);
  }
  EXPECT_TRUE(messages.shown().empty());
}

// Each step mends the previous refusal and runs into the next: path, purchase number, sales
// number, unregistered file, unreadable page, unknown format. The request for 12 with Option1 back
// succeeds and adds no message.
TEST_F(ImageViewerTest, FailuresAreSaidAndTheWindowStays) {
  page("1", 11);
  page("2", 12);
  Form& w = open();
  w.setText("text1", "");
  ask("12");
  w.setText("text1", params.ImageFolder);
  ask("");
  w.setChecked("Option2", true);
  ask("");
  ask("12");  // there is no sales document 12
  w.setChecked("Option1", true);
  ask("12");
  // The count of two was taken by the request just before, so the spin still allows page 2 and
  // only the reading fails.
  QFile::remove(params.ImageFolder + "/2016AB-A-000012-2.jpg");
  pages().stepUp();
  params.ImageFormat = 7;
  ask("12");
  EXPECT_EQ(messages.prompts(),
            (QStringList{"Non è stato indicato il percorso", "Non è stato inserito il numero del protocollo",
                         "Non è stato inserito il numero della fattura",
                         "Il file non risulta registrato. Verificare il percorso.", "Impossibile leggere il file",
                         "Formato immagine non previsto nei parametri"}));
  EXPECT_EQ(messages.beeps(), 6);
  EXPECT_TRUE(findWindow("SCANN1"));
}

// Opening alone loads the document and sets the flag back to 0, while the capture window keeps it
// at 1 until the last page is stored.
TEST_F(ImageViewerTest, APendingCaptureIsShownAtOnceAndTheFlagTaken) {
  page("1", 11);
  page("2", 12);
  ImageDocumentKind = 1;
  ImageDocumentNumber = 12;
  ImageCaptureFromEntry = 1;
  open();
  EXPECT_EQ(ImageCaptureFromEntry, 0);
  EXPECT_EQ(window->text("text3"), "12");
  EXPECT_EQ(shownWidth(), 11);
  EXPECT_EQ(window->text("Label1"), "1/2");
}

TEST_F(ImageViewerTest, AprisShowsTheFileChosenAndLeavesThePagesAlone) {
  page("1", 11);
  page("2", 12);
  const QString other = page("0", 40, 1);
  QStringList filters;
  const OpenFileDialogHandler previous =
      setOpenFileDialogHandler([&](const QString&, const QString& filter, const OpenFileOptions&) {
    filters << filter;
    // The first call answers with the file, later ones with an empty name, which stands for a
    // cancelled dialog.
    return filters.size() == 1 ? other : QString();
  });
  Form& w = open();
  w.setText("text3", "12");
  // File 0 would win over the pages, so it is moved away while the request counts 1 and 2, then
  // put back to be chosen by hand.
  QFile::rename(other, other + ".tmp");
  ask("12");
  QFile::rename(other + ".tmp", other);
  click(w, "Command3");
  EXPECT_EQ(shownWidth(), 40);
  EXPECT_EQ(w.text("Label1"), "1/2");
  click(w, "Command3");  // cancelled: nothing changes
  EXPECT_EQ(shownWidth(), 40);
  EXPECT_EQ(filters.first(), "*.jpg (*.jpg);;*.* (*)");
  // The handler refers to this test's locals, so it must not outlive them.
  setOpenFileDialogHandler(previous);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ImageViewerTest, PrintingAfterATurnPrintsThePageAsStoredAtItsOwnSize) {
  page("0", 30);
  Form& w = open();
  ask("12");
  click(w, "Command9");
  EXPECT_EQ(shownWidth(), 20);  // turned on screen
  click(w, "Command4");
  const auto document = lastReportDocument();
  ASSERT_TRUE(document);
  ASSERT_EQ(document->pages.size(), 1);
  ASSERT_EQ(document->pages[0].pictures.size(), 1);
  const ReportPicture& picture = document->pages[0].pictures[0];
  // The screen holds the turned 20 by 30 image, but the print takes the stored 30 by 20.
  EXPECT_EQ(picture.image.size(), QSize(30, 20));
  // 15 twips to a pixel, as at 96 dots to the inch: 30 pixels are 450 twips, about 7.94 mm, and 20
  // are 300, about 5.29 mm.
  EXPECT_NEAR(picture.rectMm.width(), 30 * 15 * kMmPerTwip, 0.01);
  EXPECT_NEAR(picture.rectMm.height(), 20 * 15 * kMmPerTwip, 0.01);
  EXPECT_FALSE(findOpenWindow("ANTEP"));
}

} // namespace
} // namespace zenfo::test
