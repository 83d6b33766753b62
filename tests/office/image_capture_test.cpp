// The image capture window: acquiring from a source, storing the pages of a document under
// their names, and the checks before a page is stored. SANE's own "test" device serves where a
// real scanner would.
#include "common/ui/document_image.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "common/message.h"
#include "archives/ui/SCANN2.h"
#include "common/ui/report/spin_button.h"
#include "office/ui/office_windows.h"
#include "office/ui/image_area.h"
#include "platform/ui/scanner.h"
#include "shell/shell_hooks.h"
#include "support/gui_test.h"
#include "support/window_driver.h"
#include "support/working_context.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProgressDialog>

#include <cstdlib>

namespace zenfo::test {
namespace {

// A scanner whose operator presses "Annulla" while the page comes in.
struct CancelledScan : ImageSource {
  QStringList devices() override { return {QStringLiteral("Scanner")}; }
  ScanResult acquire(const QString&, int, const ScanProgress& progress) override {
    // Cancels the progress dialog whether it is the active modal widget or just some top-level
    // one. This must come before progress is called, because the callback's answer decides the
    // status.
    if (auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) dialog->cancel();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QProgressDialog*>(widget)) dialog->cancel();
    ScanResult result;
    // A false answer from the callback means the operator stopped the scan. Without a callback the
    // result is Done.
    result.status = progress && !progress(50) ? ScanResult::Cancelled : ScanResult::Done;
    // The image is set even on a cancelled scan, so a window that ignored the status would show
    // it.
    result.image = QImage(10, 10, QImage::Format_RGB888);
    return result;
  }
};

struct NoDevices : ImageSource {
  QStringList devices() override { return {}; }
  ScanResult acquire(const QString&, int, const ScanProgress&) override { return {}; }
};

// Each test starts with company AB, an image folder of its own and a source that serves
// pagina.png, a 40 by 30 page in plain red.
class ImageCaptureTest : public GuiTest {
 protected:
  ImageCaptureTest() {
    useCompany(QStringLiteral("AB"));
    ImageCaptureFromEntry = 0;
    params.ImageFormat = 1;
    params.ImageFolder = folders.dataFile("immagini");
    QDir().mkpath(params.ImageFolder);
    ShellHooks hooks;
    // The hook hands out the test's own params by reference, so a format changed while the window
    // is open takes effect at the next store.
    hooks.liveParameters = [this]() -> const ParamRecord& { return params; };
    setShellHooks(hooks);
    QImage page(40, 30, QImage::Format_RGB888);
    page.fill(QColor(200, 30, 30));
    page.save(folders.dataFile("pagina.png"));
    previousSource = setScannerSource(&pageSource);
    registerOfficeWindows();
  }
  ~ImageCaptureTest() override {
    // Windows close while the test's source is still alive; only then is the global pointer moved
    // off pageSource, which dies with the fixture.
    closeWindows();
    setScannerSource(previousSource);
    ImageCaptureFromEntry = 0;
  }

  // Runs the capture window modally, doing `steps` in it.
  void capture(std::function<void(Form&)> steps) {
    // The steps are queued first because a modal open returns only after the window has closed.
    // They must therefore close it, by Command1 or by storing the last page of a pending document.
    modals.expect("SCANN", std::move(steps));
    EXPECT_TRUE(openRegisteredWindow(QStringLiteral("SCANN"), OpenMode::Modal));
  }
  // Option2 marks a sale and gives V in the file name, Option1 a purchase and A. The page list
  // starts at 1, so three pages are index 2; pages must be at least 1.
  static void document(Form& w, const char* number, bool sale, int pages) {
    w.setChecked(sale ? "Option2" : "Option1", true);
    w.setText("text3", number);
    w.control<QComboBox>("Combo2")->setCurrentIndex(pages - 1);
  }
  QStringList stored() const { return QDir(params.ImageFolder).entryList(QDir::Files, QDir::Name); }

