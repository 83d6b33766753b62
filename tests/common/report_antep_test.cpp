// The print preview ANTEP, driven as the operator would: found by name, clicked. It opens as
// every modal window does, so the tests meet it through the modal script.
#include <QCoreApplication>
#include <algorithm>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

#include "common/ui/report/print_dialogs.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/ANTEP.h"
#include "common/ui/report/preview_controller.h"
#include "common/ui/report/preview_page_view.h"
#include "common/ui/report/report_printer.h"
#include "common/report/report_settings.h"
#include "common/ui/report/spin_button.h"
#include "support/report_test.h"

namespace zenfo::test {
namespace {

// Finds the arrow as a named child of the spin control and clicks the real button, so the
// control's own signals run as they would under the mouse. The assertions leave only this helper
// when a name is wrong, and the calling script goes on.
void clickArrow(Form& window, const char* spin, const char* arrow) {
  auto* widget = window.control<SpinButton>(QString::fromLatin1(spin));
  ASSERT_NE(widget, nullptr) << spin;
  auto* button = widget->findChild<QToolButton*>(QString::fromLatin1(arrow));
  ASSERT_NE(button, nullptr) << arrow;
  button->click();
}

int pageSpinValue(Form& window) { return window.control<SpinButton>("Spin")->value(); }

// Read from the page area itself, apart from the label and the spin value, so the tests can tell
// whether the three agree.
int shownPage(Form& window) { return window.control<PreviewPageView>("VSPrinter")->shownPage(); }

// A three-page report, previewed.
void printThreePages(bool preview) {
  ReportPrinter printer;
  printer.StartReport(preview);
  for (int page = 1; page <= 3; ++page) {
    // Page 1 is open from the start of the report, so only pages 2 and 3 need a new one. Calling
    // it for page 1 too would leave an empty sheet in front.
    if (page > 1) printer.newPage();
    printer.PrintReportLine(QStringLiteral("Registro pagina %1").arg(page));
  }
  // With preview on, ANTEP opens and runs its modal script before this function returns, so
  // callers can check the results directly after it.
  printer.EndReport();
}

TEST_F(ReportPrinterTest, ThePageAreaFollowsThePreviewsSizeBesideItsButtons) {
  modals.expect("ANTEP", [&](Form& window) {
    EXPECT_TRUE(window.isModal());
    auto* area = window.control<PreviewPageView>("VSPrinter");
    ASSERT_NE(area, nullptr);
    int buttonsRight = 0;
    // Takes the right edge of the widest reaching button, so the page area has to clear every one
    // of them, whatever their order.
    for (const QPushButton* button : window.findChildren<QPushButton*>())
      buttonsRight = std::max(buttonsRight, button->geometry().right());
    for (const QSize size : {QSize(910, 517), QSize(1200, 800), QSize(700, 400)}) {
      SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
      window.resize(size);
      // Lets the resize and the layout that follows from it take effect before the geometry is
      // read.
      processEvents();
      // Right of the buttons, with the top offset kept as margin at the right and the bottom.
      const QRect at = area->geometry();
      EXPECT_GT(at.left(), buttonsRight);
      // QRect::right() is the last column inside the rectangle, hence the extra 1. With a top
      // offset of 8 in a window 910 wide, the area must end at column 901, since 910 - 1 - 901 is
      // 8.
      EXPECT_EQ(window.width() - 1 - at.right(), at.top());
      EXPECT_EQ(window.height() - 1 - at.bottom(), at.top());
    }
    // Every script has to close the preview itself, since the modal window would otherwise keep
    // the print call from returning.
    click(window, "command3");
  });
  printThreePages(true);
  // The checks above sit inside the script and would pass unnoticed if the preview never opened,
  // so the count of windows seen is checked as well.
  EXPECT_EQ(modals.seen().size(), 1);
}

TEST_F(ReportPrinterTest, PreviewTakesTheGroundColourOfTheTheme) {
  const std::pair<int, QColor> themes[] = {
      {0, QColor(237, 237, 232)}, {1, QColor(215, 240, 247)},
      {2, QColor(189, 211, 255)}, {3, QColor(224, 224, 224)},
  };
  for (const auto& [theme, colour] : themes) {
    // Set before the report is printed, because each pass opens a new preview that takes its
    // colour from the theme in force at that moment.
    ThemeIndex = theme;
    modals.expect("ANTEP", [&](Form& window) {
      EXPECT_EQ(window.palette().color(QPalette::Window), colour) << theme;
      click(window, "command3");
    });
    printThreePages(true);
  }
}

TEST_F(ReportPrinterTest, PreviewPagesThroughAThreePageReport) {
  modals.expect("ANTEP", [&](Form& window) {
    EXPECT_EQ(window.text("Label5"), QStringLiteral("1/3"));
    EXPECT_EQ(window.text("Label1"), QStringLiteral("1"));
    EXPECT_EQ(shownPage(window), 1);

    // Spin3 jumps straight to the last or first page, while Spin moves by one. After each jump the
    // spin value has to follow, or the next single step would start from the wrong page.
    clickArrow(window, "Spin3", "up");  // last page
    EXPECT_EQ(window.text("Label1"), QStringLiteral("3"));
    EXPECT_EQ(pageSpinValue(window), 3);
    EXPECT_EQ(shownPage(window), 3);

    // The step up stops at 3 and does not wrap round to page 1.
    clickArrow(window, "Spin", "up");  // already on the last page
    EXPECT_EQ(pageSpinValue(window), 3);

    clickArrow(window, "Spin3", "down");  // first page
    EXPECT_EQ(window.text("Label1"), QStringLiteral("1"));
    EXPECT_EQ(pageSpinValue(window), 1);
    EXPECT_EQ(shownPage(window), 1);

    clickArrow(window, "Spin", "up");
    EXPECT_EQ(window.text("Label1"), QStringLiteral("2"));
    EXPECT_EQ(shownPage(window), 2);
    click(window, "command3");
  });
  // The counter may already hold jobs from earlier prints, so the tests compare it with its value
  // before the action and not with 0.
  const int jobs = printJobsForTests();
  printThreePages(true);
  EXPECT_EQ(modals.seen().size(), 1);
  EXPECT_EQ(printJobsForTests(), jobs);  // "&Annulla" prints nothing
  EXPECT_FALSE(QFile::exists(printerFile));
}

TEST_F(ReportPrinterTest, TheCloseBoxDropsThePagesLikeAnnulla) {
  // A QPointer turns null by itself when the window is destroyed, which is what the last check
  // relies on.
  QPointer<Form> preview;
  modals.expect("ANTEP", [&](Form& window) {
    preview = &window;
    EXPECT_TRUE(window.close());
  });
  const int jobs = printJobsForTests();
  printThreePages(true);
  EXPECT_EQ(printJobsForTests(), jobs);
  processEvents();
  // A window deleted with deleteLater waits for a DeferredDelete event, which processEvents can
  // leave pending when no event loop is running. Sending it by hand makes the deletion happen
  // before the check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(preview.isNull());  // gone with its document
}

TEST_F(ReportPrinterTest, PreviewZoomStartsFromTheParameterAndStepsByFive) {
  PreviewZoom = QStringLiteral("80");
  modals.expect("ANTEP", [&](Form& window) {
    EXPECT_EQ(window.text("Label3"), QStringLiteral("80"));
    clickArrow(window, "Spin2", "up");
    clickArrow(window, "Spin2", "up");
    // 80 and two steps of 5 make 90; the step down below gives 85.
    EXPECT_EQ(window.text("Label3"), QStringLiteral("90"));
    // The label alone could be right while the page is drawn at another size, so the page area is
    // asked too.
    EXPECT_EQ(window.control<PreviewPageView>("VSPrinter")->zoom(), 90);
    clickArrow(window, "Spin2", "down");
    EXPECT_EQ(window.text("Label3"), QStringLiteral("85"));
    click(window, "command3");
  });
  printThreePages(true);

  // The label shows what the page area accepted.
  PreviewZoom = QStringLiteral("12");
  modals.expect("ANTEP", [&](Form& window) {
    clickArrow(window, "Spin2", "down");
    EXPECT_EQ(window.text("Label3"), QString::number(PreviewPageView::kMinimumZoom));
    clickArrow(window, "Spin2", "up");
    // The step up counts from the minimum that was applied and not from a lower figure kept aside,
    // so one click is enough to see a change.
    EXPECT_EQ(window.text("Label3"), QString::number(PreviewPageView::kMinimumZoom + 5));
    click(window, "command3");
  });
  printThreePages(true);
  EXPECT_EQ(modals.seen().size(), 2);
}

// Leading blanks and whatever follows the digits are ignored, so " 75" and "75%" both give 75. A
// text without a number, a zero and a negative value fall back to 80.
TEST_F(ReportPrinterTest, StartingZoomOfTheParameterText) {
  const std::pair<const char*, int> cases[] = {
      {"80", 80}, {"100", 100}, {" 75", 75}, {"75%", 75}, {"", 80}, {"abc", 80}, {"0", 80}, {"-5", 80},
  };
  for (const auto& [text, zoom] : cases)
    EXPECT_EQ(PreviewController::startingZoom(QString::fromLatin1(text)), zoom) << text;
}

TEST_F(ReportPrinterTest, CreaPdfWritesTheDocumentAndKeepsThePreview) {
  const QString pdf = file(QStringLiteral("registro.pdf"));
  int asked = 0;
  // The first call returns an empty name, which stands for a cancelled dialog, and the second
  // returns the real path. The count is checked at the end to show that each click asked once.
  setPdfFileDialogHandler([&] { return ++asked == 1 ? QString() : pdf; });
  modals.expect("ANTEP", [&](Form& window) {
    click(window, "Commad5");  // cancelled: nothing written
    EXPECT_FALSE(QFile::exists(pdf));
    click(window, "Commad5");
    EXPECT_TRUE(window.isVisible());
    // The box names the file written, as a full path.
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"La stampa è stata salvata nel file " + pdf, 64, "Salva"}}));
    click(window, "command3");
  });
  const int jobs = printJobsForTests();
  printThreePages(true);
  EXPECT_EQ(asked, 2);
  // Saving as PDF is not a print job, so the counter must not move.
  EXPECT_EQ(printJobsForTests(), jobs);
  // Pages are separated by form feeds. Empty parts are skipped because one may follow the last
  // page and would count as a fourth.
  const QStringList pages = pdfText(pdf).split(QChar('\f'), Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 3);
  for (int p = 0; p < 3; ++p)
    EXPECT_EQ(pages[p], QStringLiteral("Registro pagina %1").arg(p + 1));
}

