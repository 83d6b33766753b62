// Qt's own dialogs speak Italian once the program's language is in place: the PDF save dialog of
// the report printer shows none of Qt's English captions.
#include "common/ui/italian_language.h"
#include "common/message.h"
#include "common/ui/open_file_dialog.h"
#include "common/ui/tool_start.h"
#include "common/ui/report/print_dialogs.h"
#include "support/gui_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace zenfo::test {
namespace {

// Both tests share the caption collector here, and the destructor undoes the locale change they
// make.
class ItalianLanguageTest : public GuiTest {
 protected:
  // The default locale is process-wide, so it goes back to C even when an ASSERT ends a test
  // early; otherwise later tests in this program would format in Italian.
  ~ItalianLanguageTest() override { QLocale::setDefault(QLocale::c()); }

  // Every caption, tip and list entry a person reads in `dialog`, without "&" and a final ":".
  static QStringList captionsOf(QWidget& dialog) {
    QStringList out{dialog.windowTitle()};
    for (auto* label : dialog.findChildren<QLabel*>()) out << label->text();
    for (auto* button : dialog.findChildren<QAbstractButton*>()) out << button->text() << button->toolTip();
    for (auto* combo : dialog.findChildren<QComboBox*>())
      for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    // Captions are compared whole, so decorations go first: "Look &in:" becomes "Look in". Only
    // one final colon is cut.
    for (QString& text : out) {
      text.remove(u'&');
      if (text.endsWith(u':')) text.chop(1);
    }
    // Buttons with only an icon, or without a tip, add empty strings that say nothing about the
    // language.
    out.removeAll(QString());
    return out;
  }
};

TEST_F(ItalianLanguageTest, ThePdfSaveDialogHasNoEnglishCaption) {
  ASSERT_TRUE(installItalianLanguage());
  EXPECT_EQ(QLocale().language(), QLocale::Italian);
  QStringList captions;
  bool found = false;
  // Queued before the blocking call below, this runs inside the dialog's own event loop, the only
  // time its widgets can be read.
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      // The list of top-level widgets includes hidden ones, so a dialog not on screen is passed
      // over.
      if (!dialog || !dialog->isVisible()) continue;
      found = true;
      captions = captionsOf(*dialog);
      // Closing the dialog lets askPdfFileName return; a rejected dialog gives an empty name.
      dialog->reject();
    }
  });
  EXPECT_EQ(askPdfFileName(nullptr), QString());
  // Stops here if the timer met no visible dialog, since the English checks would pass on an empty
  // list.
  ASSERT_TRUE(found);

  EXPECT_TRUE(captions.contains("Salva"));
  EXPECT_TRUE(captions.contains("Annulla")) << captions.join(" | ").toStdString();
  // The match is on a whole entry: "Open" is found only if some caption is exactly that word.
  for (const char* english : {"Look in", "File name", "Files of type", "Save", "Cancel", "Open", "Back", "Forward",
                              "Parent Directory", "Create New Folder", "List View", "Detail View", "All Files (*)"})
    EXPECT_FALSE(captions.contains(QLatin1String(english))) << english << " in " << captions.join(" | ").toStdString();
}

// The two stand-alone tools, started as their programs start them: their boxes answer "Sì" and
// "No", and their file dialog (the import's "Sfoglia") reads "Cerca in" and "Apri".
TEST_F(ItalianLanguageTest, TheToolsBoxesAndFileDialogSpeakItalian) {
  startStandAloneTool(QStringLiteral("Importazione"));
  EXPECT_EQ(QLocale().language(), QLocale::Italian);
  QStringList boxCaptions, dialogCaptions;
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box || !box->isVisible()) continue;
      boxCaptions = captionsOf(*box);
      // Answers the box from within its own loop, so that ShowMessage returns AnswerNo.
      box->button(QMessageBox::No)->click();
    }
  });
  EXPECT_EQ(ShowMessage(QStringLiteral("Uscire dal programma?"), 36, QString()), AnswerNo);
  // Armed only once the message box has closed: a single shot queued earlier would fire in that
  // box's loop, before the file dialog exists.
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (!dialog || !dialog->isVisible()) continue;
      dialogCaptions = captionsOf(*dialog);
      dialog->reject();
    }
  });
  EXPECT_EQ(askOpenFile(QString(), QStringLiteral("Fogli Excel (*.xls)"), nullptr), QString());

  // No flag is needed here: if the box was never seen, its list is empty and this check fails.
  EXPECT_TRUE(boxCaptions.contains(QString::fromUtf8("Sì"))) << boxCaptions.join(" | ").toStdString();
  EXPECT_TRUE(boxCaptions.contains("No"));
  EXPECT_FALSE(boxCaptions.contains("Yes"));
  for (const char* italian : {"Cerca in", "Apri", "Annulla"})
    EXPECT_TRUE(dialogCaptions.contains(QString::fromUtf8(italian))) << italian << " not in "
                                                                     << dialogCaptions.join(" | ").toStdString();
  for (const char* english : {"Look in", "File name", "Open", "Cancel"})
    EXPECT_FALSE(dialogCaptions.contains(QLatin1String(english))) << english;
}

} // namespace
} // namespace zenfo::test