  ParamRecord params;
  FileImageSource pageSource{folders.dataFile("pagina.png")};
  ImageSource* previousSource = nullptr;
};

// Document 45 becomes 000045 in the name, followed by the page number. Each store clears the
// image; the third also resets the number, the page count and the focus for a new document.
TEST_F(ImageCaptureTest, AThreePageDocumentIsStoredPageByPageAndTheWindowIsReadyForTheNext) {
  capture([](Form& w) {
    EXPECT_EQ(w.text("Combo1"), "File");
    EXPECT_EQ(w.text("Label4"), "Pagina 1");
    document(w, "45", true, 3);
    for (int page = 1; page <= 3; ++page) {
      click(w, "Command13");
      EXPECT_TRUE(w.control<ImageArea>("Lead1")->hasImage());
      click(w, "Command12");
      EXPECT_FALSE(w.control<ImageArea>("Lead1")->hasImage());
    }
    EXPECT_EQ(w.text("Label4"), "Pagina 1");
    EXPECT_EQ(w.text("text3"), "");
    EXPECT_EQ(w.text("Combo2"), "1");
    EXPECT_EQ(w.focusedControl(), "text3");
    click(w, "Command1");
  });
  EXPECT_EQ(stored(), (QStringList{"2016AB-V-000045-1.jpg", "2016AB-V-000045-2.jpg", "2016AB-V-000045-3.jpg"}));
  EXPECT_TRUE(messages.shown().empty());
}

// A one-page document ends in -0 instead of -1. The three rounds use the same number, and since
// only the extension differs there is no file to replace.
TEST_F(ImageCaptureTest, EachFormatWritesA24BitPageThatReadsBack) {
  for (int format : {1, 2, 3}) {
    params.ImageFormat = format;
    capture([](Form& w) {
      document(w, "7", false, 1);
      click(w, "Command13");
      click(w, "Command12");
      click(w, "Command1");
    });
  }
  EXPECT_EQ(stored(), (QStringList{"2016AB-A-000007-0.bmp", "2016AB-A-000007-0.jpg", "2016AB-A-000007-0.tif"}));
  for (const QString& name : stored()) {
    SCOPED_TRACE(name.toStdString());
    const QString path = params.ImageFolder + "/" + name;
    const QImage back(path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(40, 30));
    EXPECT_FALSE(back.hasAlphaChannel());
    EXPECT_FALSE(back.isGrayscale());
  }
  QFile bmp(params.ImageFolder + "/2016AB-A-000007-0.bmp");
  ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
  EXPECT_EQ(uchar(bmp.readAll().at(28)), 24);  // bits per pixel in the bitmap's header
}

// Between clicks on Command12 the steps mend what was last refused, so the six messages show the
// order: image, path, number, folder, format. The number's message depends on the document kind,
// which is why both wordings appear.
TEST_F(ImageCaptureTest, TheChecksComeInOrderAndWriteNothing) {
  capture([this](Form& w) {
    // No image comes first, whatever else is missing.
    w.setText("text1", "");
    click(w, "Command12");
    click(w, "Command13");
    click(w, "Command12");
    w.setText("text1", params.ImageFolder);
    w.setChecked("Option2", true);
    click(w, "Command12");
    w.setChecked("Option1", true);
    click(w, "Command12");
    w.setText("text3", "12");
    w.setText("text1", params.ImageFolder + "/manca");
    click(w, "Command12");
    w.setText("text1", params.ImageFolder);
    params.ImageFormat = 4;
    click(w, "Command12");
    EXPECT_TRUE(w.control<ImageArea>("Lead1")->hasImage());
    EXPECT_EQ(w.text("Label4"), "Pagina 1");
    click(w, "Command1");
  });
  EXPECT_EQ(messages.prompts(), (QStringList{"Non esiste l'immagine da registrare", "Non è stato indicato il percorso",
                                             "Non è stato inserito il numero della fattura",
                                             "Non è stato inserito il numero del protocollo", "Il percorso non esiste",
                                             "Formato immagine non previsto nei parametri"}));
  for (const ShownMessage& m : messages.shown()) EXPECT_EQ(m.style, 48);
  EXPECT_EQ(messages.beeps(), 6);
  EXPECT_TRUE(stored().isEmpty());
}

TEST_F(ImageCaptureTest, AnExistingPageIsReplacedOnlyOnSi) {
  // The old file is 5 by 5 and the scanned page 40 by 30, so the size tells which of the two is on
  // disk. Two pages are declared below, so the name ends in -1, not -0.
  QImage old(5, 5, QImage::Format_RGB888);
  old.fill(Qt::blue);
  old.save(params.ImageFolder + "/2016AB-A-000009-1.jpg");
  capture([this](Form& w) {
    document(w, "9", false, 2);
    click(w, "Command13");
    messages.answerNext(AnswerNo);
    click(w, "Command12");
    EXPECT_TRUE(w.control<ImageArea>("Lead1")->hasImage());
    EXPECT_EQ(w.text("Label4"), "Pagina 1");
    EXPECT_EQ(QImage(params.ImageFolder + "/2016AB-A-000009-1.jpg").size(), QSize(5, 5));
    messages.answerNext(AnswerYes);
    click(w, "Command12");
    EXPECT_EQ(w.text("Label4"), "Pagina 2");
    click(w, "Command1");
  });
  EXPECT_EQ(messages.shown().front(), (ShownMessage{"Il file già esiste. Registrare lo stesso?", 292, ""}));
  EXPECT_EQ(QImage(params.ImageFolder + "/2016AB-A-000009-1.jpg").size(), QSize(40, 30));
}

TEST_F(ImageCaptureTest, OfferedAfterARegistrationItClosesAfterTheLastPageOrStaysPending) {
  ImageDocumentKind = 2;
  ImageDocumentNumber = 321;
  ImageCaptureFromEntry = 1;
  capture([](Form& w) {
    EXPECT_EQ(w.text("text3"), "321");
    EXPECT_TRUE(w.isChecked("Option2"));
    w.control<QComboBox>("Combo2")->setCurrentIndex(1);
    click(w, "Command13");
    click(w, "Command12");
    click(w, "Command1");  // closed before its last page
  });
  // Page 1 of 2 was stored, yet the flag stays at 1: it is cleared with the last page. The next
  // opening offers the same document from page 1, and its page count must be set again.
  EXPECT_EQ(ImageCaptureFromEntry, 1);

  // There is no Command1 in this round: storing page 2 of 2 closes the window by itself. The
  // pointer is guarded because the form may be gone when isClosed looks at it.
  QPointer<Form> window;
  capture([this, &window](Form& w) {
    window = &w;
    EXPECT_EQ(w.text("text3"), "321");
    EXPECT_EQ(w.text("Label4"), "Pagina 1");
    w.control<QComboBox>("Combo2")->setCurrentIndex(1);
    click(w, "Command13");
    messages.answerNext(AnswerYes);  // page 1 is there from the first attempt
    click(w, "Command12");
    click(w, "Command13");
    click(w, "Command12");
  });
  EXPECT_TRUE(isClosed(window));
  EXPECT_EQ(ImageCaptureFromEntry, 0);
  EXPECT_EQ(stored(), (QStringList{"2016AB-V-000321-1.jpg", "2016AB-V-000321-2.jpg"}));
}

TEST_F(ImageCaptureTest, WithoutADeviceAcquiringSaysSo) {
  NoDevices none;
  setScannerSource(&none);
  capture([](Form& w) {
    EXPECT_EQ(w.control<QComboBox>("Combo1")->count(), 0);
    click(w, "Command13");
    click(w, "Command1");
  });
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Non è stato trovato un device Twain", 48, ""}}));
  EXPECT_EQ(messages.beeps(), 1);
}

TEST_F(ImageCaptureTest, AnnullaDuringTheScanLeavesNoImageAndSaysNothing) {
  CancelledScan scanner;
  setScannerSource(&scanner);
  capture([](Form& w) {
    click(w, "Command13");
    EXPECT_FALSE(w.control<ImageArea>("Lead1")->hasImage());
    click(w, "Command1");
  });
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ImageCaptureTest, TurnZoomAndTheFolderPicker) {
  registerNamedWindow<SCANN2>(OpenMode::Modal);
  capture([this](Form& w) {
    click(w, "Command13");
    // A quarter turn swaps 40 by 30 for 30 by 40. The corner pixel shows that the page covers the
    // turned image right to its edge.
    click(w, "Command9");
    EXPECT_EQ(w.control<ImageArea>("Lead1")->image().size(), QSize(30, 40));
    EXPECT_EQ(w.control<ImageArea>("Lead1")->image().pixelColor(0, 0), QColor(200, 30, 30));
    auto* zoom = w.control<SpinButton>("CSSpin1");
    zoom->stepUp();
    EXPECT_EQ(w.text("Label8"), "110");
    // Sixty steps are more than the range holds, so the zoom has to stop at its limits, 500 above
    // and 10 below.
    for (int i = 0; i < 60; ++i) zoom->stepUp();
    EXPECT_EQ(w.text("Label8"), "500");
    for (int i = 0; i < 60; ++i) zoom->stepDown();
    EXPECT_EQ(w.text("Label8"), "10");
    modals.expect("SCANN2", [](Form& picker) { click(picker, "Command2"); });
    click(w, "command11");  // the picker cancelled: the path is emptied
    EXPECT_EQ(w.text("text1"), "");
    document(w, "3", false, 1);
    // The image from the start is still there, so the image check passes and the emptied path is
    // what gets refused.
    click(w, "Command12");
    click(w, "Command1");
  });
  EXPECT_EQ(messages.prompts(), QStringList{"Non è stato indicato il percorso"});
}

// SANE's "test" device, configured in a folder of the test's own: listed, and acquired over its
// whole area at the resolution asked.
TEST_F(ImageCaptureTest, SanesTestDeviceIsListedAndScansItsWholeArea) {
  const QString config = folders.dataFile("sane");
  QDir().mkpath(config);
  QFile dll(config + "/dll.conf");
  ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
  // test is the single backend listed, so a scanner attached to the machine can't turn up in its
  // place.
  dll.write("test\n");
  dll.close();
  // SANE looks up its folder when it starts, so the variable is set before the devices are asked
  // for. The null source then selects the program's own scanner source instead of pageSource.
  qputenv("SANE_CONFIG_DIR", config.toUtf8());
  setScannerSource(nullptr);
  const QStringList devices = scannerSource().devices();
  ASSERT_TRUE(devices.contains("test:0")) << devices.join(' ').toStdString();
  const ScanResult page = scannerSource().acquire("test:0", 75, {});
  ASSERT_EQ(page.status, ScanResult::Done) << page.error.toStdString();
  // The device's area is 200 mm square: 590 pixels at 75 dots to the inch.
  EXPECT_NEAR(page.image.width(), 590, 2);
  EXPECT_NEAR(page.image.height(), 590, 2);

  capture([](Form& w) {
    EXPECT_EQ(w.text("Combo1"), "test:0");
    document(w, "1", false, 1);
    click(w, "Command13");
    // 200 mm / 25.4 * 200 = 1574.8: the window asks for 200 dots to the inch, where the call above
    // asked for 75.
    EXPECT_NEAR(w.control<ImageArea>("Lead1")->image().width(), 1574, 2);
    click(w, "Command12");
    click(w, "Command1");
  });
  EXPECT_EQ(stored(), QStringList{"2016AB-A-000001-0.jpg"});
  EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace zenfo::test