TEST_F(ReportPrinterTest, CreaPdfThatCannotBeWrittenSaysSoAndKeepsThePreview) {
  // A file stands where the folder of the PDF should be.
  QFile blocker(file(QStringLiteral("manca")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  setPdfFileDialogHandler([&] { return file(QStringLiteral("manca/registro.pdf")); });
  modals.expect("ANTEP", [&](Form& window) {
    click(window, "Commad5");
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].style, 48);
    // The pages are still there to print.
    const QPointer<Form> preview = &window;  // gone once printed and closed
    // Printing after the failed save shows that the document survived it: all three pages must
    // reach the printer's file.
    click(window, "command1");
    // The window may be hidden or already destroyed at this point, and both count as closed.
    // Testing the QPointer first keeps the call off a window that no longer exists.
    EXPECT_TRUE(!preview || !preview->isVisible());
  });
  printThreePages(true);
  EXPECT_EQ(pdfText(printerFile).split(QChar('\f'), Qt::SkipEmptyParts).size(), 3);
}

TEST_F(ReportPrinterTest, PrinterDialogCancelledThenStampaPrintsOnce) {
  int dialogs = 0;
  // Returning false stands for the operator cancelling the dialog: the preview has to stay open
  // and nothing may be printed yet.
  setPrinterDialogHandler([&](QPrinter&) {
    ++dialogs;
    return false;
  });
  modals.expect("ANTEP", [&](Form& window) {
    click(window, "Command2");
    EXPECT_TRUE(window.isVisible());
    const QPointer<Form> preview = &window;  // gone once printed and closed
    click(window, "command1");
    EXPECT_TRUE(!preview || !preview->isVisible());
  });
  const int jobs = printJobsForTests();
  printThreePages(true);
  // Still 1 after the printing, so command1 prints without asking for a printer; only Command2
  // opens the dialog.
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(printJobsForTests(), jobs + 1);
  EXPECT_TRUE(pdfText(printerFile).contains(QStringLiteral("Registro pagina 3")));
}

TEST_F(ReportPrinterTest, PrinterDialogConfirmedPrintsOnTheChosenPrinterAndCloses) {
  const QString chosen = file(QStringLiteral("scelta.pdf"));
  // The handler is given the printer that will be used and points it to a file of its own. The
  // pages must then turn up there, and the default printer's file must not exist.
  setPrinterDialogHandler([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(chosen);
    return true;
  });
  modals.expect("ANTEP", [&](Form& window) {
    const QPointer<Form> preview = &window;  // gone once printed and closed
    click(window, "Command2");
    EXPECT_TRUE(!preview || !preview->isVisible());
  });
  printThreePages(true);
  EXPECT_TRUE(pdfText(chosen).contains(QStringLiteral("Registro pagina 2")));
  EXPECT_FALSE(QFile::exists(printerFile));
}

TEST_F(ReportPrinterTest, DirectPrintNeverShowsThePreviewAndTheNextPreviewHoldsOnlyItsOwnPages) {
  // One ReportPrinter serves both reports, so lines left over from the direct print would turn up
  // in the preview that follows.
  ReportPrinter printer;
  printer.StartReport(false);
  printer.PrintReportLine(QStringLiteral("stampa diretta"));
  printer.EndReport();
  EXPECT_TRUE(modals.seen().isEmpty());  // ANTEP never shown
  EXPECT_TRUE(pdfText(printerFile).contains(QStringLiteral("stampa diretta")));

  QStringList previewed;
  modals.expect("ANTEP", [&](Form& window) {
    // The lines are copied out while the window is open, because the document goes away with the
    // preview. The cast is needed to reach the controller, which Form does not offer.
    previewed = static_cast<ANTEP&>(window).controller().document()->pages.at(0).lineTexts();
    EXPECT_EQ(window.text("Label5"), QStringLiteral("1/1"));
    click(window, "command3");
  });
  printer.StartReport(true);
  printer.PrintReportLine(QStringLiteral("anteprima"));
  printer.EndReport();
  EXPECT_EQ(modals.seen().size(), 1);
  // Compares the whole list, so a line carried over from "stampa diretta" would fail even though
  // "anteprima" is present.
  EXPECT_EQ(previewed, QStringList{QStringLiteral("anteprima")});
}

} // namespace
} // namespace zenfo::test
